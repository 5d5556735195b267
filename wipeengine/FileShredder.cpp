// FileShredder: the steps of one file; any failure leaves the rest undone, gives back the storage the passes took, and
// reports the file as not destroyed.
#include "wipeengine/FileShredder.h"

#include <algorithm>

#include "wipeengine/NameScrubber.h"
#include "wipeengine/PassWriter.h"
#include "wipeengine/Paths.h"

namespace wipe {

namespace {

// The unit a file is read in to find its data where the system does not list it, when its cluster
// size is not known. Any size finds every byte; the cluster size also keeps the passes from taking
// storage the file did not have.
constexpr uint32_t kDefaultUnit = 4096;

uint64_t RoundUp(uint64_t value, uint32_t unit) {
    if (unit == 0 || value % unit == 0) return value;
    return value + (unit - value % unit);
}

}  // namespace

ItemOutcome FileShredder::RemoveAsLink(const std::u16string& path, bool directory) {
    env_.progress.SetStatus(status::kRemoveLink);
    return env_.fs.RemoveLink(path, directory) == FsStatus::Ok ? ItemOutcome::Destroyed : ItemOutcome::LinkRefused;
}

FsStatus FileShredder::OpenTarget(const std::u16string& path, bool sparse, Target& target) {
    FsStatus status = env_.fs.OpenForWipe(path, target.file);
    if (status == FsStatus::Ok && !target.file) status = FsStatus::Failed;
    if (status == FsStatus::Ok) status = target.file->Size(target.dataLength);
    target.sparse = sparse;
    return status;
}

bool FileShredder::MapTargets(std::vector<Target>& targets, uint32_t cluster) {
    for (Target& t : targets) {
        const uint64_t limit = (options_ & kOptionClusterTips) ? RoundUp(t.dataLength, cluster) : t.dataLength;
        if (MapStorage(env_, *t.file, t.dataLength, limit, cluster != 0 ? cluster : kDefaultUnit, t.sparse, t.map) ==
            MapResult::Stopped) {
            return false;
        }
    }
    return true;
}

void FileShredder::ReleaseGrowth(std::vector<Target>& targets) {
    for (Target& t : targets) {
        // Whatever a pass wrote past the end goes with the length, whatever the file.
        (void)t.file->SetLength(t.dataLength);
        if (!t.sparse) continue;
        std::vector<ByteRange> holes;
        if (t.map.fillsHoles) {
            // Where its holes lay is unknown: what the passes covered holds their pattern and may go;
            // beyond it the old bytes keep their storage, for they were never overwritten.
            const uint64_t end = std::min(t.reached, t.dataLength);
            if (end > 0) holes.push_back({0, end});
        } else {
            uint64_t at = 0;
            for (const ByteRange& range : t.map.ranges) {
                if (range.offset > at) holes.push_back({at, range.offset - at});
                at = std::max(at, range.offset + range.length);
            }
            if (t.dataLength > at) holes.push_back({at, t.dataLength - at});
        }
        if (holes.empty()) continue;
        // The pattern reaches the device before its storage goes: storage given back with the pattern
        // still in the cache would keep the old bytes.
        (void)t.file->Flush();
        for (const ByteRange& hole : holes) (void)t.file->Release(hole);
        (void)t.file->Flush();
    }
}

FsStatus FileShredder::OpenStreams(const std::u16string& path, std::vector<Target>& targets) {
    std::vector<std::u16string> names;
    // Through the open handle where the system answers there (no second open by name), else by name.
    if (targets.front().file->ListStreams(names) != FsStatus::Ok) {
        if (const FsStatus listed = env_.fs.ListStreams(path, names); listed != FsStatus::Ok) return listed;
    }
    for (const std::u16string& name : names) {
        Target stream;
        if (const FsStatus opened = OpenTarget(path + name, false, stream); opened != FsStatus::Ok) return opened;
        targets.push_back(std::move(stream));
    }
    return FsStatus::Ok;
}

ItemOutcome FileShredder::RunPasses(std::vector<Target>& targets) {
    uint64_t onePass = 0;
    for (const Target& t : targets) onePass += t.map.wipeLength;
    const uint64_t itemTotal = onePass * plan_.size();
    uint64_t itemDone = 0;
    // The last pass is read back when asked: what each of its writes put where is noted per target.
    const bool verify = (options_ & kOptionVerify) != 0;
    std::vector<PassRecord> records(verify ? targets.size() : 0);
    for (size_t pass = 0; pass < plan_.size(); ++pass) {
        env_.progress.SetPass(static_cast<uint32_t>(pass + 1));
        const bool last = pass + 1 == plan_.size();
        for (size_t i = 0; i < targets.size(); ++i) {
            Target& t = targets[i];
            env_.progress.SetStatus(i == 0 ? status::kOverwrite : status::kStreams);
            const uint64_t before = itemDone;
            const RecordingScope recording(env_, verify && last ? &records[i] : nullptr);
            const PassOutcome outcome = WriteRanges(env_, *t.file, t.map.ranges, plan_[pass], [&](uint64_t done) {
                env_.progress.SetItemPercent(before + done, itemTotal);
            });
            itemDone += outcome.written;
            // Such a target's one range starts at 0, so what landed is how far the pass came.
            if (t.map.fillsHoles) {
                t.reached =
                    std::max(t.reached, outcome.result == PassResult::Done ? t.map.wipeLength : outcome.written);
            }
            if (outcome.result == PassResult::Stopped) {
                // Nothing written yet: the file is as it was.
                return itemDone > 0 ? ItemOutcome::Partial : ItemOutcome::NotReached;
            }
            if (outcome.result == PassResult::DiskFull) return ItemOutcome::DiskFull;
            if (outcome.result != PassResult::Done) return FailureOf(outcome.failure);
        }
    }
    // Every pass is done, but the stop comes before the truncation and the delete: overwritten, still there.
    if (env_.Stopping()) return ItemOutcome::Partial;
    return verify ? VerifyTargets(targets, records) : ItemOutcome::Destroyed;
}

// Every pass is on the device (each was flushed): the last one is read back past the cache, the
// content, its cluster tip and every stream, before anything is truncated.
ItemOutcome FileShredder::VerifyTargets(std::vector<Target>& targets, const std::vector<PassRecord>& records) {
    const auto passes = static_cast<uint32_t>(plan_.size());
    env_.progress.SetStatus(VerifyStatus(passes, passes));
    uint64_t total = 0;
    for (const PassRecord& record : records) total += record.Bytes();
    env_.progress.SetItemPercent(0, total);
    uint64_t before = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        const bool same = VerifyPass(env_, *targets[i].file, records[i],
                                     [&](uint64_t done) { env_.progress.SetItemPercent(before + done, total); });
        if (!same) return env_.Stopping() ? ItemOutcome::Partial : ItemOutcome::VerifyFailed;
        before += records[i].Bytes();
    }
    return ItemOutcome::Destroyed;
}

ItemOutcome FileShredder::Overwrite(const std::u16string& path, uint64_t expectedSize, std::vector<Target>& targets) {
    uint64_t growth = 0;
    for (const Target& t : targets) growth += t.map.growth;
    // Filling holes that could not be located takes free space: refused up front when it does not fit,
    // rather than leaving the drive full and the file half done.
    if (!ledger_.Promise(env_.fs, ParentWithSeparator(path), growth)) {
        env_.progress.SetStatus(status::kNoRoom);
        env_.progress.AdjustJobBytes(-static_cast<int64_t>(expectedSize));
        return ItemOutcome::NoRoom;
    }
    int64_t delta = -static_cast<int64_t>(expectedSize);
    for (const Target& t : targets) delta += static_cast<int64_t>(t.map.wipeLength);
    env_.progress.AdjustJobBytes(delta);
    uint64_t tip = 0;
    for (const ByteRange& range : targets.front().map.ranges) {
        const uint64_t dataLength = targets.front().dataLength;
        if (range.offset + range.length > dataLength)
            tip += range.offset + range.length - std::max(range.offset, dataLength);
    }
    if (tip > 0) env_.progress.AddTipBytes(tip);

    ItemOutcome outcome = RunPasses(targets);
    if (outcome == ItemOutcome::Destroyed) TrimOnFlash(path, targets);
    if (outcome != ItemOutcome::Destroyed) {
        // Also after a stop: the file keeps its old length, whatever the passes wrote past it.
        ReleaseGrowth(targets);
    } else if (const FsStatus truncated = TruncateAll(targets); truncated != FsStatus::Ok) {
        outcome = FailureOf(truncated);
    }
    ledger_.Return(growth);
    return outcome;
}

void FileShredder::TrimOnFlash(const std::u16string& path, std::vector<Target>& targets) {
    if (!env_.fs.OnFlashDrive(path)) return;
    // The device may keep older copies of the blocks elsewhere: told that the file's ranges hold
    // nothing, it can discard them. Where it cannot be told, the file goes on as anywhere else.
    for (Target& t : targets) (void)t.file->Trim(t.map.ranges);
}

FsStatus FileShredder::TruncateAll(std::vector<Target>& targets) {
    // Removing the file's last name gives its storage back with it: a truncation first would only
    // cost a request. Another name (a hard link) keeps the storage, and the overwritten bytes with
    // it, unless the length goes to zero here; so does a file whose names cannot be counted.
    uint32_t links = 0;
    const bool lastName = targets.front().file->Links(links) == FsStatus::Ok && links == 1;
    for (Target& t : targets) {
        if (t.map.wipeLength != t.dataLength) {
            if (const FsStatus status = t.file->SetLength(t.dataLength); status != FsStatus::Ok) return status;
        }
        if (lastName) continue;
        // No flush here: every pass is on the device already, and the delete follows at once.
        if (const FsStatus status = t.file->SetLength(0); status != FsStatus::Ok) return status;
    }
    return FsStatus::Ok;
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
    if (const FsStatus inspected = env_.fs.Inspect(path, info); inspected != FsStatus::Ok) return FailureOf(inspected);
    if (!info.exists) return ItemOutcome::NotFound;
    if (info.link) return RemoveAsLink(path, info.directory);
    if (info.directory) return ItemOutcome::Failed;
    (void)env_.fs.SetNormalAttributes(path);

    std::vector<Target> targets(1);
    if (const FsStatus opened = OpenTarget(path, info.sparse, targets[0]); opened != FsStatus::Ok) {
        return FailureOf(opened);
    }
    if (targets[0].file->ReachesElsewhere()) {
        targets.clear();  // closed before the link goes; nothing was written through it
        return RemoveAsLink(path, false);
    }
    if (options_ & kOptionStreams) {
        if (const FsStatus opened = OpenStreams(path, targets); opened != FsStatus::Ok) return FailureOf(opened);
    }
    if (!MapTargets(targets, (options_ & kOptionClusterTips) ? ClusterOf(path) : 0)) return ItemOutcome::NotReached;
    if (const ItemOutcome outcome = Overwrite(path, expectedSize, targets); outcome != ItemOutcome::Destroyed) {
        return outcome;
    }
    // One handle for the renames and the removal: under Wine each lookup by name costs more than
    // the rename it serves. The file's own handle where it may (the streams' handles closed first, as
    // they would keep the name from moving), else one opened on the entry.
    targets.resize(1);
    std::unique_ptr<WipeEntry> entry;
    if (targets[0].file->TakeEntry(entry) != FsStatus::Ok || !entry) {
        entry.reset();
        targets.clear();
        if (const FsStatus opened = env_.fs.OpenEntry(path, entry); opened != FsStatus::Ok || !entry) {
            return opened != FsStatus::Ok ? FailureOf(opened) : ItemOutcome::Failed;
        }
    }
    targets.clear();
    if (options_ & kOptionScrubNames) {
        env_.progress.SetStatus(status::kScrubName);
        (void)ScrubName(*entry, env_.buffers.Random(), path);
    }
    env_.progress.SetStatus(status::kRemove);
    if (const FsStatus removed = entry->Remove(); removed != FsStatus::Ok) return FailureOf(removed);
    entry.reset();
    scrubbed = (options_ & kOptionScrubNames) != 0;
    return ItemOutcome::Destroyed;
}

}  // namespace wipe
