// Installation folders and registry state for end-to-end tests.
#include "tests/e2e/driver/TempInstall.h"

#include <windows.h>

#include <atomic>

#include "tests/e2e/driver/Registry.h"
#include "tests/e2e/driver/Text.h"
#include "tests/e2e/driver/WineHost.h"

namespace e2e {
namespace {

// A drive root comes back as "W:", so that appending "\\name" always gives a well-formed path.
std::string WithoutTrailingBackslash(std::string path) {
    while (path.size() > 2 && path.back() == '\\') path.pop_back();
    // For example, "C:\Temp\" becomes "C:\Temp", while "W:\" stops at "W:" because two characters
    // are always kept.
    return path;
}

// Returns nullopt when ZELVAR_E2E_WORK is unset, empty or too long for the buffer. A host path
// comes back as nullopt outside Wine, so WorkRoot then falls back to the temp folder.
std::optional<std::string> EnvironmentWorkRoot() {
    wchar_t value[MAX_PATH * 2] = {};
    DWORD length = GetEnvironmentVariableW(L"ZELVAR_E2E_WORK", value, MAX_PATH * 2);
    // When the buffer is too small, the call returns the size it needs, which is at least the
    // buffer size, so such a value is rejected rather than cut short.
    if (length == 0 || length >= MAX_PATH * 2) return std::nullopt;
    // Scripts naturally hand over a host path; Wine gives it to us unchanged.
    if (value[0] == L'/') return WindowsPath(Utf8FromWide(value));
    return AnsiFromWide(value);
}

}  // namespace

std::string WorkRoot() {
    if (std::optional<std::string> fromEnvironment = EnvironmentWorkRoot()) {
        // Created in case it does not exist yet; a failure, including "already exists", is
        // ignored.
        CreateDirectoryA(fromEnvironment->c_str(), nullptr);
        return WithoutTrailingBackslash(*fromEnvironment);
    }
    char temp[MAX_PATH + 1] = {};
    // GetTempPathA ends its result with a backslash, which is stripped below.
    GetTempPathA(sizeof(temp), temp);
    return WithoutTrailingBackslash(temp);
}

// Works depth first, deleting the children before the folder itself. Single failures are ignored,
// and only the final existence test decides the result.
bool RemoveFolderTree(const std::string& path) {
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA((path + "\\*").c_str(), &entry);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = entry.cFileName;
            if (name == "." || name == "..") continue;
            std::string child = path + '\\' + name;
            // Clears read-only and other attributes first, because a read-only file cannot be
            // deleted.
            SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            bool isLink = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            if (isFolder && isLink) {
                RemoveDirectoryA(child.c_str());  // the link only: never what it points to
            } else if (isFolder) {
                (void)RemoveFolderTree(child);
            } else {
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(find, &entry));
        FindClose(find);
    }
    RemoveDirectoryA(path.c_str());
    // True when the path no longer exists, and also when it never did.
    return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

std::optional<std::string> MakeWorkFolder(const std::string& prefix) {
    // A counter shared by all threads of the process. Together with the process id it gives names
    // such as "install-1234-0" and then "install-1234-1".
    static std::atomic<unsigned> counter{0};
    std::string root = WorkRoot();
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string folder =
            root + '\\' + prefix + '-' + std::to_string(GetCurrentProcessId()) + '-' + std::to_string(counter++);
        // A folder of the same name left over from an earlier process moves on to the next number;
        // any other error ends the search.
        if (CreateDirectoryA(folder.c_str(), nullptr)) return folder;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}

// Each step runs only after the one before it succeeded, and error_ keeps the first failure. The
// destructor undoes only what was done, as recorded in folder_ and wroteLocation_.
TempInstall::TempInstall(const std::string& engineDll) {
    std::optional<std::string> folder = MakeWorkFolder("install");
    if (!folder) {
        error_ = "cannot create an installation folder below " + WorkRoot();
        return;
    }
    folder_ = *folder;
    // A host path is converted first. FALSE lets the copy overwrite an existing zelvar.dll.
    if (!engineDll.empty() && !CopyFileA(AsWindowsPath(engineDll).c_str(), PathOf("zelvar.dll").c_str(), FALSE)) {
        error_ = "cannot copy " + engineDll + ": error " + std::to_string(GetLastError());
        return;
    }
    // Saved before the write so that the destructor can put it back; it is nullopt when no value
    // existed.
    previousLocation_ = hkcu::GetString(kInstallOptionsKey, kInstallLocationValue);
    if (!hkcu::SetString(kInstallOptionsKey, kInstallLocationValue, folder_)) {
        error_ = "cannot write InstallLocation";
        return;
    }
    wroteLocation_ = true;
}

TempInstall::~TempInstall() {
    if (wroteLocation_) {
        if (previousLocation_) {
            (void)hkcu::SetString(kInstallOptionsKey, kInstallLocationValue, *previousLocation_);
        } else {
            (void)hkcu::DeleteValue(kInstallOptionsKey, kInstallLocationValue);
        }
    }
    // The folder is removed after the registry has been restored.
    if (!folder_.empty()) (void)RemoveFolderTree(folder_);
}

// folder_ has no trailing backslash, so exactly one separator joins the two parts.
std::string TempInstall::PathOf(const std::string& name) const { return folder_ + '\\' + name; }

// Deletes the whole options key, with all its subkeys, below HKEY_CURRENT_USER.
bool WipeShredderOptions() { return hkcu::DeleteTree(kShredderOptionsKey); }

}  // namespace e2e
