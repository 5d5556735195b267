// SnapshotFs: the watched file's handle is wrapped so that each flush is followed by a read of the hard link.
#include "tests/win32/wipeengine/SnapshotFs.h"

#include "tests/win32/wipeengine/WinTestFiles.h"

#include <utility>

namespace wipe::wintest {

namespace {

// Forwards every call to the wrapped file. Only Flush adds work: after the inner flush, it appends
// ReadFileBytes of the hard link to fs_.snapshots.
class SnapshotFile final : public WipeFile {
public:
    SnapshotFile(std::unique_ptr<WipeFile> inner, SnapshotFs& fs, std::string hardLink)
        : inner_(std::move(inner)), fs_(fs), hardLink_(std::move(hardLink)) {}
    bool ReachesElsewhere() override { return inner_->ReachesElsewhere(); }
    FsStatus Size(uint64_t& size) override { return inner_->Size(size); }
    FsStatus Write(uint64_t offset, const uint8_t* data, size_t length, size_t& written) override {
        return inner_->Write(offset, data, length, written);
    }
    FsStatus Flush() override {
        const FsStatus status = inner_->Flush();
        // A snapshot is taken per Flush call, even when the flush failed, so three flushes give
        // three snapshots.
        fs_.snapshots.push_back(ReadFileBytes(hardLink_));
        return status;
    }
    FsStatus SetLength(uint64_t length) override { return inner_->SetLength(length); }
    FsStatus Read(uint64_t offset, uint8_t* data, size_t length, size_t& read) override {
        return inner_->Read(offset, data, length, read);
    }
    FsStatus Allocation(uint64_t& bytes) override { return inner_->Allocation(bytes); }
    FsStatus AllocatedRanges(uint64_t size, std::vector<ByteRange>& ranges) override {
        return inner_->AllocatedRanges(size, ranges);
    }
    FsStatus Release(const ByteRange& range) override { return inner_->Release(range); }

private:
    std::unique_ptr<WipeFile> inner_;
    // A reference, so the SnapshotFs must outlive every file and entry it hands out.
    SnapshotFs& fs_;
    std::string hardLink_;
};

// Records each successful rename as a pair of the path before and after. path_ follows the current
// name, so renaming a to b and then b to c gives the pairs (a, b) and (b, c).
class RecordingEntry final : public WipeEntry {
public:
    RecordingEntry(std::unique_ptr<WipeEntry> inner, SnapshotFs& fs, std::u16string path)
        : inner_(std::move(inner)), fs_(fs), path_(std::move(path)) {}
    FsStatus Rename(const std::u16string& to) override {
        const FsStatus status = inner_->Rename(to);
        // std::exchange returns the old path and stores the new one. A failed rename records
        // nothing and leaves path_ as it was.
        if (status == FsStatus::Ok) fs_.renames.emplace_back(std::exchange(path_, to), to);
        return status;
    }
    FsStatus Remove() override { return inner_->Remove(); }

private:
    std::unique_ptr<WipeEntry> inner_;
    SnapshotFs& fs_;
    std::u16string path_;
};

}  // namespace

// Every entry that opens successfully is wrapped, so renames of any path are recorded. On failure,
// entry stays as the inner call left it.
FsStatus SnapshotFs::OpenEntry(const std::u16string& path, std::unique_ptr<WipeEntry>& entry) {
    const FsStatus status = inner_.OpenEntry(path, entry);
    if (status == FsStatus::Ok) entry = std::make_unique<RecordingEntry>(std::move(entry), *this, path);
    return status;
}

// Only the file at exactly watched_ is wrapped. The UTF-16 comparison is exact, so another
// spelling of the same file gets the inner file unchanged.
FsStatus SnapshotFs::OpenForWipe(const std::u16string& path, std::unique_ptr<WipeFile>& file) {
    const FsStatus status = inner_.OpenForWipe(path, file);
    if (status == FsStatus::Ok && path == watched_)
        file = std::make_unique<SnapshotFile>(std::move(file), *this, hardLink_);
    return status;
}

}  // namespace wipe::wintest
