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

// NoRoom: refused before anything was written, because the overwrite would need more free space
// than the drive has (it fills holes the system could not locate). VerifyFailed: every pass was
// written, but the last one did not read back as written (or could not be read); the item is kept.
enum class ItemOutcome { Destroyed, Failed, Stopped, NoRoom, VerifyFailed };

}  // namespace wipe
