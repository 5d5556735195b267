// The engine's file system on Win32: exclusive writes, flushes to the device, links recognised by their handle too.
#include <windows.h>
#include <winioctl.h>
#include <winternl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/WinPath.h"
#include "platform/win32/DriveMedia.h"
#include "platform/win32/UniqueHandle.h"
#include "wipeengine/Paths.h"
#include "wipeengine/WipeFs.h"

namespace wipe {

namespace {

using UniqueHandle = handles::FileHandle;
using handles::FindHandle;

FsStatus FromError(DWORD error) {
    static_assert(ERROR_SHARING_VIOLATION == 32 && ERROR_DISK_FULL == 112 && ERROR_ALREADY_EXISTS == 183);
    return StatusOfError(error);
}

FsStatus LastError() { return FromError(GetLastError()); }

// Reads `length` bytes at `offset` through `file`, each piece at its offset; `read` says how many came
// before the end of the file.
FsStatus ReadAtOffset(HANDLE file, uint64_t offset, uint8_t* data, size_t length, size_t& read) {
    read = 0;
    while (read < length) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(length - read, 1u << 30));
        OVERLAPPED at{};
        const uint64_t position = offset + read;
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        DWORD done = 0;
        if (!ReadFile(file, data + read, chunk, &done, &at)) {
            const DWORD error = GetLastError();
            return error == ERROR_HANDLE_EOF ? FsStatus::Ok : FromError(error);
        }
        if (done == 0) break;  // the end of the file
        read += done;
    }
    return FsStatus::Ok;
}

// A synchronous handle and where its file pointer stands, when known. Reads and writes go through
// the pointer, moved only where they do not follow the last one: with an OVERLAPPED naming the
// offset, Wine sends its server a request at every call for the completion port it would post to.
struct PositionedHandle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::optional<uint64_t>& position;

    FsStatus MoveTo(uint64_t to) {
        if (position == to) return FsStatus::Ok;
        position.reset();
        if (to > static_cast<uint64_t>(std::numeric_limits<LONGLONG>::max())) return FsStatus::Failed;
        LARGE_INTEGER at{};
        at.QuadPart = static_cast<LONGLONG>(to);
        if (!SetFilePointerEx(handle, at, nullptr, FILE_BEGIN)) return LastError();
        position = to;
        return FsStatus::Ok;
    }

    // Reads `length` bytes at `offset`, in pieces a DWORD can count; `read` says how many came
    // before the end of the file.
    FsStatus ReadAt(uint64_t offset, uint8_t* data, size_t length, size_t& read) {
        read = 0;
        while (read < length) {
            if (const FsStatus moved = MoveTo(offset + read); moved != FsStatus::Ok) return moved;
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(length - read, 1u << 30));
            DWORD done = 0;
            if (!ReadFile(handle, data + read, chunk, &done, nullptr)) {
                position.reset();  // where a failed call leaves the pointer is not promised
                const DWORD error = GetLastError();
                return error == ERROR_HANDLE_EOF ? FsStatus::Ok : FromError(error);
            }
            if (done == 0) break;  // the end of the file
            read += done;
            *position += done;
        }
        return FsStatus::Ok;
    }

    // `written` is what landed before a failure too.
    FsStatus WriteAt(uint64_t offset, const uint8_t* data, size_t length, size_t& written) {
        written = 0;
        while (written < length) {
            if (const FsStatus moved = MoveTo(offset + written); moved != FsStatus::Ok) return moved;
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(length - written, 1u << 30));
            DWORD done = 0;
            const BOOL ok = WriteFile(handle, data + written, chunk, &done, nullptr);
            written += done;
            if (!ok) {
                position.reset();
                return LastError();
            }
            if (done == 0) return FsStatus::DiskFull;
            *position += done;
        }
        return FsStatus::Ok;
    }
};

// The file-level trim request as the system documents it (not in every SDK's headers): a key, the
// number of ranges, then the ranges (byte offset and length within the file).
constexpr DWORD kFsctlFileLevelTrim = CTL_CODE(FILE_DEVICE_FILE_SYSTEM, 130, METHOD_BUFFERED, FILE_WRITE_DATA);
struct TrimRange {
    ULONGLONG offset;
    ULONGLONG length;
};
struct TrimHeader {
    DWORD key;
    DWORD rangeCount;
};

PathInfo InfoFromAttributes(DWORD attributes, DWORD sizeHigh, DWORD sizeLow) {
    PathInfo info;
    info.exists = true;
    info.directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    info.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    info.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    info.special = (attributes & (FILE_ATTRIBUTE_COMPRESSED | FILE_ATTRIBUTE_ENCRYPTED | FILE_ATTRIBUTE_SPARSE_FILE |
                                  FILE_ATTRIBUTE_OFFLINE)) != 0;
    info.sparse = (attributes & FILE_ATTRIBUTE_SPARSE_FILE) != 0;
    info.size = (static_cast<uint64_t>(sizeHigh) << 32) | sizeLow;
    return info;
}

std::wstring W(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::u16string U(const wchar_t* text) { return std::u16string(text, text + wcslen(text)); }

// The form every call gets: a fully qualified path, normalised by hand, behind "\\?\" (or
// "\\?\UNC\"), so that neither MAX_PATH nor the system's own clean-up (trailing dots and spaces,
// device names) changes which file is meant. Anything else is passed as it is.
std::wstring Api(std::u16string_view path) { return W(winpath::ExtendedPath(path, winpath::kEngine)); }

bool SameTextIgnoringCase(std::u16string_view a, std::u16string_view b) {
    const std::wstring x = W(a), y = W(b);
    return CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, x.c_str(), static_cast<int>(x.size()), y.c_str(),
                          static_cast<int>(y.size())) == CSTR_EQUAL;
}

std::u16string FullLongPath(const std::u16string& path) {
    const std::wstring api = Api(path);
    std::vector<wchar_t> longPath(32768);
    const DWORD n = GetLongPathNameW(api.c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
    return n == 0 || n >= longPath.size() ? Normalized(U(api.c_str())) : Normalized(U(longPath.data()));
}

// A recent answer to one question, kept briefly for the process: a job's run of files through one
// folder asks the system once. One entry behind a lock, never destroyed: a thread_local with a
// destructor in this DLL is torn down by the thread library after its emulated TLS block is freed
// already, which freed its strings twice at every worker's end and now and then crashed the worker.
template <typename Key, typename Value>
class RecentAnswer {
public:
    std::optional<Value> Find(const Key& key) {
        const std::lock_guard<std::mutex> hold(lock_);
        if (!kept_ || key_ != key || GetTickCount64() - at_ > kKeepMs) return std::nullopt;
        return value_;
    }
    void Keep(const Key& key, const Value& value) {
        const std::lock_guard<std::mutex> hold(lock_);
        key_ = key;
        value_ = value;
        at_ = GetTickCount64();
        kept_ = true;
    }

private:
    static constexpr ULONGLONG kKeepMs = 2000;
    std::mutex lock_;
    Key key_{};
    Value value_{};
    ULONGLONG at_ = 0;
    bool kept_ = false;
};

// The long form of a file's folder, the same for every file in it and the dearest part of the
// check under Wine. A folder renamed meanwhile only makes the check fail safe (the names differ and
// the identities are compared).
std::u16string LongFolderOf(const std::u16string& folder) {
    static auto* const recent = new RecentAnswer<std::u16string, std::u16string>();
    if (std::optional<std::u16string> kept = recent->Find(folder)) return *kept;
    std::u16string longForm = FullLongPath(folder);
    if (!longForm.empty() && longForm.back() != u'\\') longForm += u'\\';
    recent->Keep(folder, longForm);
    return longForm;
}

// The path a file name stands for, in long form: the folder's long form and the name, as
// GetLongPathNameW would give them, whenever the name is already the file's long name (the handle
// reached a file of that name). Otherwise (a short 8.3 name, or another name altogether) the
// whole path is asked for as before.
std::u16string NamedLongPath(const std::u16string& path, std::u16string_view reachedName) {
    const std::u16string name = LastComponent(path);
    const std::u16string folder = ParentWithSeparator(path);
    if (name.empty() || folder.empty() || !SameTextIgnoringCase(name, reachedName) || !IsFullyQualified(path)) {
        return FullLongPath(path);
    }
    return LongFolderOf(folder) + name;
}

// True when a handle opened by `named` reports the final name `reached` for it. Wine reports a name that
// ends in dots or blanks without them ("report." as "report"); the handle was opened by the exact name
// behind "\\?\", which the system takes as it is, so that shorter form is still the name itself.
bool SameFinalName(std::u16string_view reached, std::u16string_view named) {
    if (SameTextIgnoringCase(reached, named)) return true;
    const std::size_t kept = named.find_last_not_of(u". ");
    return kept != std::u16string_view::npos && kept + 1 < named.size() && !reached.empty() &&
           SameTextIgnoringCase(reached, named.substr(0, kept + 1));
}

// Volume serial and file index of a folder; false when it cannot be opened.
bool FolderIdentity(const std::u16string& folder, BY_HANDLE_FILE_INFORMATION& identity) {
    UniqueHandle handle(CreateFileW(Api(folder).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return handle.Valid() && GetFileInformationByHandle(handle.Get(), &identity);
}

// True when two folder paths of different text name one folder (a second drive letter, a share or
// a link on the way): asked of the folders' identities, which under Wine costs a round to the
// mount manager per folder. The answer for the pair last asked is kept briefly, so
// that a job's run of files through one folder asks once: the texts stand for the same objects
// while the drive letters and the folders on the way stay as they are, and a folder renamed or
// replaced meanwhile changes the text the handle reports, which asks again.
bool SameFolder(const std::u16string& reachedFolder, const std::u16string& namedFolder) {
    using Pair = std::pair<std::u16string, std::u16string>;
    static auto* const recent = new RecentAnswer<Pair, bool>();
    const Pair pair{reachedFolder, namedFolder};
    if (std::optional<bool> kept = recent->Find(pair)) return *kept;
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    if (!FolderIdentity(reachedFolder, a) || !FolderIdentity(namedFolder, b)) return false;
    const bool same = a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
                      a.nFileIndexLow == b.nFileIndexLow;
    recent->Keep(pair, same);
    return same;
}

class Win32File final : public WipeFile {
public:
    Win32File(UniqueHandle handle, std::u16string path, bool keepTimes, bool mayDelete = false)
        : handle_(std::move(handle)), path_(std::move(path)), mayDelete_(mayDelete) {
        keepTimes_ = keepTimes && GetFileTime(handle_.Get(), &created_, &accessed_, &written_);
    }
    ~Win32File() override {
        if (keepTimes_) SetFileTime(handle_.Get(), &created_, &accessed_, &written_);
    }

    bool ReachesElsewhere() override {
        FILE_ATTRIBUTE_TAG_INFO tag{};
        if (GetFileInformationByHandleEx(handle_.Get(), FileAttributeTagInfo, &tag, sizeof tag) &&
            (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            return true;
        }
        std::vector<wchar_t> final(32768);
        const DWORD n = GetFinalPathNameByHandleW(handle_.Get(), final.data(), static_cast<DWORD>(final.size()),
                                                  FILE_NAME_NORMALIZED);
        if (n == 0 || n >= final.size()) return false;
        const std::u16string reached = Normalized(U(final.data()));
        const std::u16string named = NamedLongPath(path_, LastComponent(reached));
        if (!SameFinalName(LastComponent(reached), LastComponent(named))) return true;
        const std::u16string reachedFolder = ParentWithSeparator(reached);
        const std::u16string namedFolder = ParentWithSeparator(named);
        // One text opens one folder: its identity could only be compared with itself.
        if (SameTextIgnoringCase(reachedFolder, namedFolder)) return false;
        // Folders that cannot be asked are not known to be the same.
        return !SameFolder(reachedFolder, namedFolder);
    }

    FsStatus Size(uint64_t& size) override {
        LARGE_INTEGER value{};
        if (!GetFileSizeEx(handle_.Get(), &value)) return LastError();
        size = static_cast<uint64_t>(value.QuadPart);
        return FsStatus::Ok;
    }

    FsStatus Write(uint64_t offset, const uint8_t* data, size_t length, size_t& written) override {
        return PositionedHandle{handle_.Get(), position_}.WriteAt(offset, data, length, written);
    }

    FsStatus Flush() override { return FlushFileBuffers(handle_.Get()) ? FsStatus::Ok : LastError(); }

    FsStatus Read(uint64_t offset, uint8_t* data, size_t length, size_t& read) override {
        return PositionedHandle{handle_.Get(), position_}.ReadAt(offset, data, length, read);
    }

    // Through a second handle reopened from this one (the same file, whatever its name does meanwhile)
    // without the system's cache. Under Wine the flag is accepted and has no effect: the host's page
    // cache answers, which is still the file system's view, not this process's buffers.
    FsStatus ReadUncached(uint64_t offset, uint8_t* data, size_t length, size_t& read) override {
        read = 0;
        HANDLE uncached = INVALID_HANDLE_VALUE;
        {
            // The read-ahead thread and the comparison may both come first.
            const std::lock_guard<std::mutex> hold(uncachedOpen_);
            if (!uncached_.Valid()) {
                uncached_ = UniqueHandle(ReOpenFile(handle_.Get(), GENERIC_READ,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                    FILE_FLAG_NO_BUFFERING));
                if (!uncached_.Valid()) return LastError();
            }
            uncached = uncached_.Get();
        }
        // At offsets, never through a file pointer: the read-back reads ahead on a second thread while
        // the comparison reads too, and both use this handle. The reopened handle is a file object of its
        // own, so its reads leave the writing handle's pointer where it was (and the tracked position is
        // the writing thread's alone).
        return ReadAtOffset(uncached, offset, data, length, read);
    }

    FsStatus Trim(const std::vector<ByteRange>& ranges) override {
        if (ranges.empty()) return FsStatus::Ok;
        // The header, then the ranges, 8-byte aligned as the request's own layout has them.
        std::vector<ULONGLONG> request(1 + 2 * ranges.size());
        auto* header = reinterpret_cast<TrimHeader*>(request.data());
        header->key = 0;
        header->rangeCount = static_cast<DWORD>(ranges.size());
        auto* out = reinterpret_cast<TrimRange*>(request.data() + 1);
        for (size_t i = 0; i < ranges.size(); ++i) out[i] = {ranges[i].offset, ranges[i].length};
        DWORD processed = 0, bytes = 0;
        return DeviceIoControl(handle_.Get(), kFsctlFileLevelTrim, request.data(),
                               static_cast<DWORD>(request.size() * sizeof request[0]), &processed, sizeof processed,
                               &bytes, nullptr)
                   ? FsStatus::Ok
                   : LastError();
    }

    FsStatus Allocation(uint64_t& bytes) override {
        FILE_STANDARD_INFO standard{};
        if (!GetFileInformationByHandleEx(handle_.Get(), FileStandardInfo, &standard, sizeof standard)) {
            return LastError();
        }
        bytes = static_cast<uint64_t>(standard.AllocationSize.QuadPart);
        // A compressed file's storage is its compressed size. Asked only of one: the question costs
        // several times the attributes (Wine has no compression and fails it).
        FILE_BASIC_INFO basic{};
        FILE_COMPRESSION_INFO compression{};
        if (GetFileInformationByHandleEx(handle_.Get(), FileBasicInfo, &basic, sizeof basic) &&
            (basic.FileAttributes & FILE_ATTRIBUTE_COMPRESSED) &&
            GetFileInformationByHandleEx(handle_.Get(), FileCompressionInfo, &compression, sizeof compression) &&
            compression.CompressionFormat != COMPRESSION_FORMAT_NONE && compression.CompressedFileSize.QuadPart >= 0) {
            bytes = std::min(bytes, static_cast<uint64_t>(compression.CompressedFileSize.QuadPart));
        }
        return FsStatus::Ok;
    }

    FsStatus AllocatedRanges(uint64_t size, std::vector<ByteRange>& ranges) override {
        ranges.clear();
        FILE_ALLOCATED_RANGE_BUFFER query{};
        query.Length.QuadPart = static_cast<LONGLONG>(size);
        std::vector<FILE_ALLOCATED_RANGE_BUFFER> found(64);
        for (;;) {
            DWORD bytes = 0;
            const BOOL ok =
                DeviceIoControl(handle_.Get(), FSCTL_QUERY_ALLOCATED_RANGES, &query, sizeof query, found.data(),
                                static_cast<DWORD>(found.size() * sizeof found[0]), &bytes, nullptr);
            const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
            if (!ok && error != ERROR_MORE_DATA) return FromError(error);
            const size_t count = bytes / sizeof found[0];
            for (size_t i = 0; i < count; ++i) {
                ranges.push_back({static_cast<uint64_t>(found[i].FileOffset.QuadPart),
                                  static_cast<uint64_t>(found[i].Length.QuadPart)});
            }
            if (ok) return FsStatus::Ok;
            if (count == 0) return FsStatus::Failed;
            // More than fitted: ask again from the end of the last one.
            const ByteRange& last = ranges.back();
            query.FileOffset.QuadPart = static_cast<LONGLONG>(last.offset + last.length);
            query.Length.QuadPart =
                static_cast<LONGLONG>(size > last.offset + last.length ? size - (last.offset + last.length) : 0);
            if (query.Length.QuadPart == 0) return FsStatus::Ok;
        }
    }

    FsStatus Release(const ByteRange& range) override {
        FILE_ZERO_DATA_INFORMATION zero{};
        zero.FileOffset.QuadPart = static_cast<LONGLONG>(range.offset);
        zero.BeyondFinalZero.QuadPart = static_cast<LONGLONG>(range.offset + range.length);
        DWORD bytes = 0;
        return DeviceIoControl(handle_.Get(), FSCTL_SET_ZERO_DATA, &zero, sizeof zero, nullptr, 0, &bytes, nullptr)
                   ? FsStatus::Ok
                   : LastError();
    }

    FsStatus SetLength(uint64_t length) override {
        LARGE_INTEGER position{};
        position.QuadPart = static_cast<LONGLONG>(length);
        position_.reset();
        if (!SetFilePointerEx(handle_.Get(), position, nullptr, FILE_BEGIN) || !SetEndOfFile(handle_.Get())) {
            return LastError();
        }
        position_ = length;
        return FsStatus::Ok;
    }

    FsStatus ListStreams(std::vector<std::u16string>& names) override {
        names.clear();
        std::vector<uint64_t> buffer(512);  // 4 KiB, aligned as the records need; grown when too small
        for (;;) {
            const DWORD bytes = static_cast<DWORD>(buffer.size() * sizeof buffer[0]);
            if (GetFileInformationByHandleEx(handle_.Get(), FileStreamInfo, buffer.data(), bytes)) break;
            // Not answered through the handle (Wine, some file systems): the caller asks by name.
            if (GetLastError() != ERROR_MORE_DATA || buffer.size() >= (1u << 20)) return FsStatus::Failed;
            buffer.resize(buffer.size() * 4);
        }
        const auto* base = reinterpret_cast<const uint8_t*>(buffer.data());
        for (size_t at = 0;;) {
            const auto* record = reinterpret_cast<const FILE_STREAM_INFO*>(base + at);
            const std::u16string name(reinterpret_cast<const char16_t*>(record->StreamName),
                                      record->StreamNameLength / sizeof(wchar_t));
            if (!name.empty() && !SameTextIgnoringCase(name, u"::$DATA")) names.push_back(name);
            if (record->NextEntryOffset == 0) return FsStatus::Ok;
            at += record->NextEntryOffset;
        }
    }

    FsStatus Links(uint32_t& count) override {
        FILE_STANDARD_INFO standard{};
        count = 0;
        if (!GetFileInformationByHandleEx(handle_.Get(), FileStandardInfo, &standard, sizeof standard)) {
            return LastError();
        }
        count = standard.NumberOfLinks;
        return count > 0 ? FsStatus::Ok : FsStatus::Failed;
    }

    FsStatus TakeEntry(std::unique_ptr<WipeEntry>& entry) override;

private:
    UniqueHandle handle_;
    UniqueHandle uncached_;  // for ReadUncached, opened on its first use
    std::mutex uncachedOpen_;
    // Where the handle's file pointer stands, when known (see PositionedHandle).
    std::optional<uint64_t> position_;
    std::u16string path_;
    bool mayDelete_ = false;  // opened with the right to rename and delete
    bool keepTimes_ = false;
    FILETIME created_{}, accessed_{}, written_{};
};

FsStatus Open(const std::u16string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags, bool keepTimes,
              std::unique_ptr<WipeFile>& file) {
    UniqueHandle handle(
        CreateFileW(Api(path).c_str(), access | FILE_READ_ATTRIBUTES, share, nullptr, disposition, flags, nullptr));
    if (!handle.Valid()) return LastError();
    file = std::make_unique<Win32File>(std::move(handle), path, keepTimes, (access & DELETE) != 0);
    return FsStatus::Ok;
}

// The system's own name of a path in the "\\?\" form ("\??\..."), empty for any other form.
std::wstring NtName(std::u16string_view path) {
    const std::wstring api = Api(path);
    if (api.compare(0, 4, L"\\\\?\\") != 0) return {};
    return L"\\??\\" + api.substr(4);
}

// A file's entry held through one handle that may rename and delete it: each rename is one request,
// without the open and close by name that MoveFileExW adds around it.
class Win32Entry final : public WipeEntry {
public:
    Win32Entry(UniqueHandle handle, std::u16string path) : handle_(std::move(handle)), path_(std::move(path)) {}

    FsStatus Rename(const std::u16string& to) override {
        const std::wstring target = NtName(to);
        if (target.empty()) {
            // A path the system would still have to resolve: by name, through the same rules as before.
            if (!MoveFileExW(Api(path_).c_str(), Api(to).c_str(), 0)) return LastError();
            path_ = to;
            return FsStatus::Ok;
        }
        const size_t bytes = target.size() * sizeof(wchar_t);
        std::vector<uint64_t> buffer((offsetof(FILE_RENAME_INFO, FileName) + bytes + sizeof(wchar_t)) / 8 + 1);
        auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
        info->ReplaceIfExists = FALSE;  // never over another file
        info->RootDirectory = nullptr;
        info->FileNameLength = static_cast<DWORD>(bytes);
        std::memcpy(info->FileName, target.c_str(), bytes + sizeof(wchar_t));
        IO_STATUS_BLOCK io{};
        const NTSTATUS status =
            NtSetInformationFile(handle_.Get(), &io, info, static_cast<ULONG>(buffer.size() * 8),
                                 static_cast<FILE_INFORMATION_CLASS>(10 /* FileRenameInformation */));
        if (status < 0) return FromError(RtlNtStatusToDosError(status));
        path_ = to;
        return FsStatus::Ok;
    }

    FsStatus Remove() override {
        FILE_DISPOSITION_INFO dispose{};
        dispose.DeleteFile = TRUE;
        if (!SetFileInformationByHandle(handle_.Get(), FileDispositionInfo, &dispose, sizeof dispose)) {
            return LastError();
        }
        handle_ = UniqueHandle();  // the entry goes with the last handle
        return FsStatus::Ok;
    }

private:
    UniqueHandle handle_;
    std::u16string path_;
};

FsStatus Win32File::TakeEntry(std::unique_ptr<WipeEntry>& entry) {
    if (!mayDelete_ || !handle_.Valid()) return FsStatus::Failed;
    uncached_ = UniqueHandle();
    keepTimes_ = false;
    entry = std::make_unique<Win32Entry>(std::move(handle_), path_);
    return FsStatus::Ok;
}

class Win32WipeFs final : public WipeFs {
public:
    FsStatus Inspect(const std::u16string& path, PathInfo& info) override {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        info = PathInfo{};
        if (GetFileAttributesExW(Api(path).c_str(), GetFileExInfoStandard, &data)) {
            info = InfoFromAttributes(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow);
            return FsStatus::Ok;
        }
        const FsStatus status = LastError();
        return status == FsStatus::NotFound ? FsStatus::Ok : status;
    }

    FsStatus SetNormalAttributes(const std::u16string& path) override {
        const std::wstring api = Api(path);
        const DWORD attributes = GetFileAttributesW(api.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
        DWORD cleared = attributes & ~(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
        if (cleared == attributes) return FsStatus::Ok;
        if (cleared == 0) cleared = FILE_ATTRIBUTE_NORMAL;
        // Where the system resolves a file link on open (Wine shows it with its target's attributes), setting them
        // by name would change the target, which lies outside what was named: left to the link handling.
        UniqueHandle handle(CreateFileW(api.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (handle.Valid() && Win32File(std::move(handle), path, false).ReachesElsewhere()) return FsStatus::Failed;
        return SetFileAttributesW(api.c_str(), cleared) ? FsStatus::Ok : LastError();
    }

    FsStatus OpenForWipe(const std::u16string& path, std::unique_ptr<WipeFile>& file) override {
        // Read access lets the system list the file's allocated ranges (the request needs it) and
        // lets us find its data ourselves where it does not; a file we may only write is written whole.
        // The right to delete lets the same handle rename and remove the file at the end; where it is
        // refused (or someone holds the file without sharing its deletion) the file is still
        // overwritten, and its entry is opened by name for the end.
        FsStatus status = Open(path, GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT, false, file);
        if (status != FsStatus::AccessDenied && status != FsStatus::Locked) return status;
        status = Open(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                      false, file);
        if (status != FsStatus::AccessDenied && status != FsStatus::Locked) return status;
        return Open(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, false, file);
    }

    FsStatus OpenForTip(const std::u16string& path, std::unique_ptr<WipeFile>& file) override {
        // Nobody else may have it open, mapped included: a file in use might not take its length back.
        return Open(path, GENERIC_WRITE, 0, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, true, file);
    }

    FsStatus CreateTemp(const std::u16string& path, std::unique_ptr<WipeFile>& file) override {
        // Shared for reading only so that the read-back of a verified pass can reopen it; nobody
        // else may write it or remove it meanwhile.
        return Open(path, GENERIC_WRITE, FILE_SHARE_READ, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_SEQUENTIAL_SCAN,
                    false, file);
    }

    uint32_t ClusterSize(const std::u16string& path) override {
        std::vector<wchar_t> root(32768);
        if (!GetVolumePathNameW(Api(path).c_str(), root.data(), static_cast<DWORD>(root.size()))) return 0;
        DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
        if (!GetDiskFreeSpaceW(root.data(), &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) return 0;
        return sectorsPerCluster * bytesPerSector;
    }

    FsStatus ListStreams(const std::u16string& path, std::vector<std::u16string>& names) override {
        names.clear();
        WIN32_FIND_STREAM_DATA data{};
        FindHandle find(FindFirstStreamW(Api(path).c_str(), FindStreamInfoStandard, &data, 0));
        if (!find.Valid()) {
            const DWORD error = GetLastError();
            // No streams, or a file system that has none (FAT).
            if (error == ERROR_HANDLE_EOF || error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
                error == ERROR_INVALID_PARAMETER) {
                return FsStatus::Ok;
            }
            return FromError(error);
        }
        do {
            const std::u16string name = U(data.cStreamName);
            if (!SameTextIgnoringCase(name, u"::$DATA")) names.push_back(name);
        } while (FindNextStreamW(find.Get(), &data));
        return GetLastError() == ERROR_HANDLE_EOF ? FsStatus::Ok : LastError();
    }

    FsStatus Rename(const std::u16string& from, const std::u16string& to) override {
        return MoveFileExW(Api(from).c_str(), Api(to).c_str(), 0) ? FsStatus::Ok : LastError();
    }

    FsStatus RemoveFile(const std::u16string& path) override {
        return DeleteFileW(Api(path).c_str()) ? FsStatus::Ok : LastError();
    }

    FsStatus OpenEntry(const std::u16string& path, std::unique_ptr<WipeEntry>& entry) override {
        // The entry itself, never a link's target; shared as DeleteFileW and MoveFileExW share.
        UniqueHandle handle(CreateFileW(Api(path).c_str(), DELETE | SYNCHRONIZE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!handle.Valid()) return LastError();
        entry = std::make_unique<Win32Entry>(std::move(handle), path);
        return FsStatus::Ok;
    }

    FsStatus RemoveLink(const std::u16string& path, bool) override {
        // Deleted through a handle that is known to be the link itself: where the system resolves the
        // link on open (Wine), a delete by name would remove the target instead, so the link stays.
        UniqueHandle link(CreateFileW(Api(path).c_str(), DELETE | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!link.Valid()) return LastError();
        FILE_ATTRIBUTE_TAG_INFO tag{};
        if (!GetFileInformationByHandleEx(link.Get(), FileAttributeTagInfo, &tag, sizeof tag) ||
            !(tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            return FsStatus::AccessDenied;
        }
        FILE_DISPOSITION_INFO dispose{};
        dispose.DeleteFile = TRUE;
        return SetFileInformationByHandle(link.Get(), FileDispositionInfo, &dispose, sizeof dispose) ? FsStatus::Ok
                                                                                                     : LastError();
    }

    FsStatus FlushFolder(const std::u16string& path) override {
        UniqueHandle folder(CreateFileW(Api(WithoutTrailingSeparators(path)).c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!folder.Valid()) return LastError();
        return FlushFileBuffers(folder.Get()) ? FsStatus::Ok : LastError();
    }

    FsStatus CreateFolder(const std::u16string& path, bool hidden) override {
        if (!CreateDirectoryW(Api(path).c_str(), nullptr)) {
            const FsStatus status = LastError();
            PathInfo info;
            if (status != FsStatus::Exists || Inspect(path, info) != FsStatus::Ok || !info.directory || info.link) {
                return status == FsStatus::Exists ? FsStatus::Failed : status;
            }
        }
        if (hidden) SetFileAttributesW(Api(path).c_str(), FILE_ATTRIBUTE_HIDDEN);
        return FsStatus::Ok;
    }

    FsStatus RemoveFolder(const std::u16string& path) override {
        return RemoveDirectoryW(Api(path).c_str()) ? FsStatus::Ok : LastError();
    }

    FsStatus ListFolder(const std::u16string& path, std::vector<FolderEntry>& entries) override {
        entries.clear();
        // The wide listing: the ANSI one turns a name it cannot spell into look-alikes, U+FF3C into a
        // real separator among them.
        WIN32_FIND_DATAW data{};
        FindHandle find(FindFirstFileW(Api(JoinPath(path, u"*")).c_str(), &data));
        if (!find.Valid()) {
            const FsStatus status = LastError();
            return status == FsStatus::NotFound ? FsStatus::Ok : status;
        }
        do {
            const std::u16string name = U(data.cFileName);
            if (name == u"." || name == u"..") continue;
            entries.push_back({name, InfoFromAttributes(data.dwFileAttributes, data.nFileSizeHigh, data.nFileSizeLow)});
        } while (FindNextFileW(find.Get(), &data));
        return FsStatus::Ok;
    }

    bool OnFlashDrive(const std::u16string& path) override {
        const wchar_t letter = drive_media::LetterOf(W(IsFullyQualified(path) ? Normalized(path) : path));
        if (letter == 0) return false;
        std::lock_guard lock(flashMutex_);
        const auto known = flash_.find(letter);
        if (known != flash_.end()) return known->second;
        const std::optional<drive_media::Answer> answer = drive_media::Query(letter);
        return flash_[letter] = answer && answer->Flash();
    }

    FsStatus FreeSpace(const std::u16string& path, uint64_t& freeBytes) override {
        ULARGE_INTEGER available{}, total{}, totalFree{};
        // No folder: the current one's volume, where a relative name lies. A folder too long for the
        // plain form is asked for in the long one.
        const std::wstring plain = W(path);
        if (!GetDiskFreeSpaceExW(plain.empty() ? nullptr : plain.c_str(), &available, &total, &totalFree) &&
            (!IsFullyQualified(path) || !GetDiskFreeSpaceExW(Api(path).c_str(), &available, &total, &totalFree))) {
            return LastError();
        }
        freeBytes = available.QuadPart;
        return FsStatus::Ok;
    }

private:
    // Asked once per drive letter for the life of the engine: the medium under a letter does not change
    // while it runs (a letter given to another drive meanwhile is rare, and costs only the trim).
    std::mutex flashMutex_;
    std::map<wchar_t, bool> flash_;
};

}  // namespace

WipeFs& SystemWipeFs() {
    static Win32WipeFs fs;
    return fs;
}

}  // namespace wipe
