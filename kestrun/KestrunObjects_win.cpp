// Kestrun's identity calls on the wide file API: every object opened by handle, links not followed.

// FileIdInfo (128-bit file numbers) is declared for Windows 8 and later only; on Windows 7 the call
// fails at run time and the 64-bit number is read instead.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0602
#include <windows.h>

#include <cstring>
#include <string_view>

#include "kestrun/KestrunObjects_win.h"
#include "platform/os/WinPath.h"
#include "platform/win32/UniqueHandle.h"

namespace kestrun::win {
namespace {

using handles::FileHandle;
using handles::FindHandle;

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// ANSI bytes as the ANSI calls read them; nothing for bytes that are no text in the code page.
std::optional<std::wstring> Wide(const std::string& text) {
    if (text.empty() || text.find('\0') != std::string::npos) return std::nullopt;
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (size <= 0) return std::nullopt;
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), size);
    return wide;
}

// Wide text in the ANSI code page; nothing when a character has no exact counterpart there: a
// best-fit look-alike (a fullwidth backslash) would name another path.
std::optional<std::string> Ansi(std::wstring_view text) {
    if (text.empty()) return std::string();
    const bool utf8 = GetACP() == CP_UTF8;  // knows every character, and refuses the check
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* check = utf8 ? nullptr : &usedDefault;
    const int length = static_cast<int>(text.size());
    const int size = WideCharToMultiByte(CP_ACP, flags, text.data(), length, nullptr, 0, nullptr, check);
    if (size <= 0 || usedDefault) return std::nullopt;
    std::string ansi(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, flags, text.data(), length, ansi.data(), size, nullptr, check);
    return usedDefault ? std::nullopt : std::optional<std::string>(ansi);
}

// The form to open: as it stands while it fits the plain calls, else full and behind "\\?\".
std::wstring ForOpening(const std::wstring& path) {
    if (path.size() < MAX_PATH - 12 || path.rfind(L"\\\\?\\", 0) == 0) return path;
    std::wstring full(path.size() + MAX_PATH, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) return path;
    full.resize(length);
    return winpath::WithLongPrefix(std::wstring_view(full));
}

// Wine marks its host links to folders with the tag 0; Windows links carry a name-surrogate tag
// (symbolic link, junction, mount point), unlike placeholders that are the files themselves.
bool MarkedAsLink(DWORD attributes, DWORD tag) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (tag == 0 || IsReparseTagNameSurrogate(tag));
}

// How the folder lists the name: Wine opens a host link to a folder as its target and marks the
// link only there.
bool EntryMarkedAsLink(const std::wstring& path) {
    if (path.find_first_of(L"*?", path.rfind(L"\\\\?\\", 0) == 0 ? 4 : 0) != std::wstring::npos) return true;
    WIN32_FIND_DATAW data{};
    const FindHandle found(FindFirstFileExW(path.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
    return found.Valid() && MarkedAsLink(data.dwFileAttributes, data.dwReserved0);
}

std::optional<ObjectIdentity> IdentityOf(HANDLE handle) {
    FILE_ID_INFO id{};
    if (GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) {
        ObjectIdentity identity;
        identity.volume = id.VolumeSerialNumber;
        std::memcpy(&identity.fileIdLow, id.FileId.Identifier, 8);
        std::memcpy(&identity.fileIdHigh, id.FileId.Identifier + 8, 8);
        return identity;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(handle, &info)) return std::nullopt;
    ObjectIdentity identity;
    identity.volume = info.dwVolumeSerialNumber;
    identity.fileIdLow = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return identity;
}

// Where the handle landed, without the "\\?\" in front; empty when it cannot be told.
std::string FinalPathOf(HANDLE handle) {
    std::wstring buffer(MAX_PATH, L'\0');
    DWORD length = 0;
    for (const DWORD kind : {FILE_NAME_NORMALIZED, FILE_NAME_OPENED}) {
        length = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), kind);
        if (length >= buffer.size()) {
            buffer.resize(length + 1);
            length = GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()), kind);
        }
        if (length != 0 && length < buffer.size()) break;
        length = 0;
    }
    return Ansi(winpath::WithoutLongPrefix(std::wstring_view(buffer.data(), length))).value_or(std::string());
}

}  // namespace

std::optional<ObjectInfo> InspectObject(const std::string& path, bool followLink) {
    const std::optional<std::wstring> wide = Wide(path);
    if (!wide) return std::nullopt;
    const std::wstring opened = ForOpening(*wide);
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    const FileHandle handle(
        CreateFileW(opened.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr));
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!handle.Valid() || !GetFileInformationByHandleEx(handle.Get(), FileAttributeTagInfo, &tag, sizeof tag)) {
        return std::nullopt;
    }
    const std::optional<ObjectIdentity> identity = IdentityOf(handle.Get());
    if (!identity) return std::nullopt;
    ObjectInfo info;
    info.identity = *identity;
    info.folder = (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.link = !followLink && (MarkedAsLink(tag.FileAttributes, tag.ReparseTag) || EntryMarkedAsLink(opened));
    info.finalPath = FinalPathOf(handle.Get());
    return info;
}

std::string LandingPathOf(const std::string& path) {
    const std::optional<std::wstring> wide = Wide(path);
    if (!wide) return {};
    const FileHandle handle(CreateFileW(ForOpening(*wide).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr));
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!handle.Valid() || !GetFileInformationByHandleEx(handle.Get(), FileAttributeTagInfo, &tag, sizeof tag) ||
        MarkedAsLink(tag.FileAttributes, tag.ReparseTag)) {
        return {};
    }
    return FinalPathOf(handle.Get());
}

std::optional<std::vector<FolderEntry>> ListFolderEntries(const std::string& folder) {
    const std::optional<std::wstring> wide = Wide(folder);
    if (!wide) return std::nullopt;
    const std::wstring pattern = ForOpening(*wide + (wide->back() == L'\\' ? L"*" : L"\\*"));
    WIN32_FIND_DATAW data{};
    const FindHandle found(
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0));
    if (!found.Valid()) return std::nullopt;  // even an empty folder lists "." and "..", a root lists its contents
    std::vector<FolderEntry> entries;
    do {
        const std::wstring_view name = data.cFileName;
        if (name == L"." || name == L"..") continue;
        std::optional<std::string> ansi = Ansi(name);
        if (!ansi) return std::nullopt;
        entries.push_back({std::move(*ansi), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0,
                           MarkedAsLink(data.dwFileAttributes, data.dwReserved0)});
    } while (FindNextFileW(found.Get(), &data));
    if (GetLastError() != ERROR_NO_MORE_FILES) return std::nullopt;
    return entries;
}

bool RemoveLinkItself(const std::string& path, const ObjectIdentity& expected) {
    const std::optional<std::wstring> wide = Wide(path);
    if (!wide) return false;
    const std::wstring opened = ForOpening(*wide);
    const FileHandle handle(CreateFileW(opened.c_str(), DELETE | FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr));
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!handle.Valid() || !GetFileInformationByHandleEx(handle.Get(), FileAttributeTagInfo, &tag, sizeof tag)) {
        return false;
    }
    // Only a handle on the link itself may delete: Wine opens a host link as its target (and
    // marks it with the tag 0, if at all), where deleting would take the target's data.
    if ((tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 || !IsReparseTagNameSurrogate(tag.ReparseTag)) {
        return false;
    }
    if (IdentityOf(handle.Get()) != expected) return false;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(handle.Get(), FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

}  // namespace kestrun::win
