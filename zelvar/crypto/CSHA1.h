// The hash that turns a password into key material: SHA-1 started from a zero chaining value.
#pragma once

#include <cstdint>

namespace crypto {

// SHA-1 as FIPS 180-1 defines it, except that Restart sets the chaining value to five zero words
// instead of the standard initial values, so its digests are not those of standard SHA-1. Files
// encrypted earlier depend on exactly these digests.
//
// Not thread-safe, not even across objects: all CSHA1 objects share one compression work block.
class CSHA1 {
public:
    static constexpr std::uint32_t kDigestBytes = 20;

    CSHA1();
    virtual ~CSHA1();
    CSHA1(const CSHA1&) = delete;
    CSHA1& operator=(const CSHA1&) = delete;

    // Chaining value, bit count and block buffer become all zeros.
    void Restart();

    // Appends length bytes of data to the message; a null data pointer appends nothing. Any split of
    // a message into Add calls gives the same digest.
    void Add(const std::uint8_t* data, std::uint32_t length);

    // Pads, stores the digest and clears the message state; Restart before hashing again.
    void Finish();

    // Copies the digest of the last Finish (20 zero bytes before the first one).
    void CopyDigest(std::uint8_t (&destination)[kDigestBytes]) const;

protected:
    // Test seams, right after Restart: start from another chaining value (the standard SHA-1 values,
    // to check everything else against the published vectors), or as if bitCountSoFar bits (a
    // multiple of 512) had been hashed already (to reach the carry of the bit count cheaply).
    void SetChainingValue(const std::uint32_t (&value)[5]);
    void SetBitCount(std::uint64_t bitCountSoFar);

private:
    std::uint32_t chainingValue[5];
    std::uint32_t bitCount[2];  // low word, then high word
    std::uint8_t blockBuffer[64];
    std::uint8_t digest[kDigestBytes];
};

}  // namespace crypto
