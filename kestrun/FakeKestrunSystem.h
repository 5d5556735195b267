// A scripted KestrunSystem for native tests: answers as told and records every call in order.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "kestrun/KestrunSystem.h"

namespace kestrun {

class FakeKestrunSystem final : public KestrunSystem {
public:
    // The script.
    std::set<std::string> failingCopyDestinations;
    int answer = kAnswerNo;
    bool privilegeGranted = true;
    bool restartAccepted = true;
    unsigned majorVersion = 6;
    std::string currentFolder = R"(C:\work)";  // what relative paths resolve against
    std::string programFolder = R"(C:\p)";     // where Kestrun.exe lies

    // The record: one line per call, e.g. "Copy a -> b" or "ExitWindowsEx flags 0x6 reason 0x80020003".
    std::vector<std::string> calls;
    std::vector<std::string> questionTexts;  // the full text of every question, in order

    void Wait(unsigned milliseconds) override;
    [[nodiscard]] bool CopyReplacing(const std::string& source, const std::string& destination) override;
    void ScheduleMove(const std::string& source, const std::string& destination, std::uint32_t flags) override;
    [[nodiscard]] int Ask(const std::string& text, const std::string& caption, std::uint32_t style) override;
    [[nodiscard]] bool EnableShutdownPrivilege() override;
    [[nodiscard]] bool ExitSystem(std::uint32_t flags, std::uint32_t reason) override;
    void RemoveToRecycleBin(const std::string& folder, std::uint32_t flags) override;
    [[nodiscard]] unsigned WindowsMajorVersion() override;
    void Start(const std::string& verb, const std::string& program, int showCommand) override;
    [[nodiscard]] std::string FullPath(const std::string& path) override;
    [[nodiscard]] std::string ProgramFolder() override;
};

}  // namespace kestrun
