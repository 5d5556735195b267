// Wine's path conversion entry points, bound at run time so the driver also loads on Windows.
#include "tests/e2e/driver/WineHost.h"

#include <windows.h>

#include "tests/e2e/driver/Text.h"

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
