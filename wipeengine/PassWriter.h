// One pass over a file: the chunks of the pass buffers written from offset 0, then a flush to the device.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "wipeengine/WipeEnv.h"

namespace wipe {

// VerifyFailed: written, but what was read back differs (or could not be read).
enum class PassResult { Done, Stopped, Failed, DiskFull, VerifyFailed };

struct PassOutcome {
    PassResult result = PassResult::Done;
    uint64_t written = 0;
    FsStatus failure = FsStatus::Ok;  // the first failed write or flush: why the pass failed
};

// Writes `pattern` over the first `length` bytes of `file`; a stop request is honoured before every
// chunk, so a stop takes effect within one buffer write, and the flush is then left out.
// `onChunk` gets the bytes of the pass written so far.
[[nodiscard]] PassOutcome WritePass(WipeEnv& env, WipeFile& file, uint64_t length, const PassPattern& pattern,
                                    const std::function<void(uint64_t)>& onChunk = {});
// The same over the given ranges of the file, one after the other (the allocated ranges of a
// sparse file); `onChunk` counts the bytes of all ranges together. A range that fails does not end
// the pass: the ranges after it are written all the same (their bytes must not outlive the failure),
// and what landed is flushed; the result is the first failure.
[[nodiscard]] PassOutcome WriteRanges(WipeEnv& env, WipeFile& file, const std::vector<ByteRange>& ranges,
                                      const PassPattern& pattern, const std::function<void(uint64_t)>& onChunk = {});

// Like WritePass, but for filling free space: writes until `limit` bytes or the disk is full, and on
// a full disk goes on with ever smaller chunks down to `smallest` bytes so that the last clusters are
// taken too. A full disk ends the fill with result DiskFull. Without `flush` the caller flushes the file itself
// (while it goes on with other work).
[[nodiscard]] PassOutcome FillUntilFull(WipeEnv& env, WipeFile& file, uint64_t limit, const PassPattern& pattern,
                                        size_t smallest, const std::function<void(uint64_t)>& onChunk = {},
                                        bool flush = true);

}  // namespace wipe
