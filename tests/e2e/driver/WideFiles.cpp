// Wide file helpers for tests with names of every script and long paths.
#include "tests/e2e/driver/WideFiles.h"

#include "tests/e2e/driver/Text.h"

namespace e2e::wide {
namespace {

// Closes a CreateFileW handle on scope exit. Both INVALID_HANDLE_VALUE and null count as no
// handle, so a failed open is never closed.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (Valid()) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

std::wstring ApiPath(const std::string& utf8Path) {
    // Only drive paths get the prefix: "C:\a\b" becomes "\\?\C:\a\b", while relative paths pass
    // through unchanged.
    const bool full = utf8Path.size() >= 3 && utf8Path[1] == ':' && utf8Path[2] == '\\';
    return (full ? L"\\\\?\\" : L"") + WideFromUtf8(utf8Path);
}

bool CreateFolders(const std::string& utf8Path) {
    // The search starts at index 3 so that the drive root is never created. For "C:\a\b\c" it
    // creates "C:\a" and then "C:\a\b" before the full path; errors such as "already exists" are
    // ignored, and the attribute check decides the result.
    for (std::size_t at = utf8Path.find('\\', 3); at != std::string::npos; at = utf8Path.find('\\', at + 1)) {
        CreateDirectoryW(ApiPath(utf8Path.substr(0, at)).c_str(), nullptr);
    }
    CreateDirectoryW(ApiPath(utf8Path).c_str(), nullptr);
    const DWORD attributes = Attributes(utf8Path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool WriteFile(const std::string& utf8Path, const std::string& content) {
    const std::size_t slash = utf8Path.find_last_of('\\');
    // slash > 2 skips files that sit directly in the drive root, such as "C:\f.txt", where the
    // slash is at index 2.
    if (slash != std::string::npos && slash > 2 && !CreateFolders(utf8Path.substr(0, slash))) return false;
    // CREATE_ALWAYS truncates an existing file, and a share mode of 0 keeps others out while it is
    // being written.
    Handle file(CreateFileW(ApiPath(utf8Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file.Valid()) return false;
    DWORD written = 0;
    return ::WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
           written == content.size();
}

std::optional<std::string> ReadFile(const std::string& utf8Path) {
    // Sharing both read and write lets the driver read a file that another process still has open
    // for writing.
    Handle file(CreateFileW(ApiPath(utf8Path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr));
    if (!file.Valid()) return std::nullopt;
    std::string content;
    char buffer[65536];
    DWORD read = 0;
    while (::ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0) content.append(buffer, read);
    return content;
}

DWORD Attributes(const std::string& utf8Path) { return GetFileAttributesW(ApiPath(utf8Path).c_str()); }

bool Exists(const std::string& utf8Path) { return Attributes(utf8Path) != INVALID_FILE_ATTRIBUTES; }

bool HardLink(const std::string& existingUtf8Path, const std::string& newLinkUtf8Path) {
    // The system call takes the new link first and the existing file second, the reverse of this
    // function's parameters.
    return CreateHardLinkW(ApiPath(newLinkUtf8Path).c_str(), ApiPath(existingUtf8Path).c_str(), nullptr) != FALSE;
}

// Returns an empty list when the folder cannot be opened.
std::vector<std::string> List(const std::string& utf8Folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(ApiPath(utf8Folder + "\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = entry.cFileName;
        if (name != L"." && name != L"..") names.push_back(Utf8FromWide(name));
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

bool RemoveTree(const std::string& utf8Path) {
    const DWORD attributes = Attributes(utf8Path);
    // Nothing there counts as already removed.
    if (attributes == INVALID_FILE_ATTRIBUTES) return true;
    const std::wstring path = ApiPath(utf8Path);
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // Clears read-only first, because DeleteFileW refuses a read-only file.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        return DeleteFileW(path.c_str()) != FALSE;
    }
    // A folder that is a reparse point is never entered, so its target's contents stay;
    // RemoveDirectoryW below then removes only the link.
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        for (const std::string& name : List(utf8Path)) (void)RemoveTree(utf8Path + "\\" + name);
    }
    // Failures among the children are ignored; if anything is left, this call fails and the result
    // is false.
    return RemoveDirectoryW(path.c_str()) != FALSE;
}

}  // namespace e2e::wide
