// A program under test, started and owned by the test: killed on destruction if it still runs.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

// The folder of the running program (the test executable), without trailing backslash: the driver's helper
// programs are built beside it.
std::string ProgramFolder();

struct EnvironmentVariable {
    std::string name;
    std::string value;
};

// The stacks of every thread of the running process processId as winedbg prints them ("Backtrace of thread
// 0123:" and its frames), also kept in stacks-<pid>.txt in the work folder. Empty outside Wine or when winedbg
// cannot attach. The process goes on as it was: winedbg detaches when it has printed.
std::string ThreadStacks(DWORD processId);

// Waits for an exit at least this long are expected to see one; shorter ones may check that a program still runs.
inline constexpr DWORD kHangReportMinimumMs = 15000;

class Process {
public:
    Process() = default;
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;

    // Starts "exePath" arguments with CreateProcessA; exePath and workingDir may be host paths (as build rules
    // give them), which are mapped to their Windows paths. An empty workingDir starts it in WorkRoot(), so that
    // relative names it resolves stay inside the run's work folder; the additions are laid
    // over a copy of our environment (same name, case-insensitive, replaces). On failure Error() says why.
    [[nodiscard]] bool Start(const std::string& exePath, const std::string& arguments = {},
                             const std::string& workingDir = {},
                             const std::vector<EnvironmentVariable>& environmentAdditions = {});
    // True once the program waits for input in its message loop for the first time.
    [[nodiscard]] bool WaitForInputIdle(DWORD timeoutMs);
    // The exit code, or nullopt when the program still runs after timeoutMs (or none was started). A wait of
    // kHangReportMinimumMs or more that runs out is taken for a hang: the stacks of the program's threads go to
    // stderr first (ThreadStacks), so the failure says where the program waits.
    std::optional<DWORD> WaitForExit(DWORD timeoutMs);
    // Ends the program at once (exit code 1) and waits until it is gone.
    void Kill();

    bool IsRunning() const;
    DWORD Pid() const { return pid_; }
    HANDLE Handle() const { return process_; }
    const std::string& Error() const { return error_; }

private:
    void Close();

    HANDLE process_ = nullptr;
    DWORD pid_ = 0;
    std::string error_;
};

}  // namespace e2e
