// Where the passes over a file write: the ranges that hold its bytes, found without filling its holes.
#pragma once

#include <cstdint>
#include <vector>

#include "wipeengine/WipeEnv.h"

namespace wipe {

struct StorageMap {
    std::vector<ByteRange> ranges;  // where each pass writes, in order
    uint64_t wipeLength = 0;        // their sum
    // Storage the passes would newly take within the file's length (holes they fill, a compressed
    // file's growth); 0 where the file's storage is unknown.
    uint64_t growth = 0;
    // The ranges run over holes that could not be located: what a failure leaves filled must go back.
    bool fillsHoles = false;
};

enum class MapResult { Mapped, Stopped };

// Maps the first `limit` bytes of `file` (its length, or the end of its last cluster for the tip):
// all of them when the file has storage for its whole length and is not flagged `sparse`; else the
// ranges the system lists; where it lists none but the file takes less storage than its length (a
// file with holes that is not flagged sparse: every host file under Wine), the units of `unit` bytes
// that read as anything but zeros, for a unit that reads as zeros holds none of the file's bytes and
// writing it would only fill a hole. Otherwise all of it. A range reaches to the end of its last
// unit (the tip of its cluster), never beyond `limit`.
[[nodiscard]] MapResult MapStorage(WipeEnv& env, WipeFile& file, uint64_t dataLength, uint64_t limit, uint32_t unit,
                                   bool sparse, StorageMap& map);

}  // namespace wipe
