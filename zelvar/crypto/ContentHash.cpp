// ContentHash: CSHA1 fed in pieces its 32-bit length can take.
#include "zelvar/crypto/ContentHash.h"

#include <algorithm>

namespace crypto {

void ContentHash::Add(const void* data, std::size_t length) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    bytes_ += length;
    while (length > 0) {
        // Pieces of at most 2^30 bytes fit CSHA1::Add's 32-bit length. For example, 3·2^30 bytes
        // take three calls.
        const std::size_t part = std::min<std::size_t>(length, 1u << 30);
        sha_.Add(bytes, static_cast<std::uint32_t>(part));
        bytes += part;
        length -= part;
    }
}

// CSHA1::Finish clears the message state, so this object cannot take further input.
ContentHash::Digest ContentHash::Finish() {
    sha_.Finish();
    std::uint8_t digest[CSHA1::kDigestBytes];
    sha_.CopyDigest(digest);
    Digest result;
    std::copy(std::begin(digest), std::end(digest), result.begin());
    return result;
}

}  // namespace crypto
