// A digest of a stream of bytes, for proving that a copy holds what its source held.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "zelvar/crypto/CSHA1.h"

namespace crypto {

// Hashes bytes as they pass (any split into Add calls gives the same digest) and counts them. The
// digest only tells two contents apart; it protects against damage, not against an attacker.
// Not thread-safe (CSHA1 is not).
class ContentHash {
public:
    using Digest = std::array<std::uint8_t, CSHA1::kDigestBytes>;

    ContentHash() { sha_.Restart(); }

    void Add(const void* data, std::size_t length);
    [[nodiscard]] std::uint64_t Bytes() const { return bytes_; }
    // Ends the message; Add may not follow.
    [[nodiscard]] Digest Finish();

private:
    CSHA1 sha_;
    std::uint64_t bytes_ = 0;
};

}  // namespace crypto
