// The write loops of a pass, shared by file shredding, cluster tips and the free-space fill.
#include "wipeengine/PassWriter.h"

#include <algorithm>

#include "wipeengine/PassVerifier.h"

namespace wipe {

PassOutcome WritePass(WipeEnv& env, WipeFile& file, uint64_t length, const PassPattern& pattern,
                      const std::function<void(uint64_t)>& onChunk) {
    // A single range from offset 0, so a whole-file pass stops, fails and flushes exactly as a
    // ranged one does.
    return WriteRanges(env, file, {ByteRange{0, length}}, pattern, onChunk);
}

PassOutcome WriteRanges(WipeEnv& env, WipeFile& file, const std::vector<ByteRange>& ranges, const PassPattern& pattern,
                        const std::function<void(uint64_t)>& onChunk) {
    PassOutcome outcome;
    uint64_t total = 0;
    for (const ByteRange& range : ranges) total += range.length;
    // BeginPass gets the bytes of all ranges together, and EndPass below runs on every path out,
    // after the loops.
    env.buffers.BeginPass(pattern, total);
    // The record reads key and stream only after BeginPass has set them for this pass, so the
    // check can regenerate the same buffers.
    if (env.record) env.record->Begin(pattern, env.buffers.PassKey(), env.buffers.PassStream());
    for (const ByteRange& range : ranges) {
        uint64_t done = 0;
        while (done < range.length) {
            if (env.Stopping()) {
                outcome.result = PassResult::Stopped;
                break;
            }
            // At most one buffer per write: with a 1 MiB buffer, a 2.5 MiB range goes out as 1, 1
            // and 0.5 MiB.
            const size_t chunk = static_cast<size_t>(std::min<uint64_t>(env.buffers.BufferSize(), range.length - done));
            size_t landed = 0;
            const FsStatus status = file.Write(range.offset + done, env.buffers.Next(chunk), chunk, landed);
            // Recorded with the full chunk length even when fewer bytes landed, so PassRecord::Add
            // can tell whether the next chunk continues the run; a write that landed nothing adds
            // no run.
            if (env.record) env.record->Add(range.offset + done, landed, env.buffers.LastBuffer(), chunk);
            done += landed;
            outcome.written += landed;
            env.progress.AddWritten(landed);
            if (status != FsStatus::Ok) {
                // Only the first failure is kept; a later range failing leaves result and failure
                // as they are.
                if (outcome.result == PassResult::Done) {
                    outcome.result = status == FsStatus::DiskFull ? PassResult::DiskFull : PassResult::Failed;
                    outcome.failure = status;
                }
                // Leaves only this range; the outer loop goes on with the next, and only Stopped
                // ends it.
                break;  // on with the next range
            }
            if (onChunk) onChunk(outcome.written);
        }
        if (outcome.result == PassResult::Stopped) break;
    }
    env.buffers.EndPass();
    if (outcome.result == PassResult::Stopped) return outcome;
    // A stop that comes after the last chunk still counts as Stopped, and the flush is left out.
    if (outcome.result == PassResult::Done && env.Stopping()) {
        outcome.result = PassResult::Stopped;
        return outcome;
    }
    // The flush runs after a failed range too, so the bytes that landed reach the device; its own
    // failure shows only when nothing failed before.
    if (const FsStatus flushed = file.Flush(); flushed != FsStatus::Ok && outcome.result == PassResult::Done) {
        outcome.result = PassResult::Failed;
        outcome.failure = flushed;
    }
    return outcome;
}

PassOutcome FillUntilFull(WipeEnv& env, WipeFile& file, uint64_t limit, const PassPattern& pattern, size_t smallest,
                          const std::function<void(uint64_t)>& onChunk, bool flush) {
    PassOutcome outcome;
    env.buffers.BeginPass(pattern, limit);
    if (env.record) env.record->Begin(pattern, env.buffers.PassKey(), env.buffers.PassStream());
    size_t chunkLimit = env.buffers.BufferSize();
    // The file is filled from offset 0 without gaps, so the bytes written so far are also the
    // offset of the next write.
    while (outcome.written < limit) {
        if (env.Stopping()) {
            outcome.result = PassResult::Stopped;
            break;
        }
        const size_t chunk = static_cast<size_t>(std::min<uint64_t>(chunkLimit, limit - outcome.written));
        size_t landed = 0;
        const FsStatus status = file.Write(outcome.written, env.buffers.Next(chunk), chunk, landed);
        if (env.record) env.record->Add(outcome.written, landed, env.buffers.LastBuffer(), chunk);
        outcome.written += landed;
        env.progress.AddWritten(landed);
        if (onChunk) onChunk(outcome.written);
        // The bytes that landed stay counted, and the loop tries again at the new offset with half
        // the chunk: with 12288 and smallest 4096 it goes to 6144, then 3072 < 4096 ends the fill
        // as DiskFull.
        if (status == FsStatus::DiskFull) {
            // Halving a multiple of 3 keeps chunks multiples of 3 down to the smallest size worth trying.
            if (chunkLimit / 2 < smallest) {
                outcome.result = PassResult::DiskFull;
                break;
            }
            chunkLimit /= 2;
            continue;
        }
        if (status != FsStatus::Ok) {
            outcome.result = PassResult::Failed;
            break;
        }
    }
    env.buffers.EndPass();
    // A stopped fill is never flushed, and without `flush` the caller gets the file unflushed.
    if (outcome.result == PassResult::Stopped || !flush) return outcome;
    // A failed flush turns only Done into Failed; a DiskFull result stays.
    if (file.Flush() != FsStatus::Ok && outcome.result == PassResult::Done) outcome.result = PassResult::Failed;
    return outcome;
}

}  // namespace wipe
