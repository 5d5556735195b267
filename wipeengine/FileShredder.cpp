// FileShredder: the steps of one file; any failure leaves the rest undone and reports the file as not destroyed.
#include "wipeengine/FileShredder.h"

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

ItemOutcome FileShredder::RemoveAsLink(const std::string& path, bool directory) {
  env_.progress.SetStatus(status::kRemoveLink);
  return env_.fs.RemoveLink(path, directory) == FsStatus::Ok ? ItemOutcome::Destroyed : ItemOutcome::Failed;
}

bool FileShredder::OpenTarget(const std::string& path, uint32_t cluster, Target& target) {
  if (env_.fs.OpenForWipe(path, target.file) != FsStatus::Ok || !target.file) return false;
  if (target.file->Size(target.dataLength) != FsStatus::Ok) return false;
  target.wipeLength = (options_ & kOptionClusterTips) ? RoundUp(target.dataLength, cluster) : target.dataLength;
  return true;
}

bool FileShredder::OpenStreams(const std::string& path, uint32_t cluster, std::vector<Target>& targets) {
  std::vector<std::string> names;
  if (env_.fs.ListStreams(path, names) != FsStatus::Ok) return false;
  for (const std::string& name : names) {
    Target stream;
    if (!OpenTarget(path + name, cluster, stream)) return false;
    targets.push_back(std::move(stream));
  }
  return true;
}

ItemOutcome FileShredder::RunPasses(std::vector<Target>& targets) {
  uint64_t onePass = 0;
  for (const Target& t : targets) onePass += t.wipeLength;
  const uint64_t itemTotal = onePass * plan_.size();
  uint64_t itemDone = 0;
  for (size_t pass = 0; pass < plan_.size(); ++pass) {
    env_.progress.SetPass(static_cast<uint32_t>(pass + 1));
    for (size_t i = 0; i < targets.size(); ++i) {
      env_.progress.SetStatus(i == 0 ? status::kOverwrite : status::kStreams);
      const uint64_t before = itemDone;
      const PassOutcome outcome = WritePass(env_, *targets[i].file, targets[i].wipeLength, plan_[pass],
                                            [&](uint64_t done) { env_.progress.SetItemPercent(before + done, itemTotal); });
      itemDone += outcome.written;
      if (outcome.result == PassResult::Stopped) return ItemOutcome::Stopped;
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

ItemOutcome FileShredder::Shred(const std::string& path, uint64_t expectedSize) {
  PathInfo info;
  if (env_.fs.Inspect(path, info) != FsStatus::Ok || !info.exists) return ItemOutcome::Failed;
  if (info.link) return RemoveAsLink(path, info.directory);
  if (info.directory) return ItemOutcome::Failed;
  (void)env_.fs.SetNormalAttributes(path);

  const uint32_t cluster = (options_ & kOptionClusterTips) ? env_.fs.ClusterSize(path) : 0;
  std::vector<Target> targets(1);
  if (!OpenTarget(path, cluster, targets[0])) return ItemOutcome::Failed;
  if (targets[0].file->ReachesElsewhere()) {
    targets.clear();  // closed before the link goes; nothing was written through it
    return RemoveAsLink(path, false);
  }
  if ((options_ & kOptionStreams) && !OpenStreams(path, cluster, targets)) return ItemOutcome::Failed;

  int64_t delta = -static_cast<int64_t>(expectedSize);
  for (const Target& t : targets) delta += static_cast<int64_t>(t.wipeLength);
  env_.progress.AdjustJobBytes(delta);
  if (targets[0].wipeLength != targets[0].dataLength) {
    env_.progress.AddTipBytes(targets[0].wipeLength - targets[0].dataLength);
  }

  if (const ItemOutcome outcome = RunPasses(targets); outcome != ItemOutcome::Destroyed) return outcome;
  if (env_.Stopping()) return ItemOutcome::Stopped;
  if (!TruncateAll(targets)) return ItemOutcome::Failed;
  targets.clear();

  std::string current = path;
  if (options_ & kOptionScrubNames) {
    env_.progress.SetStatus(status::kScrubName);
    current = ScrubName(env_.fs, env_.buffers.Random(), path);
  }
  env_.progress.SetStatus(status::kRemove);
  if (env_.fs.RemoveFile(current) != FsStatus::Ok) return ItemOutcome::Failed;
  if (options_ & kOptionScrubNames) (void)env_.fs.FlushFolder(ParentWithSeparator(path));
  return ItemOutcome::Destroyed;
}

}  // namespace wipe
