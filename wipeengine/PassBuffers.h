// The bytes of each pass: a fixed pattern filled once, or random data produced ahead by a generator thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "wipeengine/AlignedBuffer.h"
#include "wipeengine/FastRandom.h"
#include "wipeengine/Monitor.h"
#include "wipeengine/PassPlan.h"

namespace wipe {

// A multiple of 3 (fixed three-byte patterns restart at every chunk) and of the page size. Kept small: over
// a file whose pages are not in the host's cache, 3 MiB writes under Wine were throttled to a fraction
// of the speed of 1.5 MiB writes (the whole 1 GiB job 2.3 s against 1.5 s); much smaller chunks cost
// more requests per pass where the file is cached.
inline constexpr size_t kBufferSize = 3u << 19;

// The bytes of buffer number `sequence` of a random pass keyed `key`: the first `length` bytes of the
// generator of `stream` keyed so with the sequence number as its nonce. A pass is thus regenerated
// buffer by buffer from its key and stream alone, to check what was written, without ever keeping the
// pass in memory.
void FillSeededBuffer(const FastRandom::Key& key, uint64_t sequence, uint8_t* out, size_t length,
                      FastRandom::Stream stream = FastRandom::Fastest());

// Keeps the next buffers of random data ready while the current one is being written, so random
// passes run at disk speed rather than at disk plus generator speed. A page-cache write is faster
// than one core's ChaCha20, so more than one thread fills. Buffer n (from 0, in the order Next hands
// them out) holds FillSeededBuffer(key, n), whichever thread filled it.
class RandomPipe {
public:
    RandomPipe(const FastRandom::Key& key, size_t bufferSize, unsigned producers,
               FastRandom::Stream stream = FastRandom::Fastest());
    ~RandomPipe();
    RandomPipe(const RandomPipe&) = delete;
    RandomPipe& operator=(const RandomPipe&) = delete;

    // The next full buffer; the one returned before goes back to the generators. A buffer no generator
    // has begun yet is made by the caller at once, so a writer never waits for a thread that is not running.
    [[nodiscard]] const uint8_t* Next();

    // Producers for this machine: up to 2, leaving a core for the writer.
    [[nodiscard]] static unsigned DefaultProducers();

    // Whether a pipe makes `bytes` of `stream` in buffers of `bufferSize` faster than its user would
    // in place. Not within one buffer (a thread would only cost time), and not for AES-CTR: it makes
    // a buffer in a tenth of the time the buffer takes to write, and a buffer made on the core that
    // writes it is still in that core's cache, while one handed over from another core is not and
    // waits for that core to be scheduled. Measured under Wine, 1 GiB: on a busy machine the pass took
    // 0.89 s made in place, 0.97 s through a pipe, 0.89 s for a fixed pattern; on a quiet one 0.64 s
    // in place, 0.67 s through a pipe.
    [[nodiscard]] static bool Pays(FastRandom::Stream stream, uint64_t bytes, size_t bufferSize);

private:
    enum class State { Empty, Filling, Full, InUse };
    void Run();

    std::vector<AlignedBuffer> buffers_;
    std::vector<State> states_;
    FastRandom::Key key_;
    FastRandom::Stream stream_;
    uint64_t nextSequence_ = 0;
    size_t nextFill_ = 0;
    size_t nextTake_ = 0;
    int inUse_ = -1;
    bool quit_ = false;
    Monitor monitor_;
    std::vector<std::thread> threads_;
};

class PassBuffers {
public:
    PassBuffers(FastRandom rng, size_t bufferSize = kBufferSize);

    [[nodiscard]] size_t BufferSize() const { return bufferSize_; }
    // Prepares the chunks of one pass of `length` bytes.
    void BeginPass(const PassPattern& pattern, uint64_t length);
    // The next chunk (at most BufferSize bytes, `length` of them used); valid until the next call.
    [[nodiscard]] const uint8_t* Next(size_t length);
    // Of a random pass: its key and stream, and the number of the buffer the last Next gave (see
    // FillSeededBuffer). The stream is that of the generator the buffers were made with.
    [[nodiscard]] const FastRandom::Key& PassKey() const { return passKey_; }
    [[nodiscard]] FastRandom::Stream PassStream() const { return rng_.GetStream(); }
    [[nodiscard]] uint64_t LastBuffer() const { return nextBuffer_ - 1; }
    // Ends the pass and its generator thread.
    void EndPass();
    // Random bytes outside the passes (names, pattern characters).
    [[nodiscard]] FastRandom& Random() { return rng_; }

private:
    FastRandom rng_;
    size_t bufferSize_;
    AlignedBuffer fixed_;
    PassPattern fixedHolds_;
    bool fixedValid_ = false;
    size_t fixedFilled_ = 0;  // how much of the buffer holds the pattern
    bool random_ = false;
    FastRandom::Key passKey_{};
    uint64_t nextBuffer_ = 0;
    std::unique_ptr<RandomPipe> pipe_;
};

}  // namespace wipe
