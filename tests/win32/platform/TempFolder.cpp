// A fresh folder under the Windows temp folder for one test.
#include "tests/win32/platform/TempFolder.h"

#include <stdexcept>

#include "platform/os/win32/WinHandles.h"

namespace ostest {

TempFolder::TempFolder() {
    static int counter = 0;
    char temp[MAX_PATH + 1] = {};
    if (GetTempPathA(sizeof temp, temp) == 0) throw std::runtime_error("no temp folder");
    path_ = std::string(temp) + "zvos-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter);
    RemoveTree(path_);
    if (!CreateDirectoryA(path_.c_str(), nullptr)) throw std::runtime_error("cannot create " + path_);
}

TempFolder::~TempFolder() {
    RemoveTree(path_);
}

void RemoveTree(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL | (attributes & FILE_ATTRIBUTE_DIRECTORY));
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileA(path.c_str());
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        WIN32_FIND_DATAA entry{};
        const os::win::FindHandle find(FindFirstFileA((path + "\\*").c_str(), &entry));
        if (find.Valid()) {
            do {
                const std::string name = entry.cFileName;
                if (name != "." && name != "..") RemoveTree(path + "\\" + name);
            } while (FindNextFileA(find.Get(), &entry));
        }
    }
    RemoveDirectoryA(path.c_str());
}

}  // namespace ostest
