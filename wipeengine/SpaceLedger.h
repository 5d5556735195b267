// The free space promised to the overwrites of the files in flight, so that files worked on at once
// do not each count on the same free space.
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>

#include "wipeengine/WipeFs.h"

namespace wipe {

class SpaceLedger {
public:
    // Promises `growth` bytes on the volume of `path` when they fit beside what is promised already,
    // with a spare for the file system's own bookkeeping of the new storage (block maps, runs).
    // Promised also when the free space cannot be asked for: the overwrite then gives back what it
    // filled if it fails. Each promise kept is returned once the file is done.
    [[nodiscard]] bool Promise(WipeFs& fs, const std::u16string& path, uint64_t growth) {
        if (growth == 0) return true;
        std::lock_guard lock(mutex_);
        uint64_t freeBytes = 0;
        if (fs.FreeSpace(path, freeBytes) == FsStatus::Ok) {
            const uint64_t needed = growth + growth / 64 + kSpareBytes;
            if (needed < growth || freeBytes < promised_ || freeBytes - promised_ < needed) return false;
        }
        promised_ += growth;
        return true;
    }
    void Return(uint64_t growth) {
        std::lock_guard lock(mutex_);
        promised_ -= std::min(promised_, growth);
    }

private:
    static constexpr uint64_t kSpareBytes = 64u << 10;
    std::mutex mutex_;
    uint64_t promised_ = 0;
};

}  // namespace wipe
