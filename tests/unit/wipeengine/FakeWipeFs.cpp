// FakeWipeFs: a map of paths to nodes; a stream path is the file's path followed by ":name:$DATA".
#include "tests/unit/wipeengine/FakeWipeFs.h"

#include <algorithm>
#include <cctype>

#include "platform/text/Encoding.h"
#include "wipeengine/Paths.h"

namespace wipe::testing {

namespace {

// Splits "C:\a\f.txt:s:$DATA" into the file and the stream name (empty for the file itself).
std::pair<std::string, std::string> SplitStream(const std::string& path) {
    // The search starts at index 2 to skip a drive's colon: "C:\a\f.txt:s" splits at index 10 into
    // "C:\a\f.txt" and ":s", which becomes ":s:$DATA".
    const size_t colon = path.find(':', 2);
    if (colon == std::string::npos) return {path, ""};
    std::string stream = path.substr(colon);
    if (stream.find(":$DATA") == std::string::npos) stream += ":$DATA";
    return {path.substr(0, colon), stream};
}

// "C:\d\x.txt" gives "C:\d" and "C:\a" gives "C:"; a path without a backslash has the empty
// parent.
std::string Parent(const std::string& path) {
    const size_t pos = path.find_last_of('\\');
    return pos == std::string::npos ? std::string() : path.substr(0, pos);
}

}  // namespace

// One byte per char, without a terminator.
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Resolves "." and ".." as Windows does on open, so a name that leads out of its folder reaches
// the file it leads to, as it would on a real drive.
std::string N(const std::u16string& path) {
    // Only a fully qualified path with ".." or '/' is normalized; any other path is converted to
    // UTF-8 unchanged.
    const bool resolves = path.find(u"..") != std::u16string::npos || path.find(u'/') != std::u16string::npos;
    return text::Utf16ToUtf8(resolves && IsFullyQualified(path) ? Normalized(path) : path);
}

std::u16string W(const std::string& utf8) { return text::Utf8ToUtf16(utf8); }

std::vector<std::u16string> W(const std::vector<std::string>& utf8) {
    std::vector<std::u16string> wide;
    for (const std::string& path : utf8) wide.push_back(W(path));
    return wide;
}

// Merges the node's ordered cluster indices into runs: with a 4096-byte cluster, {0, 1, 3} gives
// {0, 8192} and {12288, 4096}.
std::vector<ByteRange> Ranges(const FakeNode& node, uint32_t cluster) {
    std::vector<ByteRange> ranges;
    for (uint64_t index : node.clusters) {
        if (!ranges.empty() && ranges.back().offset + ranges.back().length == index * cluster) {
            ranges.back().length += cluster;
        } else {
            ranges.push_back({index * cluster, cluster});
        }
    }
    return ranges;
}

// A handle on one path, the file itself or one of its streams; each call takes the file system's
// mutex and works straight on its nodes.
class FakeFile final : public WipeFile {
public:
    FakeFile(FakeWipeFs& fs, std::string path, bool throughLink)
        : fs_(fs), path_(std::move(path)), throughLink_(throughLink) {}

    // True when the handle was opened through a followed link or the file is marked as reaching
    // elsewhere.
    bool ReachesElsewhere() override {
        std::lock_guard lock(fs_.mutex);
        return throughLink_ || fs_.nodes[SplitStream(path_).first].reachesElsewhere;
    }
    FsStatus Size(uint64_t& size) override {
        std::lock_guard lock(fs_.mutex);
        size = fs_.Data(path_)->size();
        return FsStatus::Ok;
    }
    FsStatus Write(uint64_t offset, const uint8_t* data, size_t length, size_t& written) override {
        // The hook runs before the lock is taken, so it sees the file as it was before this write.
        if (fs_.onWrite) fs_.onWrite(path_, offset, length);
        std::lock_guard lock(fs_.mutex);
        // A bad spot takes what comes before it and fails the write there, as a device error would.
        const ByteRange bad = fs_.nodes[SplitStream(path_).first].badSpot;
        // With the bad spot at {4096, 4096}: a write at 0 of 10000 bytes takes 4096 and fails, one
        // at 4096 takes nothing, and one at 8192 misses the spot and goes through whole.
        const bool hitsBadSpot = bad.length > 0 && offset < bad.offset + bad.length && offset + length > bad.offset;
        const size_t wanted = hitsBadSpot ? static_cast<size_t>(offset < bad.offset ? bad.offset - offset : 0) : length;
        const FsStatus status =
            TrackedNode() ? WriteTracked(offset, data, wanted, written) : WritePlain(offset, data, wanted, written);
        // A fault inside what was just written flips the lowest bit of that byte, so the data
        // lands, but not as sent.
        for (const FakeWipeFs::Fault& fault : fs_.landsWrong) {
            if (fault.path == path_ && fault.offset >= offset && fault.offset < offset + written) {
                (*fs_.Data(path_))[fault.offset] ^= 0x01;
            }
        }
        // Hard-linked names see the new content too.
        fs_.ShareWithOtherNames(path_);
        // The bad spot's status is given only when the write itself succeeded; a DiskFull from the
        // write is given instead.
        return status == FsStatus::Ok && hitsBadSpot ? fs_.nodes[SplitStream(path_).first].badSpotFails : status;
    }
    FsStatus Trim(const std::vector<ByteRange>& ranges) override {
        std::lock_guard lock(fs_.mutex);
        // Without trim support nothing is logged; with it each range is only logged, and data is
        // left as it was.
        if (!fs_.trimSupported) return FsStatus::Failed;
        for (const ByteRange& range : ranges) {
            fs_.log.push_back("trim " + path_ + " " + std::to_string(range.offset) + " " +
                              std::to_string(range.length));
        }
        return FsStatus::Ok;
    }
    // Each request is recorded, even a refused one; the lock is let go before Read, which runs its
    // own hook outside it.
    FsStatus ReadUncached(uint64_t offset, uint8_t* data, size_t length, size_t& read) override {
        {
            std::lock_guard lock(fs_.mutex);
            fs_.uncachedReads.push_back(path_ + " " + std::to_string(offset) + " " + std::to_string(length));
            // Windows refuses an unbuffered read that is not sector-aligned.
            const auto address = reinterpret_cast<uintptr_t>(data);
            // Offset, length and buffer address must all be multiples of 4096.
            if (offset % 4096 != 0 || length % 4096 != 0 || address % 4096 != 0) {
                read = 0;
                return FsStatus::Failed;
            }
        }
        return Read(offset, data, length, read);
    }
    FsStatus Flush() override {
        std::lock_guard lock(fs_.mutex);
        fs_.log.push_back("flush " + path_);
        // Paths listed in flushFails fail without a snapshot, but the attempt is still logged.
        if (fs_.flushFails.count(path_) != 0) return FsStatus::Failed;
        // Keeps a copy of the content as it stood at this flush.
        fs_.flushed.emplace_back(path_, *fs_.Data(path_));
        return FsStatus::Ok;
    }
    FsStatus Read(uint64_t offset, uint8_t* data, size_t length, size_t& read) override {
        if (fs_.onRead) fs_.onRead(path_, offset, length);
        std::lock_guard lock(fs_.mutex);
        read = 0;
        // Marked on the file, this refuses reads of the file and of every stream of it.
        if (fs_.nodes[SplitStream(path_).first].unreadable) return FsStatus::AccessDenied;
        // A fault offset anywhere in the requested range fails the whole read and returns no
        // bytes.
        for (const FakeWipeFs::Fault& fault : fs_.readFails) {
            if (fault.path == path_ && fault.offset >= offset && fault.offset < offset + length)
                return FsStatus::Failed;
        }
        const std::vector<uint8_t>& bytes = *fs_.Data(path_);
        // A read at or past the end succeeds with 0 bytes.
        if (offset >= bytes.size()) return FsStatus::Ok;
        read = static_cast<size_t>(std::min<uint64_t>(length, bytes.size() - offset));
        std::copy_n(bytes.begin() + static_cast<ptrdiff_t>(offset), read, data);
        return FsStatus::Ok;
    }
    FsStatus Allocation(uint64_t& bytes) override {
        std::lock_guard lock(fs_.mutex);
        if (fs_.nodes[SplitStream(path_).first].allocationUnknown) return FsStatus::Failed;
        const FakeNode* node = TrackedNode();
        // A tracked node counts its clusters; any other file has its size rounded up, so 10000
        // bytes with a 4096-byte cluster take 12288.
        bytes = node ? node->clusters.size() * fs_.cluster : fs_.RoundUp(fs_.Data(path_)->size());
        return FsStatus::Ok;
    }
    // An untracked file is one range [0, size); a tracked one gives its runs cut at size, so runs
    // {0, 8192} and {12288, 4096} with size 10000 give {0, 8192}.
    FsStatus AllocatedRanges(uint64_t size, std::vector<ByteRange>& ranges) override {
        std::lock_guard lock(fs_.mutex);
        ranges.clear();
        if (fs_.nodes[SplitStream(path_).first].rangesUnknown) return FsStatus::Failed;
        FakeNode* node = TrackedNode();
        if (!node) {
            if (size > 0) ranges.push_back({0, size});
            return FsStatus::Ok;
        }
        for (const ByteRange& range : Ranges(*node, fs_.cluster)) {
            if (range.offset < size) ranges.push_back({range.offset, std::min(range.length, size - range.offset)});
        }
        return FsStatus::Ok;
    }
    // Refused unless the file itself is sparse; a holey file or a stream fails here.
    FsStatus Release(const ByteRange& range) override {
        std::lock_guard lock(fs_.mutex);
        FakeNode* node = SparseNode();
        if (!node) return FsStatus::Failed;
        // Only clusters the range covers whole give their storage back, as on NTFS.
        const uint64_t first = (range.offset + fs_.cluster - 1) / fs_.cluster;
        const uint64_t end = (range.offset + range.length) / fs_.cluster;
        for (uint64_t index = first; index < end; ++index) node->clusters.erase(index);
        const uint64_t last = std::min<uint64_t>(range.offset + range.length, node->data.size());
        for (uint64_t at = range.offset; at < last; ++at) node->data[at] = 0;
        fs_.ShareWithOtherNames(path_);
        fs_.log.push_back("release " + path_ + " " + std::to_string(range.offset) + " " + std::to_string(range.length));
        return FsStatus::Ok;
    }
    // A fileId of 0 means a single name; otherwise every node with the same id counts, this one
    // included.
    FsStatus Links(uint32_t& count) override {
        std::lock_guard lock(fs_.mutex);
        const FakeNode& node = fs_.nodes[SplitStream(path_).first];
        count = 1;
        if (node.fileId != 0) {
            count = 0;
            for (const auto& [name, other] : fs_.nodes) count += other.fileId == node.fileId ? 1 : 0;
        }
        return FsStatus::Ok;
    }
    // Clusters from the first one past the new end go: a length of 5000 with a 4096-byte cluster
    // keeps indices 0 and 1.
    FsStatus SetLength(uint64_t length) override {
        std::lock_guard lock(fs_.mutex);
        fs_.Data(path_)->resize(length);
        if (FakeNode* node = TrackedNode()) {
            node->clusters.erase(node->clusters.lower_bound((length + fs_.cluster - 1) / fs_.cluster),
                                 node->clusters.end());
        }
        fs_.ShareWithOtherNames(path_);
        fs_.log.push_back("setlength " + path_ + " " + std::to_string(length));
        return FsStatus::Ok;
    }

private:
    // Release works only on this, never on a holey file.
    FakeNode* SparseNode() {
        FakeNode* node = TrackedNode();
        return node && node->sparse ? node : nullptr;
    }
    // The file itself when its storage is kept cluster by cluster (sparse or with holes).
    FakeNode* TrackedNode() {
        const auto [file, stream] = SplitStream(path_);
        FakeNode& node = fs_.nodes[file];
        return (node.sparse || node.holes) && stream.empty() ? &node : nullptr;
    }
    // Room runs to the end of the last cluster plus the free space: a 100-byte file with no free
    // space and a 4096-byte cluster takes 4096 of a 5000-byte write at 0 and reports DiskFull.
    FsStatus WritePlain(uint64_t offset, const uint8_t* data, size_t length, size_t& written) {
        std::vector<uint8_t>& bytes = *fs_.Data(path_);
        // Space is taken in clusters: a write into the last cluster's slack needs none.
        uint64_t freeBytes = 0;
        (void)fs_.FreeSpace(u"", freeBytes);
        const uint64_t end = fs_.RoundUp(bytes.size()) + freeBytes;
        const size_t allowed = static_cast<size_t>(std::min<uint64_t>(length, end > offset ? end - offset : 0));
        // Growing the vector fills any gap before the offset with zeros.
        if (bytes.size() < offset + allowed) bytes.resize(offset + allowed);
        std::copy(data, data + allowed, bytes.begin() + static_cast<ptrdiff_t>(offset));
        written = allowed;
        fs_.log.push_back("write " + path_ + " " + std::to_string(offset) + " " + std::to_string(allowed));
        return allowed == length ? FsStatus::Ok : FsStatus::DiskFull;
    }
    // Writes cluster by cluster; a cluster of a hole needs free space, one that has storage none.
    FsStatus WriteTracked(uint64_t offset, const uint8_t* data, size_t length, size_t& written) {
        FakeNode& node = *TrackedNode();
        written = 0;
        FsStatus status = FsStatus::Ok;
        while (written < length) {
            const uint64_t at = offset + written;
            const uint64_t index = at / fs_.cluster;
            if (!node.clusters.count(index)) {
                uint64_t freeBytes = 0;
                (void)fs_.FreeSpace(u"", freeBytes);
                if (freeBytes < fs_.cluster) {
                    status = FsStatus::DiskFull;
                    break;
                }
                node.clusters.insert(index);
            }
            // A step runs to the end of the cluster: offset 4000, length 200 with 4096-byte
            // clusters writes 96 bytes, then 104 into cluster 1.
            const size_t step =
                static_cast<size_t>(std::min<uint64_t>((index + 1) * fs_.cluster - at, length - written));
            if (node.data.size() < at + step) node.data.resize(at + step);
            std::copy(data + written, data + written + step, node.data.begin() + static_cast<ptrdiff_t>(at));
            written += step;
        }
        fs_.log.push_back("write " + path_ + " " + std::to_string(offset) + " " + std::to_string(written));
        return status;
    }

    // The file system this handle reads and writes; it must outlive the handle.
    FakeWipeFs& fs_;
    // The path as opened, stream suffix included when there is one.
    std::string path_;
    bool throughLink_;  // opened through a link that the system followed
};

// Replaces only the content; the flags of an existing node stay.
void FakeWipeFs::AddFile(const std::string& path, std::vector<uint8_t> data) {
    std::lock_guard lock(mutex);
    nodes[path].data = std::move(data);
}

void FakeWipeFs::AddFolder(const std::string& path) {
    std::lock_guard lock(mutex);
    nodes[path].directory = true;
}

// Ranges get the fill byte, everything else is zero; each cluster a range touches, even in part,
// counts as stored, so {100, 10} marks cluster 0.
void FakeWipeFs::AddSparseFile(const std::string& path, uint64_t size, const std::vector<ByteRange>& ranges,
                               uint8_t fill) {
    std::lock_guard lock(mutex);
    FakeNode& node = nodes[path];
    node.sparse = true;
    node.data.assign(size, 0);
    for (const ByteRange& range : ranges) {
        for (uint64_t at = range.offset; at < range.offset + range.length; ++at) node.data[at] = fill;
        for (uint64_t index = range.offset / cluster; index * cluster < range.offset + range.length; ++index) {
            node.clusters.insert(index);
        }
    }
}

// The same thread takes the mutex again inside AddSparseFile. The clusters stay, but the file is
// not sparse and its ranges cannot be queried, so AllocatedRanges fails and Release is refused.
void FakeWipeFs::AddHoleyFile(const std::string& path, uint64_t size, const std::vector<ByteRange>& ranges,
                              uint8_t fill) {
    std::lock_guard lock(mutex);
    AddSparseFile(path, size, ranges, fill);
    FakeNode& node = nodes[path];
    node.sparse = false;
    node.holes = true;
    node.rangesUnknown = true;
}

// Does not set reachesElsewhere, so Open and SetNormalAttributes treat the link as staying in
// place until a test sets it.
void FakeWipeFs::AddLink(const std::string& path, const std::string& target, bool directory) {
    std::lock_guard lock(mutex);
    FakeNode& node = nodes[path];
    node.directory = directory;
    node.link = true;
    node.target = target;
}

// The existing name must be there, or at() throws; both names get one fileId, taken from a counter
// the first time, and keep in step through ShareWithOtherNames.
void FakeWipeFs::AddHardLink(const std::string& path, const std::string& existing) {
    std::lock_guard lock(mutex);
    FakeNode& file = nodes.at(existing);
    if (file.fileId == 0) file.fileId = ++lastFileId_;
    nodes[path] = file;
}

// Resolve matches a path's first letter, upper-cased, against the alias key's first char.
void FakeWipeFs::AddDriveAlias(const std::string& drive, const std::string& folder) {
    std::lock_guard lock(mutex);
    driveAliases_[drive] = folder;
}

// Each hop rewrites drive aliases, then the first prefix, component by component, that has a link
// target; followLast also lets the whole path be rewritten, and the stream suffix is put back at
// the end.
std::string FakeWipeFs::Resolve(const std::string& path, bool followLast) {
    std::lock_guard lock(mutex);
    auto [rest, stream] = SplitStream(path);
    // A loop of links ends somewhere, as the system gives up after a number of hops.
    for (int hop = 0; hop < 16; ++hop) {
        bool changed = false;
        for (const auto& [drive, folder] : driveAliases_) {
            const bool onIt =
                rest.size() >= 2 && std::toupper(static_cast<unsigned char>(rest[0])) == drive[0] && rest[1] == ':';
            if (onIt) {
                rest = folder + rest.substr(2);
                changed = true;
            }
        }
        // The search from index 3 skips the backslash of "C:\", so the first prefix tried is
        // "C:\x".
        for (size_t at = rest.find('\\', 3);; at = rest.find('\\', at + 1)) {
            const bool last = at == std::string::npos;
            if (last && !followLast) break;
            const auto it = nodes.find(last ? rest : rest.substr(0, at));
            if (it != nodes.end() && !it->second.target.empty()) {
                rest = it->second.target + (last ? "" : rest.substr(at));
                changed = true;
                break;
            }
            if (last) break;
        }
        if (!changed) break;
    }
    return rest + stream;
}

// Copies content, streams, storage and attributes to each other node with the same fileId; link,
// target and lock flags are not shared.
void FakeWipeFs::ShareWithOtherNames(const std::string& path) {
    std::lock_guard lock(mutex);
    const std::string file = SplitStream(path).first;
    const FakeNode& node = nodes[file];
    if (node.fileId == 0) return;
    for (auto& [other, name] : nodes) {
        if (other == file || name.fileId != node.fileId) continue;
        name.data = node.data;
        name.streams = node.streams;
        name.clusters = node.clusters;
        name.sparse = node.sparse;
        name.holes = node.holes;
        name.readOnly = node.readOnly;
        name.hidden = node.hidden;
    }
}

// An exact key match, taken without the lock.
bool FakeWipeFs::Exists(const std::string& path) const { return nodes.count(path) != 0; }

uint64_t FakeWipeFs::RoundUp(uint64_t size) const { return (size + cluster - 1) / cluster * cluster; }

// Two names of one 100-byte file with a 4096-byte cluster count 4096 once; streams are always
// rounded up cluster by cluster.
uint64_t FakeWipeFs::Used() const {
    uint64_t used = 0;
    std::set<int> counted;  // a file with several names takes its storage once
    for (const auto& [path, node] : nodes) {
        if (node.fileId != 0 && !counted.insert(node.fileId).second) continue;
        used += node.sparse || node.holes ? node.clusters.size() * cluster : RoundUp(node.data.size());
        for (const auto& [name, bytes] : node.streams) used += RoundUp(bytes.size());
    }
    return used;
}

// Counts the log lines that begin with prefix.
size_t FakeWipeFs::CountLog(const std::string& prefix) const {
    return static_cast<size_t>(
        std::count_if(log.begin(), log.end(), [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
}

// Both the node and a stream entry are created empty when missing, so the pointer always has
// something behind it.
std::vector<uint8_t>* FakeWipeFs::Data(const std::string& path) {
    const auto [file, stream] = SplitStream(path);
    FakeNode& node = nodes[file];
    return stream.empty() ? &node.data : &node.streams[stream];
}

FsStatus FakeWipeFs::Inspect(const std::u16string& path, PathInfo& info) {
    return InspectNarrow(Real(path, false), info);
}

// A path that is not there still gives Ok, with exists false; special simply mirrors sparse.
FsStatus FakeWipeFs::InspectNarrow(const std::string& path, PathInfo& info) {
    std::lock_guard lock(mutex);
    info = PathInfo{};
    const auto it = nodes.find(path);
    if (it == nodes.end()) return FsStatus::Ok;
    info.exists = true;
    info.directory = it->second.directory;
    info.link = it->second.link;
    info.readOnly = it->second.readOnly;
    info.sparse = it->second.sparse;
    info.special = it->second.sparse;
    info.size = it->second.data.size();
    return FsStatus::Ok;
}

// Clears read-only and hidden on the node the name maps to, and on its hard links.
FsStatus FakeWipeFs::SetNormalAttributes(const std::u16string& widePath) {
    const std::string path = Real(widePath, false);
    std::lock_guard lock(mutex);
    const auto it = nodes.find(path);
    if (it == nodes.end()) return FsStatus::NotFound;
    // Setting them by name would reach the target of a link the system follows: refused, as on Win32.
    if (!it->second.target.empty() && it->second.reachesElsewhere) return FsStatus::Failed;
    it->second.readOnly = it->second.hidden = false;
    ShareWithOtherNames(path);
    return FsStatus::Ok;
}

// Only an open of an existing link that reaches elsewhere is resolved; create never follows a
// link.
FsStatus FakeWipeFs::Open(const std::string& named, bool create, std::unique_ptr<WipeFile>& file) {
    std::lock_guard lock(mutex);
    // The engine opens a link itself, not what it leads to; a system that ignores that (Wine, for
    // host links) hands out the target.
    const auto link = nodes.find(SplitStream(named).first);
    const bool throughLink =
        !create && link != nodes.end() && !link->second.target.empty() && link->second.reachesElsewhere;
    const std::string path = throughLink ? Resolve(named, true) : named;
    const std::string base = SplitStream(path).first;
    // Creation fails on failCreateTemp, on a name that is taken, and with DiskFull once the map
    // holds maxNodes entries; a new node starts hidden.
    if (create) {
        if (failCreateTemp) return FsStatus::Failed;
        if (nodes.count(base)) return FsStatus::Exists;
        if (nodes.size() >= maxNodes) return FsStatus::DiskFull;
        nodes[base].hidden = true;
        log.push_back("create " + path);
    } else {
        const auto it = nodes.find(base);
        if (it == nodes.end()) return FsStatus::NotFound;
        if (it->second.openFails != FsStatus::Ok) return it->second.openFails;
        if (it->second.locked) return FsStatus::Locked;
        if (it->second.readOnly) return FsStatus::AccessDenied;
    }
    file = std::make_unique<FakeFile>(*this, path, throughLink);
    return FsStatus::Ok;
}

// Opens the same way as OpenForTip, and never creates.
FsStatus FakeWipeFs::OpenForWipe(const std::u16string& path, std::unique_ptr<WipeFile>& file) {
    return Open(Real(path, false), false, file);
}

FsStatus FakeWipeFs::OpenForTip(const std::u16string& path, std::unique_ptr<WipeFile>& file) {
    return Open(Real(path, false), false, file);
}

FsStatus FakeWipeFs::CreateTemp(const std::u16string& path, std::unique_ptr<WipeFile>& file) {
    return Open(Real(path, false), true, file);
}

uint32_t FakeWipeFs::ClusterSize(const std::u16string&) { return cluster; }

// Names come back as the map's stream keys, ":name:$DATA" form included.
FsStatus FakeWipeFs::ListStreams(const std::u16string& widePath, std::vector<std::u16string>& names) {
    const std::string path = Real(widePath, true);
    std::lock_guard lock(mutex);
    names.clear();
    for (const auto& [name, bytes] : nodes[path].streams) names.push_back(W(name));
    return FsStatus::Ok;
}

// Moves only the one node; entries under a renamed folder keep their old paths.
FsStatus FakeWipeFs::Rename(const std::u16string& wideFrom, const std::u16string& wideTo) {
    const std::string from = Real(wideFrom, false), to = Real(wideTo, false);
    std::lock_guard lock(mutex);
    if (!nodes.count(from)) return FsStatus::NotFound;
    if (nodes.count(to)) return FsStatus::Exists;
    nodes[to] = std::move(nodes[from]);
    nodes.erase(from);
    log.push_back("rename " + from + " " + to);
    return FsStatus::Ok;
}

// A folder counts as not found here, and a read-only file is refused.
FsStatus FakeWipeFs::RemoveFile(const std::u16string& widePath) {
    const std::string path = Real(widePath, false);
    std::lock_guard lock(mutex);
    const auto it = nodes.find(path);
    if (it == nodes.end() || it->second.directory) return FsStatus::NotFound;
    if (it->second.readOnly) return FsStatus::AccessDenied;
    nodes.erase(it);
    log.push_back("delete " + path);
    return FsStatus::Ok;
}

// A link marked linkStays is refused; otherwise any node at that path is removed, link or not.
FsStatus FakeWipeFs::RemoveLink(const std::u16string& widePath, bool) {
    const std::string path = Real(widePath, false);
    std::lock_guard lock(mutex);
    if (nodes.count(path) && nodes[path].linkStays) return FsStatus::Failed;
    if (!nodes.erase(path)) return FsStatus::NotFound;
    log.push_back("removelink " + path);
    return FsStatus::Ok;
}

// Only logged, with the path converted by N.
FsStatus FakeWipeFs::FlushFolder(const std::u16string& widePath) {
    const std::string path = N(widePath);
    std::lock_guard lock(mutex);
    log.push_back("flushdir " + path);
    return FsStatus::Ok;
}

// An existing folder succeeds without a log line; an existing file under that name fails.
FsStatus FakeWipeFs::CreateFolder(const std::u16string& widePath, bool hidden) {
    const std::string path = Real(widePath, false);
    std::lock_guard lock(mutex);
    if (nodes.count(path)) return nodes[path].directory ? FsStatus::Ok : FsStatus::Failed;
    nodes[path].directory = true;
    nodes[path].hidden = hidden;
    log.push_back("mkdir " + path);
    return FsStatus::Ok;
}

// Refused while any node has this path as its parent; streams live inside their file's node and
// never count.
FsStatus FakeWipeFs::RemoveFolder(const std::u16string& widePath) {
    const std::string path = Real(widePath, false);
    std::lock_guard lock(mutex);
    if (!nodes.count(path)) return FsStatus::NotFound;
    for (const auto& [other, node] : nodes) {
        if (Parent(other) == path) return FsStatus::NotEmpty;
    }
    nodes.erase(path);
    log.push_back("rmdir " + path);
    return FsStatus::Ok;
}

// Trailing backslashes are trimmed and links followed before the direct children are listed; with
// listingMapsLookAlikes, the fullwidth reverse solidus and fullwidth solidus in names come back as
// '\' and '/'.
FsStatus FakeWipeFs::ListFolder(const std::u16string& widePath, std::vector<FolderEntry>& entries) {
    std::lock_guard lock(mutex);
    std::string path = N(widePath);
    while (!path.empty() && path.back() == '\\') path.pop_back();
    path = Resolve(path, true);
    entries.clear();
    for (const auto& [other, node] : nodes) {
        if (Parent(other) != path) continue;
        FolderEntry entry;
        entry.name = W(other.substr(path.size() + 1));
        if (listingMapsLookAlikes) {
            for (char16_t& c : entry.name) {
                if (c == u'\uFF3C') c = u'\\';
                if (c == u'\uFF0F') c = u'/';
            }
        }
        (void)InspectNarrow(other, entry.info);
        entries.push_back(entry);
    }
    return FsStatus::Ok;
}

// An unlimited capacity reports half the range, so adding a file's rounded size in WritePlain
// cannot overflow; otherwise capacity less used, floored at 0 and rounded down to clusters: 10000
// less 4096 with a 4096-byte cluster gives 4096.
FsStatus FakeWipeFs::FreeSpace(const std::u16string&, uint64_t& freeBytes) {
    std::lock_guard lock(mutex);
    freeBytes = capacity == UINT64_MAX ? UINT64_MAX / 2 : (capacity - std::min(capacity, Used())) / cluster * cluster;
    return FsStatus::Ok;
}

}  // namespace wipe::testing
