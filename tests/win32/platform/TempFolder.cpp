// A fresh folder under the Windows temp folder for one test.
#include "tests/win32/platform/TempFolder.h"

#include <stdexcept>

#include "platform/os/win32/WinHandles.h"
#include "platform/os/win32/WinText.h"

namespace ostest {

// The name joins the temp path, the process id and a per-process counter, so two TempFolders in
// one run and two test processes get different folders.
TempFolder::TempFolder() {
    static int counter = 0;
    wchar_t temp[MAX_PATH + 1] = {};
    // A zero return means GetTempPathW failed, so the constructor throws rather than build a path
    // on an empty buffer.
    if (GetTempPathW(MAX_PATH + 1, temp) == 0) throw std::runtime_error("no temp folder");
    path_ = os::win::Utf8(temp) + "zvos-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
    // A folder of the same name can be left over from an earlier process that had the same id;
    // removing it first keeps CreateDirectoryW from failing on an existing folder.
    RemoveTree(path_);
    if (!CreateDirectoryW(os::win::WidePath(path_).c_str(), nullptr)) {
        throw std::runtime_error("cannot create " + path_);
    }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

void RemoveTree(const std::string& path) {
    const std::wstring wide = os::win::WidePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    // Read-only, hidden and system flags are cleared first, because a read-only entry would
    // otherwise refuse deletion; the directory bit is carried along unchanged.
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL | (attributes & FILE_ATTRIBUTE_DIRECTORY));
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileW(wide.c_str());
        return;
    }
    // A reparse point is never descended into: only its own entry is removed below, so the
    // contents of the folder it points to stay untouched.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        WIN32_FIND_DATAW entry{};
        const os::win::FindHandle find(FindFirstFileW((wide + L"\\*").c_str(), &entry));
        if (find.Valid()) {
            do {
                const std::string name = os::win::Utf8(entry.cFileName);
                // "." and ".." are skipped, since following them would recurse into the folder
                // itself or its parent.
                if (name != "." && name != "..") RemoveTree(path + "\\" + name);
            } while (FindNextFileW(find.Get(), &entry));
        }
    }
    // This runs after the children are gone; if any child could not be removed, the folder stays
    // and no error is reported.
    RemoveDirectoryW(wide.c_str());
}

}  // namespace ostest
