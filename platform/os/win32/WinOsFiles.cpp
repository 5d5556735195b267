// WinOs: files, folders, error mode and drives, on the wide API with extended-length paths.
#include "platform/os/win32/WinFile.h"
#include "platform/os/win32/WinOs.h"
#include "platform/os/win32/WinText.h"
#include "platform/win32/DriveMedia.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace os::win {
namespace {

// Many small queries at once: a path's attributes need no round to a server (under Wine they come from the
// host's file system straight away), so a few threads answer a long list in about half the time of one.
// Below kPathsPerThread paths a thread would cost more than it saves.
constexpr std::size_t kQueryThreads = 4;
constexpr std::size_t kPathsPerThread = 64;

// Calls `query(i)` once for every i below `count`, on up to kQueryThreads threads, the calling one among
// them; the first exception of any of them is thrown here once all have stopped.
template <typename Query>
void QueryEach(std::size_t count, const Query& query) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    const auto work = [&] {
        try {
            for (std::size_t i = next++; i < count && !failed; i = next++) query(i);
        } catch (...) {
            if (!failed.exchange(true)) failure = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t threads = std::min(kQueryThreads, count / kPathsPerThread);
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers) helper.join();
    if (failure) std::rethrow_exception(failure);
}

// Paths with a NUL are refused before the call, which would act on the part before it.
bool Refused(std::string_view path) {
    if (!HasNul(path)) return false;
    SetLastError(ERROR_INVALID_NAME);
    return true;
}

// The last component and the folder before it, of a wide path.
std::wstring LastComponent(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring Folder(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

bool SameFolder(const std::wstring& a, const std::wstring& b) {
    BY_HANDLE_FILE_INFORMATION x{}, y{};
    const auto identity = [](const std::wstring& folder, BY_HANDLE_FILE_INFORMATION& info) {
        const FileHandle handle(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        return handle.Valid() && GetFileInformationByHandle(handle.Get(), &info);
    };
    return identity(a, x) && identity(b, y) && x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

// A handle on the name itself, for its attributes and identity: a link at the end of the path is not followed,
// and reading attributes needs no share the owner may have refused.
FileHandle OpenForAttributes(const std::wstring& path) {
    return FileHandle(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

// True when opening the path reaches another file than the one it names. Wine resolves a file link on open and
// shows it with its target's attributes, so the name alone cannot tell; the handle's own path can.
bool ReachesElsewhere(const std::wstring& path) {
    const FileHandle handle = OpenForAttributes(path);
    if (!handle.Valid()) return false;
    std::vector<wchar_t> reached(32768), named(32768);
    const DWORD n = GetFinalPathNameByHandleW(handle.Get(), reached.data(), static_cast<DWORD>(reached.size()),
                                              FILE_NAME_NORMALIZED);
    if (n == 0 || n >= reached.size()) return false;
    const DWORD m = GetLongPathNameW(path.c_str(), named.data(), static_cast<DWORD>(named.size()));
    const std::wstring reachedPath(reached.data(), n);
    const std::wstring namedPath = m == 0 || m >= named.size() ? path : std::wstring(named.data(), m);
    const std::wstring a = LastComponent(reachedPath), b = LastComponent(namedPath);
    if (CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) !=
        CSTR_EQUAL) {
        return true;
    }
    return !SameFolder(Folder(reachedPath), Folder(namedPath));
}

}  // namespace

std::unique_ptr<DirListing> WinOs::ListDirectory(const std::string& pattern) {
    if (Refused(pattern)) return nullptr;
    WIN32_FIND_DATAW first{};
    FindHandle handle(FindFirstFileW(WidePath(pattern).c_str(), &first));
    if (!handle.Valid()) {
        // The folder is there but nothing in it matches: an empty listing, not a failure.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return std::make_unique<WinDirListing>();
        return nullptr;
    }
    return std::make_unique<WinDirListing>(std::move(handle), first);
}

std::uint32_t WinOs::GetAttributes(const std::string& path) {
    if (Refused(path)) return kInvalidAttributes;
    return GetFileAttributesW(WidePath(path).c_str());
}

bool WinOs::SetAttributes(const std::string& path, std::uint32_t attributes) {
    if (Refused(path)) return false;
    const std::wstring wide = WidePath(path);
    // Attributes set through a link would change what it points to, which the caller never named.
    if (ReachesElsewhere(wide)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return SetFileAttributesW(wide.c_str(), attributes) != FALSE;
}

bool WinOs::CreateDirectory(const std::string& path) {
    return !Refused(path) && CreateDirectoryW(WidePath(path).c_str(), nullptr) != FALSE;
}

bool WinOs::RemoveDirectory(const std::string& path) {
    return !Refused(path) && RemoveDirectoryW(WidePath(path).c_str()) != FALSE;
}

bool WinOs::DeleteFile(const std::string& path) {
    return !Refused(path) && DeleteFileW(WidePath(path).c_str()) != FALSE;
}

bool WinOs::CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    if (Refused(from) || Refused(to)) return false;
    return CopyFileW(WidePath(from).c_str(), WidePath(to).c_str(), failIfExists ? TRUE : FALSE) != FALSE;
}

bool WinOs::MoveFile(const std::string& from, const std::string& to) {
    if (Refused(from) || Refused(to)) return false;
    // As MoveFile does: a file may go to another drive (copied, then deleted); a folder may not.
    return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_COPY_ALLOWED) != FALSE;
}

bool WinOs::MoveFileAtReboot(const std::string& from, const std::string& to) {
    if (Refused(from) || Refused(to)) return false;
    const std::wstring target = WidePath(to);
    return MoveFileExW(WidePath(from).c_str(), to.empty() ? nullptr : target.c_str(),
                       MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING) != FALSE;
}

std::unique_ptr<File> WinOs::OpenFile(const std::string& path, FileMode mode) {
    if (Refused(path)) return nullptr;
    DWORD access = GENERIC_READ | GENERIC_WRITE;
    DWORD disposition = OPEN_EXISTING;
    switch (mode) {
        case FileMode::Read: access = GENERIC_READ; break;
        case FileMode::ReadWrite: break;
        case FileMode::CreateAlways: disposition = CREATE_ALWAYS; break;
        case FileMode::Append: disposition = OPEN_ALWAYS; break;
        case FileMode::CreateNew: disposition = CREATE_NEW; break;
    }
    FileHandle handle(CreateFileW(WidePath(path).c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.Valid()) return nullptr;
    return std::make_unique<WinFile>(std::move(handle), mode == FileMode::Append);
}

// The identity is asked through a handle on the name itself: FILE_FLAG_OPEN_REPARSE_POINT keeps a link at the end
// of the path from being followed, and reading attributes needs no share the owner may have refused. The 32-bit
// serial and 64-bit index are what every file system of these systems answers; a volume with 128-bit IDs (ReFS)
// still gives a unique 64-bit index here.
std::optional<ObjectIdentity> WinOs::Identify(const std::string& path) {
    if (Refused(path)) return std::nullopt;
    const FileHandle handle = OpenForAttributes(WidePath(path));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle.Valid() || !GetFileInformationByHandle(handle.Get(), &info)) return std::nullopt;
    ObjectIdentity identity;
    identity.volumeSerial = info.dwVolumeSerialNumber;
    identity.fileId = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity.linkCount = info.nNumberOfLinks == 0 ? 1 : info.nNumberOfLinks;
    identity.attributes = info.dwFileAttributes;
    return identity;
}

// The same handle as Identify's; the link count and the attributes come from the file system's own record, while
// the volume serial GetFileInformationByHandle adds costs a request to the mount manager under Wine.
std::optional<NameCount> WinOs::CountNames(const std::string& path) {
    if (Refused(path)) return std::nullopt;
    const FileHandle handle = OpenForAttributes(WidePath(path));
    FILE_STANDARD_INFO standard{};
    FILE_BASIC_INFO basic{};
    if (!handle.Valid() || !GetFileInformationByHandleEx(handle.Get(), FileStandardInfo, &standard, sizeof standard) ||
        !GetFileInformationByHandleEx(handle.Get(), FileBasicInfo, &basic, sizeof basic)) {
        return std::nullopt;
    }
    NameCount names;
    names.linkCount = standard.NumberOfLinks == 0 ? 1 : standard.NumberOfLinks;
    names.attributes = basic.FileAttributes;
    return names;
}

std::vector<AttributesAnswer> WinOs::AttributesOfEach(const std::vector<std::string>& paths) {
    std::vector<AttributesAnswer> answers(paths.size());
    QueryEach(paths.size(), [&](std::size_t i) {
        const std::uint32_t attributes = GetAttributes(paths[i]);
        answers[i] = {attributes, attributes == kInvalidAttributes ? static_cast<std::uint32_t>(GetLastError()) : 0};
    });
    return answers;
}

std::optional<std::string> WinOs::FinalPath(const std::string& path) {
    if (Refused(path)) return std::nullopt;
    const FileHandle handle(CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.Valid()) return std::nullopt;
    std::vector<wchar_t> buffer(32768);
    const DWORD n = GetFinalPathNameByHandleW(handle.Get(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0 || n >= buffer.size()) return std::nullopt;
    return Utf8Path(std::wstring_view(buffer.data(), n));
}

// Wine exports FindFirstFileNameW as a stub that ends the process when called: there the names cannot be listed.
static bool NamesListable() {
    static const bool listable = [] {
        const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
        return ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr;
    }();
    return listable;
}

// FindFirstFileNameW answers names relative to the volume's root ("\\dir\\file"); they are put under the root
// of the volume the path lies on. Where the system cannot list them, nullopt.
std::optional<std::vector<std::string>> WinOs::LinkNames(const std::string& path) {
    if (Refused(path) || !NamesListable()) return std::nullopt;
    const std::wstring wide = WidePath(path);
    std::vector<wchar_t> root(32768);
    if (!GetVolumePathNameW(wide.c_str(), root.data(), static_cast<DWORD>(root.size()))) return std::nullopt;
    std::wstring volume(root.data());
    while (!volume.empty() && volume.back() == L'\\') volume.pop_back();
    std::vector<wchar_t> name(32768);
    DWORD length = static_cast<DWORD>(name.size());
    const FindHandle find(FindFirstFileNameW(wide.c_str(), 0, &length, name.data()));
    if (!find.Valid()) return std::nullopt;
    std::vector<std::string> names;
    for (;;) {
        names.push_back(Utf8Path(volume + std::wstring(name.data())));
        length = static_cast<DWORD>(name.size());
        if (!FindNextFileNameW(find.Get(), &length, name.data())) break;
    }
    if (GetLastError() != ERROR_HANDLE_EOF) return std::nullopt;
    return names;
}

std::uint32_t WinOs::SetErrorMode(std::uint32_t mode) { return ::SetErrorMode(mode); }

// Drive roots ("C:\", "\\server\share\") go to the volume calls unprefixed: those calls want a root as
// the user spells it, and a root is never long.

std::uint32_t WinOs::LogicalDrives() { return GetLogicalDrives(); }

DriveType WinOs::GetDriveType(const std::string& root) {
    if (Refused(root)) return DriveType::NoRootDir;
    return static_cast<DriveType>(GetDriveTypeW(Wide(root).c_str()));
}

std::optional<DriveMedia> WinOs::QueryDriveMedia(const std::string& path) {
    const wchar_t letter = drive_media::LetterOf(Wide(path));
    if (letter == 0) return std::nullopt;
    const std::optional<drive_media::Answer> answer = drive_media::Query(letter);
    if (!answer) return std::nullopt;
    return DriveMedia{answer->Flash()};
}

std::optional<VolumeInfo> WinOs::VolumeInformation(const std::string& root) {
    if (Refused(root)) return std::nullopt;
    const std::wstring wideRoot = Wide(root);
    wchar_t label[MAX_PATH + 1] = {};
    wchar_t fileSystem[MAX_PATH + 1] = {};
    DWORD serial = 0;
    if (GetVolumeInformationW(wideRoot.c_str(), label, MAX_PATH + 1, &serial, nullptr, nullptr, fileSystem,
                              MAX_PATH + 1)) {
        return VolumeInfo{Utf8(label), serial, Utf8(fileSystem)};
    }
    // Some volumes (Wine on ext2, for one) refuse the label and serial but still name their file system.
    if (GetVolumeInformationW(wideRoot.c_str(), nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1)) {
        return VolumeInfo{"", 0, Utf8(fileSystem)};
    }
    return std::nullopt;
}

std::optional<DiskSpace> WinOs::DiskFreeSpace(const std::string& root) {
    if (Refused(root)) return std::nullopt;
    ULARGE_INTEGER freeToCaller{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER totalFree{};
    if (!GetDiskFreeSpaceExW(Wide(root).c_str(), &freeToCaller, &total, &totalFree)) return std::nullopt;
    return DiskSpace{static_cast<std::int64_t>(freeToCaller.QuadPart), static_cast<std::int64_t>(total.QuadPart),
                     static_cast<std::int64_t>(totalFree.QuadPart)};
}

}  // namespace os::win
