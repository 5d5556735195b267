// Helpers of the Kestrun end-to-end tests: files, child processes, message boxes, tokens, pending renames.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win32/UniqueHandle.h"

namespace kestrun::e2e {

// "/work/x/y" as Wine names it on the test prefix's drives (the path itself outside Wine).
[[nodiscard]] std::string WindowsPathOf(std::string_view unixPath);

void WriteFileText(const std::string& path, const std::string& text);
[[nodiscard]] std::optional<std::string> ReadFileText(const std::string& path);
[[nodiscard]] bool PathExists(const std::string& path);
void CreateFolders(const std::string& path);
void RemoveTree(const std::string& path);
void CopyFileOver(const std::string& from, const std::string& to);

// Polls until the predicate holds or the time is up; true when it held.
template <typename Predicate>
[[nodiscard]] bool WaitUntil(Predicate predicate, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!predicate()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        Sleep(50);
    }
    return true;
}

// Owns a kernel handle.
using OwnedHandle = handles::KernelHandle;

// Opens a file for reading with no sharing at all, so nobody else can open, replace or delete it.
[[nodiscard]] OwnedHandle LockFile(const std::string& path);

// A started program; it is ended if it still runs when this object goes.
class ChildProcess {
public:
    // With a token, the program runs under that token (CreateProcessAsUserA).
    [[nodiscard]] static std::optional<ChildProcess> Start(const std::string& commandLine, HANDLE token = nullptr);

    [[nodiscard]] DWORD Id() const { return id_; }
    [[nodiscard]] HANDLE Handle() const { return process_.Get(); }
    // The exit code, or nothing when it still runs after the limit.
    [[nodiscard]] std::optional<DWORD> WaitForExit(std::chrono::milliseconds limit);
    [[nodiscard]] bool HasExited() const;

    ChildProcess(ChildProcess&&) noexcept = default;
    ChildProcess& operator=(ChildProcess&&) noexcept = default;
    ~ChildProcess();

private:
    ChildProcess(HANDLE process, DWORD id) : process_(process), id_(id) {}
    OwnedHandle process_;
    DWORD id_ = 0;
};

// A top-level message box (#32770) that belongs to the process, if it shows one.
[[nodiscard]] HWND FindMessageBoxOf(DWORD processId);
[[nodiscard]] std::wstring WindowTextOf(HWND window);
// Windows-1252 bytes as the wide text a window shows.
[[nodiscard]] std::wstring FromWindows1252(std::string_view text);
// Clicks a button of a dialog in another process without waiting for it.
void PressButton(HWND dialog, int buttonId);

// A copy of our token without SeShutdownPrivilege, for a child that must not be able to restart.
[[nodiscard]] OwnedHandle TokenWithoutShutdownPrivilege();
[[nodiscard]] bool TokenHoldsShutdownPrivilege(HANDLE token);
// True when enabling the shutdown privilege on this token is refused (ERROR_NOT_ALL_ASSIGNED).
[[nodiscard]] bool EnablingShutdownPrivilegeIsRefused(HANDLE token);

// A move scheduled for the next system start, as the system records it, with both paths in a
// comparable form (lower case, single backslashes, without the "\??\" in front).
struct PendingRename {
    std::wstring source;
    std::wstring destination;
    bool replacesExisting = false;  // recorded as "!" in front of the destination
};
[[nodiscard]] std::wstring ComparablePath(std::string_view path);
// The scheduled moves whose source lies below the folder.
[[nodiscard]] std::vector<PendingRename> PendingRenamesUnder(const std::string& folder);
// Takes back the moves whose source lies below the folder; the others are left alone.
void RemovePendingRenamesUnder(const std::string& folder);

}  // namespace kestrun::e2e
