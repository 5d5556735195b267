// What every part of a job works with: the file system, the pass buffers, the progress and the stop request.
#pragma once

#include <atomic>
#include <cstdint>

#include "wipeengine/PassBuffers.h"
#include "wipeengine/Progress.h"
#include "wipeengine/WipeFs.h"

namespace wipe {

// Option flags of a context, as the interface names them.
inline constexpr uint32_t kOptionClusterTips = 0x01;
inline constexpr uint32_t kOptionScrubNames = 0x02;
inline constexpr uint32_t kOptionStreams = 0x04;
inline constexpr uint32_t kOptionFreeRecords = 0x20;
inline constexpr uint32_t kOptionFreeTips = 0x40;
inline constexpr uint32_t kOptionFreeDirEntries = 0x80;
inline constexpr uint32_t kOptionVerify = 0x10;

class PassRecord;

struct WipeEnv {
    WipeFs& fs;
    PassBuffers& buffers;
    Progress& progress;
    const std::atomic<bool>& stop;
    // While set, the pass writer notes here what each of its writes put where (the pass to be read back).
    PassRecord* record = nullptr;

    [[nodiscard]] bool Stopping() const { return stop.load(std::memory_order_relaxed); }
};

// What became of one item; everything but Destroyed leaves it in place. NoRoom: refused before
// anything was written, because the overwrite would need more free space than the drive has (it fills
// holes the system could not locate). Partial: stopped after some of it was overwritten (its length is
// set back); NotReached: stopped before anything of it was written. VerifyFailed: every pass was
// written, but the last one did not read back as written (or could not be read); the item is kept.
enum class ItemOutcome {
    Destroyed,
    Failed,  // any other error
    Locked,
    AccessDenied,
    DiskFull,
    NotFound,
    LinkRefused,  // a link that could not be removed as a link
    VerifyFailed,
    NoRoom,
    Partial,
    NotReached,
};

[[nodiscard]] inline bool IsStop(ItemOutcome outcome) {
    return outcome == ItemOutcome::Partial || outcome == ItemOutcome::NotReached;
}

// The outcome of an item whose step failed with `status`: why it survived.
[[nodiscard]] inline ItemOutcome FailureOf(FsStatus status) {
    switch (status) {
        case FsStatus::Locked: return ItemOutcome::Locked;
        case FsStatus::AccessDenied: return ItemOutcome::AccessDenied;
        case FsStatus::DiskFull: return ItemOutcome::DiskFull;
        case FsStatus::NotFound: return ItemOutcome::NotFound;
        default: return ItemOutcome::Failed;
    }
}

}  // namespace wipe
