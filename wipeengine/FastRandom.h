// The fast cryptographic generator of random passes: AES-256 in counter mode where the processor has AES
// instructions, ChaCha20 elsewhere, keyed from the system's random source.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "wipeengine/AesCtr.h"
#include "wipeengine/ChaCha20.h"

namespace wipe {

class FastRandom {
public:
    using Key = std::array<uint8_t, 32>;

    // The keystream a generator produces. Both are sound streams of a 256-bit key; a key and nonce
    // give the same bytes again only through the same stream, so writer and checker of a pass use one
    // process's choice.
    enum class Stream { ChaCha20, AesCtr };
    // The faster stream on this processor: AES-CTR where it has AES instructions, ChaCha20 elsewhere.
    [[nodiscard]] static Stream Fastest();

    explicit FastRandom(const Key& key, uint64_t nonce = 0, Stream stream = Fastest());
    // The key and the unused output go with the generator: a later reader of this memory learns
    // nothing of the patterns written.
    ~FastRandom();
    FastRandom(const FastRandom&) = default;
    FastRandom& operator=(const FastRandom&) = default;

    // A generator keyed from the system source; empty when that source failed, because a random pass
    // must never silently fall back to predictable data.
    [[nodiscard]] static std::optional<FastRandom> FromSystem();

    // An independent generator keyed from this one's output, for another thread.
    [[nodiscard]] FastRandom Fork();

    [[nodiscard]] Stream GetStream() const { return stream_; }

    void Fill(uint8_t* out, size_t length);
    [[nodiscard]] uint32_t NextU32();

private:
    // Both streams come in groups of this many bytes.
    static constexpr size_t kGroupBytes = chacha::kGroupBytes;
    static_assert(kGroupBytes % aesctr::kBlockBytes == 0);

    void Generate(uint8_t* out, size_t groups);

    Stream stream_;
    uint32_t key_[8];              // of ChaCha20
    aesctr::RoundKeys roundKeys_;  // of AES-CTR
    uint64_t nonce_;
    uint64_t counter_ = 0;  // in blocks of the stream
    alignas(32) uint8_t spare_[kGroupBytes];
    size_t spareUsed_ = kGroupBytes;
};

}  // namespace wipe
