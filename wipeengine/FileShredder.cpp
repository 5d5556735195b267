// FileShredder: the steps of one file; any failure leaves the rest undone and reports the file as not destroyed.
#include "wipeengine/FileShredder.h"

#include <algorithm>

#include "wipeengine/NameScrubber.h"
#include "wipeengine/PassWriter.h"
#include "wipeengine/Paths.h"

namespace wipe {

namespace {

uint64_t RoundUp(uint64_t value, uint32_t unit) {
    if (unit == 0 || value % unit == 0) return value;
    return value + (unit - value % unit);
}

}  // namespace

ItemOutcome FileShredder::RemoveAsLink(const std::u16string& path, bool directory) {
    env_.progress.SetStatus(status::kRemoveLink);
    return env_.fs.RemoveLink(path, directory) == FsStatus::Ok ? ItemOutcome::Destroyed : ItemOutcome::Failed;
}

bool FileShredder::OpenTarget(const std::u16string& path, uint32_t cluster, bool sparse, Target& target) {
    if (env_.fs.OpenForWipe(path, target.file) != FsStatus::Ok || !target.file) return false;
    if (target.file->Size(target.dataLength) != FsStatus::Ok) return false;
    const uint64_t limit = (options_ & kOptionClusterTips) ? RoundUp(target.dataLength, cluster) : target.dataLength;
    target.sparse = sparse;
    target.ranges = {ByteRange{0, limit}};
    std::vector<ByteRange> allocated;
    // A sparse file's data lies in its allocated ranges only: writing its holes would take storage it
    // never had (gigabytes for a few bytes of data) and could fill the drive.
    if (sparse && target.file->AllocatedRanges(target.dataLength, allocated) == FsStatus::Ok) {
        target.ranges.clear();
        for (ByteRange range : allocated) {
            if (range.offset >= limit) break;
            // The last allocated cluster's tip belongs to the file's storage as well.
            const uint64_t end = std::min(RoundUp(range.offset + range.length, cluster), limit);
            range.length = end - range.offset;
            if (range.length > 0) target.ranges.push_back(range);
        }
    } else if (sparse) {
        target.rangesKnown = false;  // all of it then, and the holes go back if the drive fills
    }
    target.wipeLength = 0;
    for (const ByteRange& range : target.ranges) target.wipeLength += range.length;
    return true;
}

void FileShredder::ReleaseGrowth(std::vector<Target>& targets) {
    for (Target& t : targets) {
        // Whatever a pass wrote past the end goes with the length; a sparse file's holes are holes again.
        (void)t.file->SetLength(t.dataLength);
        if (!t.sparse) continue;
        uint64_t at = 0;
        std::vector<ByteRange> holes;
        if (t.rangesKnown) {
            for (const ByteRange& range : t.ranges) {
                if (range.offset > at) holes.push_back({at, range.offset - at});
                at = std::max(at, range.offset + range.length);
            }
        }
        if (t.dataLength > at) holes.push_back({at, t.dataLength - at});
        for (const ByteRange& hole : holes) (void)t.file->Release(hole);
        (void)t.file->Flush();
    }
}

bool FileShredder::OpenStreams(const std::u16string& path, uint32_t cluster, std::vector<Target>& targets) {
    std::vector<std::u16string> names;
    // Through the open handle where the system answers there (no second open by name), else by name.
    if (targets.front().file->ListStreams(names) != FsStatus::Ok && env_.fs.ListStreams(path, names) != FsStatus::Ok) {
        return false;
    }
    for (const std::u16string& name : names) {
        Target stream;
        if (!OpenTarget(path + name, cluster, false, stream)) return false;
        targets.push_back(std::move(stream));
    }
    return true;
}

ItemOutcome FileShredder::RunPasses(std::vector<Target>& targets, bool& diskFull) {
    uint64_t onePass = 0;
    for (const Target& t : targets) onePass += t.wipeLength;
    const uint64_t itemTotal = onePass * plan_.size();
    uint64_t itemDone = 0;
    for (size_t pass = 0; pass < plan_.size(); ++pass) {
        env_.progress.SetPass(static_cast<uint32_t>(pass + 1));
        for (size_t i = 0; i < targets.size(); ++i) {
            env_.progress.SetStatus(i == 0 ? status::kOverwrite : status::kStreams);
            const uint64_t before = itemDone;
            const PassOutcome outcome =
                WriteRanges(env_, *targets[i].file, targets[i].ranges, plan_[pass],
                            [&](uint64_t done) { env_.progress.SetItemPercent(before + done, itemTotal); });
            itemDone += outcome.written;
            if (outcome.result == PassResult::Stopped) return ItemOutcome::Stopped;
            diskFull = outcome.result == PassResult::DiskFull;
            if (outcome.result != PassResult::Done) return ItemOutcome::Failed;
        }
    }
    return ItemOutcome::Destroyed;
}

bool FileShredder::TruncateAll(std::vector<Target>& targets) {
    for (Target& t : targets) {
        if (t.wipeLength != t.dataLength && t.file->SetLength(t.dataLength) != FsStatus::Ok) return false;
        // No flush here: every pass is on the device already, and the delete follows at once.
        if (t.file->SetLength(0) != FsStatus::Ok) return false;
    }
    return true;
}

uint32_t FileShredder::ClusterOf(const std::u16string& path) {
    const std::u16string folder = ParentWithSeparator(path);
    if (folder.empty() || folder != clusterFolder_ || clusterSize_ == 0) {
        clusterSize_ = env_.fs.ClusterSize(path);
        clusterFolder_ = folder;
    }
    return clusterSize_;
}

ItemOutcome FileShredder::Shred(const std::u16string& path, uint64_t expectedSize, bool& scrubbed) {
    scrubbed = false;
    PathInfo info;
    if (env_.fs.Inspect(path, info) != FsStatus::Ok || !info.exists) return ItemOutcome::Failed;
    if (info.link) return RemoveAsLink(path, info.directory);
    if (info.directory) return ItemOutcome::Failed;
    (void)env_.fs.SetNormalAttributes(path);

    const uint32_t cluster = (options_ & kOptionClusterTips) ? ClusterOf(path) : 0;
    std::vector<Target> targets(1);
    if (!OpenTarget(path, cluster, info.sparse, targets[0])) return ItemOutcome::Failed;
    if (targets[0].file->ReachesElsewhere()) {
        targets.clear();  // closed before the link goes; nothing was written through it
        return RemoveAsLink(path, false);
    }
    if ((options_ & kOptionStreams) && !OpenStreams(path, cluster, targets)) return ItemOutcome::Failed;

    int64_t delta = -static_cast<int64_t>(expectedSize);
    for (const Target& t : targets) delta += static_cast<int64_t>(t.wipeLength);
    env_.progress.AdjustJobBytes(delta);
    if (!targets[0].sparse && targets[0].wipeLength != targets[0].dataLength) {
        env_.progress.AddTipBytes(targets[0].wipeLength - targets[0].dataLength);
    }

    bool diskFull = false;
    if (const ItemOutcome outcome = RunPasses(targets, diskFull); outcome != ItemOutcome::Destroyed) {
        // A full drive ends the item, and the drive is not left full by it.
        if (diskFull) ReleaseGrowth(targets);
        return outcome;
    }
    if (env_.Stopping()) return ItemOutcome::Stopped;
    if (!TruncateAll(targets)) return ItemOutcome::Failed;
    targets.clear();

    // One handle for the renames and the removal: under Wine each lookup by name costs more than
    // the rename it serves.
    std::unique_ptr<WipeEntry> entry;
    if (env_.fs.OpenEntry(path, entry) != FsStatus::Ok || !entry) return ItemOutcome::Failed;
    if (options_ & kOptionScrubNames) {
        env_.progress.SetStatus(status::kScrubName);
        (void)ScrubName(*entry, env_.buffers.Random(), path);
    }
    env_.progress.SetStatus(status::kRemove);
    if (entry->Remove() != FsStatus::Ok) return ItemOutcome::Failed;
    entry.reset();
    scrubbed = (options_ & kOptionScrubNames) != 0;
    return ItemOutcome::Destroyed;
}

}  // namespace wipe
