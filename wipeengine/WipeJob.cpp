// RunJob: the pass plan is made per job (fresh DoD characters), the job's size is counted up front for the estimate.
#include "wipeengine/WipeJob.h"

#include "wipeengine/WipeEngineApi.h"

#include "wipeengine/FilePool.h"
#include "wipeengine/FreeSpaceWiper.h"
#include "wipeengine/PassPlan.h"
#include "wipeengine/Paths.h"

namespace wipe {

namespace {

// For a free-space item this is the free space of its drive root, for a file its size; it is 0
// when the root is empty, a call fails, the path is missing or it is a folder.
uint64_t ItemBytes(WipeFs& fs, int action, const std::u16string& item) {
    if (action == kActionFreeSpace) {
        uint64_t freeBytes = 0;
        const std::u16string root = DriveRoot(item);
        return !root.empty() && fs.FreeSpace(root, freeBytes) == FsStatus::Ok ? freeBytes : 0;
    }
    PathInfo info;
    return fs.Inspect(item, info) == FsStatus::Ok && info.exists && !info.directory ? info.size : 0;
}

// notDestroyed and why grow together, so an item's reason sits at the same index as its path.
void Record(JobReport& report, const std::u16string& item, ItemOutcome why) {
    report.notDestroyed.push_back(item);
    report.why.push_back(why);
}

// Items are handed over in order until a stop is seen. Then the outcome the pool holds for each
// item decides its record, and the extra lists for NoRoom and VerifyFailed.
void ShredFiles(WipeEnv& env, const PassPlan& plan, const JobOrder& order, const std::vector<uint64_t>& sizes,
                JobReport& report) {
    FilePool pool(env, plan, order.options, order.items, order.filesInFlight);
    size_t handedOver = 0;
    // If BufferSize were 1 MiB, a 3 MiB file would run on this thread through RunHere, and a 200
    // KiB file would go to the pool through Submit.
    for (; handedOver < order.items.size() && !env.Stopping(); ++handedOver) {
        // A file of more than one buffer gains nothing from company, and alone its stop is one write away.
        if (sizes[handedOver] > env.buffers.BufferSize()) {
            pool.RunHere(handedOver, sizes[handedOver]);
        } else {
            pool.Submit(handedOver, sizes[handedOver]);
        }
    }
    pool.Finish();
    // With 5 items and a stop seen before the fourth, handedOver is 3, so the job counts as
    // stopped even if no outcome is Partial or NotReached.
    report.stopped = handedOver < order.items.size();
    for (size_t i = 0; i < order.items.size(); ++i) {
        const ItemOutcome outcome = pool.Outcomes()[i];
        if (IsStop(outcome)) report.stopped = true;
        if (outcome != ItemOutcome::Destroyed) Record(report, order.items[i], outcome);
        if (outcome == ItemOutcome::NoRoom) report.noRoom.push_back(order.items[i]);
        if (outcome == ItemOutcome::VerifyFailed) report.verifyFailed.push_back(order.items[i]);
    }
}

// The three DoD characters are the low three bytes of one random word, so each job gets its own
// plan. The sizes are counted before any work so that BeginJob gets the pass count and the bytes
// of one pass.
JobReport Run(WipeFs& fs, const JobOrder& order, Progress& progress, const std::atomic<bool>& stop, FastRandom& rng) {
    JobReport report;
    DodCharacters chars;
    const uint32_t picked = rng.NextU32();
    chars.first = static_cast<uint8_t>(picked);
    chars.single = static_cast<uint8_t>(picked >> 8);
    chars.second = static_cast<uint8_t>(picked >> 16);
    const PassPlan plan = MakePassPlan(order.methodCode, order.passCount, chars);

    std::vector<uint64_t> sizes;
    uint64_t onePass = 0;
    for (const std::u16string& item : order.items) {
        sizes.push_back(ItemBytes(fs, order.action, item));
        onePass += sizes.back();
    }
    progress.BeginJob(static_cast<uint32_t>(plan.size()), onePass);

    PassBuffers buffers(rng.Fork());
    WipeEnv env{fs, buffers, progress, stop};
    // A files job with an empty plan also takes this branch. There Wipe is never called, so each
    // item it reaches is recorded as Failed.
    if (order.action == kActionFiles && !plan.empty()) {
        ShredFiles(env, plan, order, sizes, report);
    } else {
        FreeSpaceWiper wiper(env, plan, order.options);
        for (const std::u16string& item : order.items) {
            // After a stop the loop still runs to the end, recording every remaining item as
            // NotReached.
            if (env.Stopping()) {
                report.stopped = true;
                Record(report, item, ItemOutcome::NotReached);
                continue;
            }
            progress.SetItem(item);
            ItemOutcome outcome = ItemOutcome::Failed;
            if (!plan.empty()) outcome = wiper.Wipe(item);
            if (IsStop(outcome)) report.stopped = true;
            if (outcome != ItemOutcome::Destroyed) Record(report, item, outcome);
            if (outcome == ItemOutcome::VerifyFailed) report.verifyFailed.push_back(item);
        }
    }
    progress.EndJob(report.stopped);
    return report;
}

}  // namespace

// DiskFull and NoRoom share one reason code. Destroyed, Failed and any other outcome fall to
// ZV_REASON_FAILED.
int32_t ReasonCode(ItemOutcome outcome) {
    switch (outcome) {
        case ItemOutcome::Locked: return ZV_REASON_LOCKED;
        case ItemOutcome::AccessDenied: return ZV_REASON_ACCESS_DENIED;
        case ItemOutcome::DiskFull:
        case ItemOutcome::NoRoom: return ZV_REASON_DISK_FULL;
        case ItemOutcome::NotFound: return ZV_REASON_NOT_FOUND;
        case ItemOutcome::LinkRefused: return ZV_REASON_LINK_REFUSED;
        case ItemOutcome::VerifyFailed: return ZV_REASON_VERIFY_FAILED;
        case ItemOutcome::Partial: return ZV_REASON_PARTIAL;
        case ItemOutcome::NotReached: return ZV_REASON_NOT_REACHED;
        default: return ZV_REASON_FAILED;
    }
}

// When Run throws, the outcomes it had reached are lost: every item of the order is reported as
// not destroyed with Failed, and the job as stopped.
JobReport RunJob(WipeFs& fs, const JobOrder& order, Progress& progress, const std::atomic<bool>& stop, FastRandom rng) {
    try {
        return Run(fs, order, progress, stop, rng);
    } catch (...) {
        // Out of memory or a failed thread start: nothing here can be vouched for as destroyed.
        JobReport report;
        report.stopped = true;
        // Copying the items and ending the progress can throw as well. That exception is swallowed
        // so RunJob never throws, and the report may then be only partly filled.
        try {
            report.notDestroyed = order.items;
            report.why.assign(order.items.size(), ItemOutcome::Failed);
            progress.EndJob(true);
        } catch (...) {
        }
        return report;
    }
}

}  // namespace wipe
