// Starting, waiting for and ending the programs under test.
#include "tests/e2e/driver/Process.h"

#include <algorithm>
#include <utility>

#include "tests/e2e/driver/TempInstall.h"
#include "tests/e2e/driver/Wait.h"
#include "tests/e2e/driver/WineHost.h"

namespace e2e {
namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

std::vector<EnvironmentVariable> CurrentEnvironment() {
    std::vector<EnvironmentVariable> variables;
    char* block = GetEnvironmentStringsA();
    if (block == nullptr) return variables;
    for (const char* entry = block; *entry != '\0'; entry += std::char_traits<char>::length(entry) + 1) {
        std::string text(entry);
        // Entries such as "=C:=C:\\" start with '=': the name ends at the next '='.
        std::size_t split = text.find('=', 1);
        if (split == std::string::npos) continue;
        variables.push_back({text.substr(0, split), text.substr(split + 1)});
    }
    FreeEnvironmentStringsA(block);
    return variables;
}

// The block CreateProcessA wants: "name=value\0" entries, sorted by name, closed by one more '\0'.
std::string EnvironmentBlock(const std::vector<EnvironmentVariable>& additions) {
    std::vector<EnvironmentVariable> variables = CurrentEnvironment();
    for (const EnvironmentVariable& addition : additions) {
        auto same = [&](const EnvironmentVariable& v) { return SameNameIgnoringCase(v.name, addition.name); };
        auto found = std::find_if(variables.begin(), variables.end(), same);
        if (found != variables.end()) {
            found->value = addition.value;
        } else {
            variables.push_back(addition);
        }
    }
    std::sort(variables.begin(), variables.end(), [](const EnvironmentVariable& a, const EnvironmentVariable& b) {
        return lstrcmpiA(a.name.c_str(), b.name.c_str()) < 0;
    });
    std::string block;
    for (const EnvironmentVariable& v : variables) {
        block += v.name + '=' + v.value;
        block += '\0';
    }
    block += '\0';
    return block;
}

}  // namespace

std::string ProgramFolder() {
    char path[MAX_PATH * 2] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder(path, length);
    std::size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}

Process::~Process() {
    Kill();
    Close();
}

Process::Process(Process&& other) noexcept
    : process_(std::exchange(other.process_, nullptr)),
      pid_(std::exchange(other.pid_, 0)),
      error_(std::move(other.error_)) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        Kill();
        Close();
        process_ = std::exchange(other.process_, nullptr);
        pid_ = std::exchange(other.pid_, 0);
        error_ = std::move(other.error_);
    }
    return *this;
}

bool Process::Start(const std::string& exePath, const std::string& arguments, const std::string& workingDir,
                    const std::vector<EnvironmentVariable>& environmentAdditions) {
    Kill();
    Close();
    // Build rules hand over host paths; the test prefix has no drive on the host's root to resolve them.
    const std::string program = AsWindowsPath(exePath);
    // A relative name the program resolves ("." on its clipboard, say) then stays in the work folder.
    const std::string folder = workingDir.empty() ? WorkRoot() + '\\' : AsWindowsPath(workingDir);
    std::string commandLine = '"' + program + '"';
    if (!arguments.empty()) commandLine += ' ' + arguments;
    std::string environment;
    if (!environmentAdditions.empty()) environment = EnvironmentBlock(environmentAdditions);

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        environment.empty() ? nullptr : environment.data(), folder.c_str(), &startup, &info)) {
        error_ = "CreateProcessA(" + commandLine + ") failed with error " + std::to_string(GetLastError());
        return false;
    }
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
    error_.clear();
    return true;
}

bool Process::WaitForInputIdle(DWORD timeoutMs) {
    return process_ != nullptr && ::WaitForInputIdle(process_, timeoutMs) == 0;
}

std::optional<DWORD> Process::WaitForExit(DWORD timeoutMs) {
    if (process_ == nullptr || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return std::nullopt;
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process_, &exitCode)) return std::nullopt;
    return exitCode;
}

void Process::Kill() {
    if (!IsRunning()) return;
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, kDefaultTimeoutMs);
}

bool Process::IsRunning() const { return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

void Process::Close() {
    if (process_ != nullptr) CloseHandle(process_);
    process_ = nullptr;
    pid_ = 0;
}

}  // namespace e2e
