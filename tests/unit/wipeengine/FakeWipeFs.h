// An in-memory file system for the engine's native tests: files, streams, folders, links, locks and a capacity, with a
// log of what was done.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "wipeengine/WipeFs.h"

namespace wipe::testing {

struct FakeNode {
    bool directory = false;
    bool link = false;
    bool readOnly = false;
    bool hidden = false;
    bool locked = false;            // opening it for writing fails as a sharing violation
    bool reachesElsewhere = false;  // a link the attributes do not show
    std::vector<uint8_t> data;
    // A sparse file takes storage only for its allocated ranges (whole clusters, in order); a write
    // into a hole allocates the clusters it touches, and Release gives storage back.
    bool sparse = false;
    // The same storage with holes, in a file not flagged sparse (every host file under Wine): its
    // storage cannot be given back but by truncating.
    bool holes = false;
    bool rangesUnknown = false;                           // the allocated-ranges query fails (Wine)
    bool allocationUnknown = false;                       // the allocation query fails
    bool unreadable = false;                              // opened without read access
    ByteRange badSpot;                                    // a write reaching into it fails there
    FsStatus badSpotFails = FsStatus::Failed;             // ... with this status
    FsStatus openFails = FsStatus::Ok;                    // opening it fails with this status
    bool linkStays = false;                               // removing it as a link is refused
    std::set<uint64_t> clusters;                          // indices of the allocated clusters
    std::map<std::string, std::vector<uint8_t>> streams;  // ":name:$DATA" -> bytes
    // Other names. A link with a target leads there (an absolute path): paths through it reach the
    // target, and an open of the link itself does only where the system ignores the request to open
    // the link (reachesElsewhere, as Wine does for host links). Nodes sharing a fileId other than 0
    // are names of one file (hard links): bytes, streams and attributes written under one show under all.
    std::string target;
    int fileId = 0;
};

std::string N(const std::u16string& path);

class FakeWipeFs final : public WipeFs {
public:
    // Paths are compared as given; tests use one spelling.
    std::map<std::string, FakeNode> nodes;
    uint64_t capacity = UINT64_MAX;
    uint32_t cluster = 4096;
    size_t maxNodes = SIZE_MAX;  // creating more fails as the disk being full
    bool failCreateTemp = false;
    // Listings give U+FF3C and U+FF0F back as '\' and '/', as the ANSI calls' best-fit mapping does:
    // the engine must not act on such a name all the same.
    bool listingMapsLookAlikes = false;
    std::vector<std::string> log;
    // Called before every write lands and before every read (path, offset, length).
    std::function<void(const std::string&, uint64_t, size_t)> onWrite;
    std::function<void(const std::string&, uint64_t, size_t)> onRead;
    // Faults of the medium, by path (a stream as "C:\f.txt:s:$DATA") and file offset: a write that
    // covers `offset` lands with that byte flipped, though it reports success; a read that covers it
    // fails. What the writer cannot see, a read-back must.
    struct Fault {
        std::string path;
        uint64_t offset = 0;
    };
    std::vector<Fault> landsWrong;
    std::vector<Fault> readFails;
    // A flash drive (OnFlashDrive answers true); whether its files take a trim (else it fails, as under
    // Wine). A trim is logged as "trim <path> <offset> <length>" per range.
    bool flashDrive = false;
    bool trimSupported = true;
    // Reads past the cache (ReadUncached), as "path offset length"; such a read must be aligned as on Windows.
    std::vector<std::string> uncachedReads;
    // The bytes of a file (or stream) at each flush, in order.
    std::vector<std::pair<std::string, std::vector<uint8_t>>> flushed;
    // Flushes of these files fail (the device refused what was written).
    std::set<std::string> flushFails;

    void AddFile(const std::string& path, std::vector<uint8_t> data);
    void AddFolder(const std::string& path);
    // A sparse file of `size` bytes whose `ranges` (whole clusters) hold `fill`, the rest holes.
    void AddSparseFile(const std::string& path, uint64_t size, const std::vector<ByteRange>& ranges, uint8_t fill);
    // The same in a file not flagged sparse whose ranges the system cannot list, as Wine shows a host
    // file with holes.
    void AddHoleyFile(const std::string& path, uint64_t size, const std::vector<ByteRange>& ranges, uint8_t fill);
    // A link at `path` to `target` (a folder or a file); the link is a folder entry when `directory`.
    void AddLink(const std::string& path, const std::string& target, bool directory);
    // A second name for an existing file.
    void AddHardLink(const std::string& path, const std::string& existing);
    // A drive letter ("D:") for a folder of another drive, as SUBST makes one.
    void AddDriveAlias(const std::string& drive, const std::string& folder);
    // The path the system reaches: drive aliases and links on the way followed, the last name too
    // when `followLast`.
    [[nodiscard]] std::string Resolve(const std::string& path, bool followLast);
    [[nodiscard]] bool Exists(const std::string& path) const;
    [[nodiscard]] uint64_t Used() const;  // in whole clusters
    [[nodiscard]] uint64_t RoundUp(uint64_t size) const;
    [[nodiscard]] size_t CountLog(const std::string& prefix) const;
    std::vector<uint8_t>* Data(const std::string& path);

    FsStatus Inspect(const std::u16string& path, PathInfo& info) override;
    FsStatus SetNormalAttributes(const std::u16string& path) override;
    FsStatus OpenForWipe(const std::u16string& path, std::unique_ptr<WipeFile>& file) override;
    FsStatus OpenForTip(const std::u16string& path, std::unique_ptr<WipeFile>& file) override;
    FsStatus CreateTemp(const std::u16string& path, std::unique_ptr<WipeFile>& file) override;
    uint32_t ClusterSize(const std::u16string& path) override;
    FsStatus ListStreams(const std::u16string& path, std::vector<std::u16string>& names) override;
    FsStatus Rename(const std::u16string& from, const std::u16string& to) override;
    FsStatus RemoveFile(const std::u16string& path) override;
    FsStatus RemoveLink(const std::u16string& path, bool directory) override;
    FsStatus FlushFolder(const std::u16string& path) override;
    FsStatus CreateFolder(const std::u16string& path, bool hidden) override;
    FsStatus RemoveFolder(const std::u16string& path) override;
    FsStatus ListFolder(const std::u16string& path, std::vector<FolderEntry>& entries) override;
    FsStatus FreeSpace(const std::u16string& root, uint64_t& freeBytes) override;
    bool OnFlashDrive(const std::u16string&) override { return flashDrive; }

    std::recursive_mutex mutex;  // the engine's worker and the test thread both reach in

private:
    friend class FakeFile;
    FsStatus Open(const std::string& path, bool create, std::unique_ptr<WipeFile>& file);
    FsStatus InspectNarrow(const std::string& path, PathInfo& info);
    // The fake's own path of a path the engine gives (see Resolve).
    std::string Real(const std::u16string& path, bool followLast) { return Resolve(N(path), followLast); }
    // Copies a file's bytes, streams and attributes to its other names.
    void ShareWithOtherNames(const std::string& path);
    std::map<std::string, std::string> driveAliases_;
    int lastFileId_ = 0;
};

std::vector<uint8_t> Bytes(const std::string& text);
// The fake keeps its paths as UTF-8; the engine hands them over as UTF-16.
std::string N(const std::u16string& path);
std::u16string W(const std::string& utf8);
std::vector<std::u16string> W(const std::vector<std::string>& utf8);

}  // namespace wipe::testing
