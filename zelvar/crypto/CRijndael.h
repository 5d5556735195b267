// The AES block cipher with its ECB, CBC and one-bit CFB modes, as the encryption job uses it.
#pragma once

#include <cstdint>
#include <span>

#include "zelvar/crypto/AesPath.h"
#include "zelvar/crypto/AesSchedule.h"

namespace crypto {

// AES (FIPS-197) over caller-owned buffers; allocates nothing. Every call of EncryptBlocks or
// DecryptBlocks starts its chain again at the initial vector given to Setup, so two calls on the
// two halves of a buffer differ from one call on the whole. Objects are independent of each other;
// each is for one thread at a time. The round keys are wiped when the object dies or is set up
// again.
class CRijndael {
public:
    // Modes.
    static constexpr std::int32_t kEcb = 0;
    static constexpr std::int32_t kCbc = 1;
    static constexpr std::int32_t kCfb1 = 2;  // one-bit cipher feedback, NIST SP 800-38A
    // Directions.
    static constexpr std::int32_t kEncrypt = 0;
    static constexpr std::int32_t kDecrypt = 1;
    // Key length codes.
    static constexpr std::int32_t kKey128 = 0;
    static constexpr std::int32_t kKey192 = 1;
    static constexpr std::int32_t kKey256 = 2;
    // Results other than 0 (success, or nothing processed) and 128 × blocks processed.
    static constexpr std::int32_t kBadMode = -1;
    static constexpr std::int32_t kBadDirection = -2;
    static constexpr std::int32_t kBadKeyLength = -3;
    static constexpr std::int32_t kNoKey = -4;
    static constexpr std::int32_t kNotSetUp = -5;
    static constexpr std::int32_t kWrongDirection = -6;

    CRijndael();
    ~CRijndael();
    CRijndael(const CRijndael&) = delete;
    CRijndael& operator=(const CRijndael&) = delete;

    // Checks and stores, in this order: mode (kBadMode), direction (kBadDirection), the initial
    // vector (16 bytes, or 16 zero bytes when null), the key length code (kBadKeyLength), the key
    // (16, 24 or 32 bytes by the code; kNoKey when null); then expands the key. Returns 0 when the
    // object is set up; after any failure it is not set up. In CFB1 both directions keep the
    // forward key schedule, because CFB decrypts with the forward cipher.
    [[nodiscard]] std::int32_t Setup(std::int32_t mode, std::int32_t direction, const std::uint8_t* key,
                                     std::int32_t keyLengthCode, const std::uint8_t* initialVector);

    // Processes n = lengthInBits / 128 whole blocks (the rest is ignored) from input to output and
    // returns 128 × n. output may be input itself; otherwise the two must not overlap. Returns
    // kNotSetUp, kWrongDirection (set up for decryption), or 0 when input or output is missing or
    // the length is not positive.
    [[nodiscard]] std::int32_t EncryptBlocks(const std::uint8_t* input, std::int32_t lengthInBits,
                                             std::uint8_t* output) const;

    // As EncryptBlocks; kWrongDirection when set up for encryption, except in CFB1, which decrypts
    // in either direction.
    [[nodiscard]] std::int32_t DecryptBlocks(const std::uint8_t* input, std::int32_t lengthInBits,
                                             std::uint8_t* output) const;

    friend std::int32_t EncryptBuffers(const CRijndael& cipher, std::span<const CbcBuffer> buffers,
                                       std::int32_t lengthInBits);
    friend std::int32_t DecryptBuffers(const CRijndael& cipher, std::span<const CbcBuffer> buffers,
                                       std::int32_t lengthInBits);

private:
    [[nodiscard]] std::int32_t ProcessBlocks(const std::uint8_t* input, std::int32_t lengthInBits, std::uint8_t* output,
                                             bool decrypt) const;
    [[nodiscard]] std::int32_t CheckBlockCall(const std::uint8_t* input, std::int32_t lengthInBits,
                                              const std::uint8_t* output, bool decrypting) const;
    [[nodiscard]] std::int32_t CheckBuffersCall(std::span<const CbcBuffer> buffers, std::int32_t lengthInBits,
                                                bool decrypting) const;

    std::uint8_t state;      // 0 = set up, 1 = not set up
    std::uint8_t mode;       // kEcb, kCbc or kCfb1
    std::uint8_t direction;  // kEncrypt or kDecrypt
    std::uint8_t initialVector[kAesBlockBytes];
    AesSchedule schedule;  // the number of rounds, then the expanded key
};

// The same as one EncryptBlocks (DecryptBlocks) call per buffer with the same lengthInBits, with
// the same result, but in CBC several chains run at once on the AES-NI path. Every buffer's output
// must be its input or lie apart from all buffers of the call. Returns 0 without touching any buffer
// when the list is empty or any buffer lacks input or output.
[[nodiscard]] std::int32_t EncryptBuffers(const CRijndael& cipher, std::span<const CbcBuffer> buffers,
                                          std::int32_t lengthInBits);
[[nodiscard]] std::int32_t DecryptBuffers(const CRijndael& cipher, std::span<const CbcBuffer> buffers,
                                          std::int32_t lengthInBits);

}  // namespace crypto
