// A decorator of the real Win32 file system that reads a watched file's storage through a hard link after every flush.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wipeengine/WipeFs.h"

namespace wipe::wintest {

// Passes each call through to the wrapped file system; Rename also records what it did, and
// OpenForWipe and OpenEntry are not defined in this header.
class SnapshotFs final : public WipeFs {
public:
    // The wrapped system is held by reference, so it has to outlive this object; the watched name
    // and the link path are moved in.
    SnapshotFs(WipeFs& inner, std::u16string watched, std::string hardLink)
        : inner_(inner), watched_(std::move(watched)), hardLink_(std::move(hardLink)) {}

    std::vector<std::vector<uint8_t>> snapshots;  // the storage at each flush of the watched file
    // Each successful Rename as a (from, to) pair, in call order.
    std::vector<std::pair<std::u16string, std::u16string>> renames;

    // Each override written inline here that has no body of its own hands its arguments straight
    // to inner_ and returns its status unchanged.
    FsStatus Inspect(const std::u16string& p, PathInfo& i) override { return inner_.Inspect(p, i); }
    FsStatus SetNormalAttributes(const std::u16string& p) override { return inner_.SetNormalAttributes(p); }
    FsStatus OpenForWipe(const std::u16string& path, std::unique_ptr<WipeFile>& file) override;
    FsStatus OpenForTip(const std::u16string& p, std::unique_ptr<WipeFile>& f) override {
        return inner_.OpenForTip(p, f);
    }
    FsStatus CreateTemp(const std::u16string& p, std::unique_ptr<WipeFile>& f) override {
        return inner_.CreateTemp(p, f);
    }
    uint32_t ClusterSize(const std::u16string& p) override { return inner_.ClusterSize(p); }
    FsStatus ListStreams(const std::u16string& p, std::vector<std::u16string>& n) override {
        return inner_.ListStreams(p, n);
    }
    FsStatus Rename(const std::u16string& from, const std::u16string& to) override {
        const FsStatus status = inner_.Rename(from, to);
        // Only a rename that returned Ok is recorded; a failed one leaves the list as it was and
        // still hands back the inner status.
        if (status == FsStatus::Ok) renames.emplace_back(from, to);
        return status;
    }
    FsStatus RemoveFile(const std::u16string& p) override { return inner_.RemoveFile(p); }
    // The real system's entry, its renames recorded as those by name are.
    FsStatus OpenEntry(const std::u16string& path, std::unique_ptr<WipeEntry>& entry) override;
    FsStatus RemoveLink(const std::u16string& p, bool d) override { return inner_.RemoveLink(p, d); }
    FsStatus FlushFolder(const std::u16string& p) override { return inner_.FlushFolder(p); }
    FsStatus CreateFolder(const std::u16string& p, bool h) override { return inner_.CreateFolder(p, h); }
    FsStatus RemoveFolder(const std::u16string& p) override { return inner_.RemoveFolder(p); }
    FsStatus ListFolder(const std::u16string& p, std::vector<FolderEntry>& e) override {
        return inner_.ListFolder(p, e);
    }
    FsStatus FreeSpace(const std::u16string& r, uint64_t& f) override { return inner_.FreeSpace(r, f); }

private:
    WipeFs& inner_;
    std::u16string watched_;
    // A narrow path, unlike the wide names the interface takes.
    std::string hardLink_;
};

}  // namespace wipe::wintest
