// The file-system operations the engine needs, behind one interface: Win32 in the product, a fake in tests.
// Paths are UTF-16, exactly as the wide API takes them: every name a user can create passes unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wipe {

enum class FsStatus {
    Ok,
    NotFound,
    AccessDenied,
    Locked,  // in use by someone else: a sharing or lock violation
    DiskFull,
    Exists,
    NotEmpty,
    Failed,
};

struct PathInfo {
    bool exists = false;
    bool directory = false;
    bool link = false;  // symbolic link, junction or another reparse point
    bool readOnly = false;
    bool special = false;  // compressed, encrypted, sparse or offline: its bytes do not lie where we write
    bool sparse = false;   // only some ranges have storage; the rest reads as zeros
    uint64_t size = 0;
};

// A run of bytes of a file.
struct ByteRange {
    uint64_t offset = 0;
    uint64_t length = 0;
    bool operator==(const ByteRange& other) const { return offset == other.offset && length == other.length; }
};

struct FolderEntry {
    std::u16string name;
    PathInfo info;
};

class WipeEntry;

// An open file; closed when destroyed.
class WipeFile {
public:
    virtual ~WipeFile() = default;

    // True when the open handle reaches another file than the path names, a link that the
    // attributes did not show (Wine reports a symbolic link to a file as a plain file).
    [[nodiscard]] virtual bool ReachesElsewhere() = 0;
    [[nodiscard]] virtual FsStatus Size(uint64_t& size) = 0;
    // `written` is what landed before a failure too (a full disk mid-way).
    [[nodiscard]] virtual FsStatus Write(uint64_t offset, const uint8_t* data, size_t length, size_t& written) = 0;
    // Pushes the data to the device, so that the passes are not merged in the cache.
    [[nodiscard]] virtual FsStatus Flush() = 0;
    [[nodiscard]] virtual FsStatus SetLength(uint64_t length) = 0;
    // Reads through the handle; fails when it was opened without read access (a file that lets us
    // write but not read it).
    [[nodiscard]] virtual FsStatus Read(uint64_t offset, uint8_t* data, size_t length, size_t& read) = 0;
    // Reads what the device holds, past the system's cache, through a second handle on the same file;
    // `offset`, `length` and `data` are multiples of 4096 (what unbuffered reads need on any sector
    // size). Reads ending at the end of the file come back short. By default a plain Read.
    [[nodiscard]] virtual FsStatus ReadUncached(uint64_t offset, uint8_t* data, size_t length, size_t& read) {
        return Read(offset, data, length, read);
    }
    // The storage the file takes on the drive now, in bytes (less than its length for a file with
    // holes or a compressed one); fails where the system cannot tell.
    [[nodiscard]] virtual FsStatus Allocation(uint64_t& bytes) = 0;
    // The ranges of the first `size` bytes that have storage, in order, as the system lists them: all
    // of a plain file, the allocated ones of a sparse file. Fails where the system cannot list them
    // (Wine, which keeps the holes of its host files all the same).
    [[nodiscard]] virtual FsStatus AllocatedRanges(uint64_t size, std::vector<ByteRange>& ranges) = 0;
    // Gives the storage of a range of a sparse file back (it reads as zeros again); fails for any
    // other file.
    [[nodiscard]] virtual FsStatus Release(const ByteRange& range) = 0;
    // Asks the file system to tell the device that these ranges of the file hold nothing worth keeping
    // (TRIM), so that a flash drive discards its copies of them. Fails where that is not supported
    // (Wine, older systems, file systems without it); nothing depends on it.
    [[nodiscard]] virtual FsStatus Trim(const std::vector<ByteRange>& ranges) {
        (void)ranges;
        return FsStatus::Failed;
    }
    // The names of the file's alternate data streams, asked through this handle. Any failure means
    // "not answered here": the caller then asks by name, so no stream goes unlisted.
    [[nodiscard]] virtual FsStatus ListStreams(std::vector<std::u16string>& names) {
        names.clear();
        return FsStatus::Failed;
    }
    // How many names the file has (hard links); fails where the system cannot tell.
    [[nodiscard]] virtual FsStatus Links(uint32_t& count) {
        count = 0;
        return FsStatus::Failed;
    }
    // Hands this handle over as the file's entry for the renames and the removal that end its
    // shredding, so that the entry is not looked up by name again; fails (and keeps the file as it
    // is) where the handle may not rename or delete: the caller then opens the entry by name. Nothing
    // else may be done with the file after it succeeds.
    [[nodiscard]] virtual FsStatus TakeEntry(std::unique_ptr<WipeEntry>& entry) {
        (void)entry;
        return FsStatus::Failed;
    }
};

// A file's directory entry held open for the renames and the removal that end its shredding, so
// that it is not looked up by name for each of them.
class WipeEntry {
public:
    virtual ~WipeEntry() = default;
    // Fails with Exists, never replacing another file.
    [[nodiscard]] virtual FsStatus Rename(const std::u16string& to) = 0;
    // The entry goes, at the latest when this is destroyed; nothing may be done with it after.
    [[nodiscard]] virtual FsStatus Remove() = 0;
};

class WipeFs {
public:
    virtual ~WipeFs() = default;

    [[nodiscard]] virtual FsStatus Inspect(const std::u16string& path, PathInfo& info) = 0;
    // Clears read-only, hidden and system so the file can be opened and deleted.
    [[nodiscard]] virtual FsStatus SetNormalAttributes(const std::u16string& path) = 0;

    // An existing file (or stream) for exclusive writing; others may still read it.
    [[nodiscard]] virtual FsStatus OpenForWipe(const std::u16string& path, std::unique_ptr<WipeFile>& file) = 0;
    // An existing file of the drive for its cluster tip, only if nobody else has it open; its times
    // are restored when it is closed.
    [[nodiscard]] virtual FsStatus OpenForTip(const std::u16string& path, std::unique_ptr<WipeFile>& file) = 0;
    // A new hidden temp file; fails with Exists if the name is taken.
    [[nodiscard]] virtual FsStatus CreateTemp(const std::u16string& path, std::unique_ptr<WipeFile>& file) = 0;

    // Bytes per cluster of the volume holding `path`; 0 when unknown.
    [[nodiscard]] virtual uint32_t ClusterSize(const std::u16string& path) = 0;
    // Names of the alternate data streams of a file (such as ":secret:$DATA"), the unnamed one left out.
    [[nodiscard]] virtual FsStatus ListStreams(const std::u16string& path, std::vector<std::u16string>& names) = 0;

    // Fails with Exists, never replacing another file.
    [[nodiscard]] virtual FsStatus Rename(const std::u16string& from, const std::u16string& to) = 0;
    [[nodiscard]] virtual FsStatus RemoveFile(const std::u16string& path) = 0;
    // Holds a file's entry for its last renames and its removal; by default they go by name
    // (Rename and RemoveFile above).
    [[nodiscard]] virtual FsStatus OpenEntry(const std::u16string& path, std::unique_ptr<WipeEntry>& entry);
    // Removes the link itself, never its target; refuses (and leaves the link) where the system
    // offers no way to reach the link itself.
    [[nodiscard]] virtual FsStatus RemoveLink(const std::u16string& path, bool directory) = 0;

    // Pushes a folder's entries to the device: a scrubbed name must reach the disk before the
    // folder's blocks can be freed with the old names still in the on-disk copy.
    [[nodiscard]] virtual FsStatus FlushFolder(const std::u16string& path) = 0;
    [[nodiscard]] virtual FsStatus CreateFolder(const std::u16string& path, bool hidden) = 0;
    [[nodiscard]] virtual FsStatus RemoveFolder(const std::u16string& path) = 0;
    // The entries of a folder without "." and "..".
    [[nodiscard]] virtual FsStatus ListFolder(const std::u16string& path, std::vector<FolderEntry>& entries) = 0;

    // True when the drive holding `path` is flash (no seek penalty, or it takes TRIM), asked of the
    // device once per drive; false where the device does not answer.
    [[nodiscard]] virtual bool OnFlashDrive(const std::u16string& path) {
        (void)path;
        return false;
    }

    // What the caller may still write on the volume holding `path` (a drive root or any folder on it).
    [[nodiscard]] virtual FsStatus FreeSpace(const std::u16string& path, uint64_t& freeBytes) = 0;
};

// The status of a failed call by its Win32 error code. Here rather than in the Win32 file system, so
// that the mapping the job's reasons rest on is tested natively.
[[nodiscard]] FsStatus StatusOfError(uint32_t win32Error);

// The machine's own file system, which the exported entry points work on (Win32 in the product).
[[nodiscard]] WipeFs& SystemWipeFs();

}  // namespace wipe
