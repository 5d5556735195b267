// One job of a context: its items shredded (or their free space wiped) one after the other.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "wipeengine/FastRandom.h"
#include "wipeengine/Progress.h"
#include "wipeengine/WipeEnv.h"
#include "wipeengine/WipeFs.h"

namespace wipe {

inline constexpr int kActionFreeSpace = 0;
inline constexpr int kActionFiles = 1;
// Enough to keep a disk's queue and its journal busy with flushes; more only adds threads.
inline constexpr unsigned kFilesInFlight = 4;

struct JobOrder {
    int action = kActionFiles;
    int methodCode = 0;
    int passCount = 0;
    uint32_t options = 0;
    std::vector<std::u16string> items;
    // Files worked on at once (those of at most one buffer); 1 for one after the other.
    unsigned filesInFlight = kFilesInFlight;
};

struct JobReport {
    std::vector<std::u16string> notDestroyed;  // paths as they were added
    std::vector<ItemOutcome> why;              // by the same index: what kept each
    // Those of them refused before anything was written: their overwrite would not fit the free space.
    std::vector<std::u16string> noRoom;
    // Those of them whose last pass did not read back as written (ZV_OPT_VERIFY): kept, reason "verify failed".
    std::vector<std::u16string> verifyFailed;
    bool stopped = false;
};

// The interface's reason code (ZV_REASON_*) of an item that was not destroyed.
[[nodiscard]] int32_t ReasonCode(ItemOutcome outcome);

// Runs a job to its end or to a stop request; never throws. An item that fails is recorded with
// why, and the job goes on; on a stop the item in work (Partial, or NotReached when nothing of it
// was written) and those after it (NotReached) are recorded.
[[nodiscard]] JobReport RunJob(WipeFs& fs, const JobOrder& order, Progress& progress, const std::atomic<bool>& stop,
                               FastRandom rng);

}  // namespace wipe
