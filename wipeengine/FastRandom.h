// The fast cryptographic generator of random passes: ChaCha20 keyed from the system's random source.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "wipeengine/ChaCha20.h"

namespace wipe {

class FastRandom {
public:
    using Key = std::array<uint8_t, 32>;

    explicit FastRandom(const Key& key, uint64_t nonce = 0);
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

    void Fill(uint8_t* out, size_t length);
    [[nodiscard]] uint32_t NextU32();

private:
    void Refill();

    uint32_t key_[8];
    uint64_t nonce_;
    uint64_t counter_ = 0;
    alignas(32) uint8_t spare_[chacha::kGroupBytes];
    size_t spareUsed_ = chacha::kGroupBytes;
};

}  // namespace wipe
