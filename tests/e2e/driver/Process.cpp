// Starting, waiting for and ending the programs under test.
#include "tests/e2e/driver/Process.h"

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

#include "tests/e2e/driver/TempInstall.h"
#include "tests/e2e/driver/Wait.h"
#include "tests/e2e/driver/WineHost.h"

namespace e2e {
namespace {

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    // Comparing sizes first rejects most names cheaply. CompareStringA with LOCALE_INVARIANT and
    // NORM_IGNORECASE then treats "Path" and "PATH" as the same name.
    return a.size() == b.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

std::vector<EnvironmentVariable> CurrentEnvironment() {
    std::vector<EnvironmentVariable> variables;
    char* block = GetEnvironmentStringsA();
    if (block == nullptr) return variables;
    // The block is a run of zero-terminated entries ended by an empty one; the empty entry's first
    // '\0' stops the loop.
    for (const char* entry = block; *entry != '\0'; entry += std::char_traits<char>::length(entry) + 1) {
        std::string text(entry);
        // Entries such as "=C:=C:\\" start with '=': the name ends at the next '='.
        std::size_t split = text.find('=', 1);
        if (split == std::string::npos) continue;
        // For "=C:=C:\\" the split is at index 3, giving the name "=C:" and the value "C:\\". An
        // entry with no '=' after its first character was skipped above.
        variables.push_back({text.substr(0, split), text.substr(split + 1)});
    }
    FreeEnvironmentStringsA(block);
    return variables;
}

// The block CreateProcessA wants: "name=value\0" entries, sorted by name, closed by one more '\0'.
std::string EnvironmentBlock(const std::vector<EnvironmentVariable>& additions) {
    // Each addition overwrites the first variable with the same name ignoring case, keeping that
    // variable's spelling. A later addition with the same name overwrites an earlier one.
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
    // lstrcmpiA orders the names without regard to case.
    std::sort(variables.begin(), variables.end(), [](const EnvironmentVariable& a, const EnvironmentVariable& b) {
        return lstrcmpiA(a.name.c_str(), b.name.c_str()) < 0;
    });
    std::string block;
    for (const EnvironmentVariable& v : variables) {
        block += v.name + '=' + v.value;
        block += '\0';
    }
    // The block ends with one more zero: {A=1, B=2} becomes "A=1\0B=2\0\0".
    block += '\0';
    return block;
}

// How long winedbg may take to attach, walk every thread and detach again.
constexpr DWORD kStackReportTimeoutMs = 60000;

// The ids of processId's threads.
std::vector<DWORD> ThreadIds(DWORD processId) {
    std::vector<DWORD> ids;
    // The snapshot lists the threads of every process, so only those owned by processId are kept.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == processId) ids.push_back(entry.th32ThreadID);
    }
    CloseHandle(snapshot);
    return ids;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // The stream's state after the write tells whether both the open and the write succeeded.
    return static_cast<bool>(file);
}

}  // namespace

std::string ThreadStacks(DWORD processId) {
    // Only Wine has winedbg, so elsewhere the report is empty.
    if (!IsWine()) return {};
    const std::vector<DWORD> threads = ThreadIds(processId);
    if (threads.empty()) return {};
    // One "bt <thread>" per thread: "bt all" would walk every process of the session, ten times as long.
    const std::string base = WorkRoot() + "\\stacks-" + std::to_string(processId);
    std::string commands;
    for (DWORD thread : threads) commands += "bt " + std::to_string(thread) + '\n';
    if (!WriteTextFile(base + ".cmd", commands)) return {};
    // The output file is inheritable because winedbg must write to it: CreateProcessA below passes
    // TRUE for handle inheritance.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE output = CreateFileA((base + ".txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) return {};
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    std::string commandLine = "winedbg.exe --file \"" + base + ".cmd\" " + std::to_string(processId);
    PROCESS_INFORMATION info{};
    const bool started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        nullptr, &startup, &info);
    // Our copy of the file handle is closed right after the start; the child keeps its own
    // inherited copy.
    CloseHandle(output);
    if (!started) return {};
    CloseHandle(info.hThread);
    // A winedbg that outlasts the timeout is terminated, and the report holds whatever it wrote
    // until then.
    if (WaitForSingleObject(info.hProcess, kStackReportTimeoutMs) != WAIT_OBJECT_0) TerminateProcess(info.hProcess, 1);
    CloseHandle(info.hProcess);
    std::ifstream file(base + ".txt", std::ios::binary);
    std::string report((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The backtraces come in the order asked for; each is named after its thread.
    std::size_t at = 0;
    for (DWORD thread : threads) {
        at = report.find("Backtrace:", at);
        if (at == std::string::npos) break;
        char name[48];
        // Thread 0x1a4, for example, becomes "Backtrace of thread 01a4:". The thread id is at
        // least four hex digits wide.
        std::snprintf(name, sizeof(name), "Backtrace of thread %04lx:", static_cast<unsigned long>(thread));
        report.replace(at, std::strlen("Backtrace:"), name);
        // The search continues after the inserted name. If fewer backtraces appear than threads,
        // the loop stops at the first one missing.
        at += std::strlen(name);
    }
    return report;
}

std::string ProgramFolder() {
    char path[MAX_PATH * 2] = {};
    // A failed call returns length 0, so the folder is empty and "." is returned.
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof(path));
    std::string folder(path, length);
    std::size_t slash = folder.find_last_of("\\/");
    return slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
}

Process::~Process() {
    // A program still running is killed before its handle is closed, so the test never leaves it
    // behind.
    Kill();
    Close();
}

// The moved-from object keeps a null handle and pid 0, so its destructor's Kill and Close do
// nothing.
Process::Process(Process&& other) noexcept
    : process_(std::exchange(other.process_, nullptr)),
      pid_(std::exchange(other.pid_, 0)),
      error_(std::move(other.error_)) {}

Process& Process::operator=(Process&& other) noexcept {
    if (this != &other) {
        // A program this object still owns is ended before it takes over the other's.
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
    // Starting again on the same object first ends and releases any program it already owns.
    Kill();
    Close();
    // Build rules hand over host paths; the test prefix has no drive on the host's root to resolve them.
    const std::string program = AsWindowsPath(exePath);
    // A relative name the program resolves ("." on its clipboard, say) then stays in the work folder.
    const std::string folder = workingDir.empty() ? WorkRoot() + '\\' : AsWindowsPath(workingDir);
    // The program path is quoted so that spaces in it survive. The arguments are appended as
    // given, so the caller quotes them.
    std::string commandLine = '"' + program + '"';
    if (!arguments.empty()) commandLine += ' ' + arguments;
    std::string environment;
    // With no additions the block stays empty and nullptr is passed, so the child inherits our
    // environment unchanged.
    if (!environmentAdditions.empty()) environment = EnvironmentBlock(environmentAdditions);

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        environment.empty() ? nullptr : environment.data(), folder.c_str(), &startup, &info)) {
        error_ = "CreateProcessA(" + commandLine + ") failed with error " + std::to_string(GetLastError());
        return false;
    }
    // Only the process handle is kept; the thread handle is not needed.
    CloseHandle(info.hThread);
    process_ = info.hProcess;
    pid_ = info.dwProcessId;
    error_.clear();
    return true;
}

bool Process::WaitForInputIdle(DWORD timeoutMs) {
    // The call is qualified to reach the Win32 function rather than this member. It returns 0 on
    // success; a timeout or failure gives false.
    return process_ != nullptr && ::WaitForInputIdle(process_, timeoutMs) == 0;
}

std::optional<DWORD> Process::WaitForExit(DWORD timeoutMs) {
    if (process_ == nullptr) return std::nullopt;
    if (WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) {
        // Shorter waits run out on purpose when checking that a program still runs, so only long
        // ones print stacks.
        if (timeoutMs >= kHangReportMinimumMs) {
            std::fprintf(stderr, "process %lu did not end within %lu ms; its threads:\n%s\n",
                         static_cast<unsigned long>(pid_), static_cast<unsigned long>(timeoutMs),
                         ThreadStacks(pid_).c_str());
            std::fflush(stderr);
        }
        return std::nullopt;
    }
    DWORD exitCode = 0;
    if (!GetExitCodeProcess(process_, &exitCode)) return std::nullopt;
    return exitCode;
}

void Process::Kill() {
    if (!IsRunning()) return;
    // The handle and pid stay set after the kill, so WaitForExit can still read the exit code 1.
    // The wait for the process to end is bounded by kDefaultTimeoutMs.
    TerminateProcess(process_, 1);
    WaitForSingleObject(process_, kDefaultTimeoutMs);
}

// A zero wait that times out means the process object is not signalled yet, that is, the program
// still runs.
bool Process::IsRunning() const { return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

void Process::Close() {
    if (process_ != nullptr) CloseHandle(process_);
    // The members are reset even when the handle was already null, so a second Close does nothing.
    process_ = nullptr;
    pid_ = 0;
}

}  // namespace e2e
