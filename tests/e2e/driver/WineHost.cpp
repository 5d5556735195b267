// Wine's path conversion entry points, bound at run time so the driver also loads on Windows.
#include "tests/e2e/driver/WineHost.h"

#include <windows.h>

#include <vector>

#include "tests/e2e/driver/Text.h"
#include "tests/e2e/driver/Wait.h"

namespace e2e {
namespace {

using UnixFileNameFn = char*(CDECL*)(const wchar_t* dosPath);
using DosFileNameFn = wchar_t*(CDECL*)(const char* unixPath);

template <class Fn>
Fn Bind(const char* module, const char* name) {
    HMODULE handle = GetModuleHandleA(module);
    return handle == nullptr ? nullptr : reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(handle, name)));
}

}  // namespace

bool IsWine() { return Bind<FARPROC>("ntdll.dll", "wine_get_version") != nullptr; }

std::optional<std::string> HostPath(const std::string& windowsPath) {
    auto toUnix = Bind<UnixFileNameFn>("kernel32.dll", "wine_get_unix_file_name");
    if (toUnix == nullptr) return std::nullopt;
    char* unixPath = toUnix(WideFromAnsi(windowsPath).c_str());
    if (unixPath == nullptr) return std::nullopt;
    std::string result(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

std::optional<std::string> WindowsPath(const std::string& hostPath) {
    auto toDos = Bind<DosFileNameFn>("kernel32.dll", "wine_get_dos_file_name");
    if (toDos == nullptr) return std::nullopt;
    wchar_t* dosPath = toDos(hostPath.c_str());
    if (dosPath == nullptr) return std::nullopt;
    std::string result = AnsiFromWide(dosPath);
    HeapFree(GetProcessHeap(), 0, dosPath);
    return result;
}

std::string AsWindowsPath(const std::string& windowsOrHostPath) {
    if (windowsOrHostPath.empty() || windowsOrHostPath[0] != '/') return windowsOrHostPath;
    return WindowsPath(windowsOrHostPath).value_or(windowsOrHostPath);
}

bool CreateHardLinkTo(const std::string& existingPath, const std::string& newLinkPath) {
    return CreateHardLinkA(newLinkPath.c_str(), existingPath.c_str(), nullptr) != FALSE;
}

}  // namespace e2e

namespace e2e {
namespace {

std::wstring HostPathForWindows(const std::string& hostPath) {
    std::wstring wide = L"\\\\?\\unix" + WideFromUtf8(hostPath);
    for (wchar_t& c : wide) {
        if (c == L'/') c = L'\\';
    }
    return wide;
}

// Starts a host program with absolute host paths as arguments; false when a path is not one or it cannot start.
// Wine's process handle for a host program does not wait for it: callers watch for its effect.
bool StartHostProgram(const wchar_t* program, const std::wstring& options, const std::vector<std::string>& paths) {
    if (!IsWine()) return false;
    std::wstring commandLine = options;
    for (const std::string& path : paths) {
        if (path.empty() || path[0] != '/' || path.find('"') != std::string::npos) return false;
        commandLine += L" \"" + WideFromUtf8(path) + L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool LinkVisible(const std::string& linkHostPath) {
    // A link to a missing target has no attributes: the target must exist.
    return GetFileAttributesW(HostPathForWindows(linkHostPath).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

bool CreateHostSymlink(const std::string& targetHostPath, const std::string& linkHostPath) {
    return StartHostProgram(L"\\\\?\\unix\\bin\\ln", L"ln -s --", {targetHostPath, linkHostPath}) &&
           WaitUntil([&] { return LinkVisible(linkHostPath); }, 5000);
}

bool RemoveHostSymlink(const std::string& linkHostPath) {
    return StartHostProgram(L"\\\\?\\unix\\bin\\rm", L"rm -f --", {linkHostPath}) &&
           WaitUntil([&] { return !LinkVisible(linkHostPath); }, 5000);
}

}  // namespace e2e
