// The scripted system layer of the native tests.
#include "kestrun/FakeKestrunSystem.h"

#include <cctype>
#include <cstdio>

namespace kestrun {
namespace {

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

void FakeKestrunSystem::Wait(unsigned milliseconds) { calls.push_back("Wait " + std::to_string(milliseconds)); }

bool FakeKestrunSystem::CopyReplacing(const std::string& source, const std::string& destination) {
    calls.push_back("Copy " + source + " -> " + destination);
    return failingCopyDestinations.count(destination) == 0;
}

void FakeKestrunSystem::ScheduleMove(const std::string& source, const std::string& destination, std::uint32_t flags) {
    calls.push_back("ScheduleMove " + source + " -> " + destination + " flags " + Hex(flags));
}

int FakeKestrunSystem::Ask(const std::string& text, const std::string& caption, std::uint32_t style) {
    calls.push_back("Ask " + caption + " style " + Hex(style));
    questionTexts.push_back(text);
    return answer;
}

bool FakeKestrunSystem::EnableShutdownPrivilege() {
    calls.push_back("EnableShutdownPrivilege");
    return privilegeGranted;
}

bool FakeKestrunSystem::ExitSystem(std::uint32_t flags, std::uint32_t reason) {
    calls.push_back("ExitWindowsEx flags " + Hex(flags) + " reason " + Hex(reason));
    return restartAccepted;
}

void FakeKestrunSystem::RemoveToRecycleBin(const std::string& folder, std::uint32_t flags) {
    calls.push_back("RemoveToRecycleBin " + folder + " flags " + Hex(flags));
}

unsigned FakeKestrunSystem::WindowsMajorVersion() { return majorVersion; }

// Resolves as Windows does for the forms the tests use: full paths stay, "\x" takes the current
// drive, "K:x" and "x" take the current folder when on its drive. Dots are left to the caller.
std::string FakeKestrunSystem::FullPath(const std::string& path) {
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    const bool hasDrive = path.size() >= 2 && path[1] == ':';
    if (hasDrive && (path.size() == 2 || isSeparator(path[2]))) return path;
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) return path;
    if (!path.empty() && isSeparator(path[0])) return currentFolder.substr(0, 2) + path;
    if (hasDrive) {
        const bool sameDrive = std::toupper(static_cast<unsigned char>(path[0])) ==
                               std::toupper(static_cast<unsigned char>(currentFolder[0]));
        return (sameDrive ? currentFolder : path.substr(0, 2)) + "\\" + path.substr(2);
    }
    return currentFolder + "\\" + path;
}

std::string FakeKestrunSystem::ProgramFolder() { return programFolder; }

void FakeKestrunSystem::Start(const std::string& verb, const std::string& program, int showCommand) {
    calls.push_back("Start verb \"" + verb + "\" " + program + " show " + std::to_string(showCommand));
}

}  // namespace kestrun
