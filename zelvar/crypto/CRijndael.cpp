// Setup, return values and chaining modes of CRijndael over the bulk AES paths.
#include "zelvar/crypto/CRijndael.h"

#include <algorithm>
#include <cstring>

#include "platform/crypto/SecureWipe.h"

namespace crypto {
namespace {

constexpr std::uint8_t kSetUp = 0;
// Stored in state. Any value other than kSetUp makes block calls return kNotSetUp.
constexpr std::uint8_t kNotSetUpState = 1;
constexpr std::int32_t kBlockBits = 128;

// NIST SP 800-38A CFB with one-bit segments: each bit is XORed with the first bit of the forward
// cipher of a 128-bit shift register, which then takes in that bit's ciphertext. Bits go most
// significant first within each byte. In-place use is fine: each input byte is read before its
// output byte is written.
void Cfb1(const AesPath& path, const AesSchedule& schedule, const AesBlock& iv, const std::uint8_t* input,
          std::size_t byteCount, std::uint8_t* output, bool decrypting) {
    // Each output bit costs one full block encryption, so 16 bytes take 128 encryptions.
    AesBlock shift;
    AesBlock keystream;
    std::memcpy(shift, iv, sizeof shift);
    for (std::size_t i = 0; i < byteCount; ++i) {
        const std::uint8_t inByte = input[i];
        std::uint8_t outByte = 0;
        for (int bit = 7; bit >= 0; --bit) {
            path.encryptEcb(schedule, shift, 1, keystream);
            const std::uint8_t inBit = (inByte >> bit) & 1;
            // Only the top bit of the keystream's first byte is used for each message bit.
            const std::uint8_t outBit = inBit ^ (keystream[0] >> 7);
            outByte = static_cast<std::uint8_t>(outByte | (outBit << bit));
            // The register takes in the ciphertext bit. When decrypting that is the input bit, and
            // when encrypting it is the bit just produced.
            const std::uint8_t cipherBit = decrypting ? inBit : outBit;
            // This shifts the 128-bit register left by one bit. Byte 0 is the most significant,
            // and the top bit of each byte moves into the byte before it.
            for (std::size_t k = 0; k + 1 < sizeof shift; ++k) {
                shift[k] = static_cast<std::uint8_t>((shift[k] << 1) | (shift[k + 1] >> 7));
            }
            shift[sizeof shift - 1] = static_cast<std::uint8_t>((shift[sizeof shift - 1] << 1) | cipherBit);
        }
        output[i] = outByte;
    }
    SecureWipe(shift, sizeof shift);
    SecureWipe(keystream, sizeof keystream);
}

}  // namespace

// The object starts not set up, so block calls return kNotSetUp until a Setup succeeds.
CRijndael::CRijndael() : state(kNotSetUpState), mode(0), direction(0), initialVector{} {}

CRijndael::~CRijndael() { SecureWipe(initialVector, sizeof initialVector); }

std::int32_t CRijndael::Setup(std::int32_t newMode, std::int32_t newDirection, const std::uint8_t* key,
                              std::int32_t keyLengthCode, const std::uint8_t* newInitialVector) {
    // Clearing the state and wiping the schedule first means an early return never leaves the key
    // of an earlier Setup usable.
    state = kNotSetUpState;
    schedule.Wipe();
    if (newMode != kEcb && newMode != kCbc && newMode != kCfb1) {
        return kBadMode;
    }
    // Mode, direction and vector are stored as they pass their checks, so a later failure leaves
    // them changed while the state stays not set up.
    mode = static_cast<std::uint8_t>(newMode);
    if (newDirection != kEncrypt && newDirection != kDecrypt) {
        return kBadDirection;
    }
    direction = static_cast<std::uint8_t>(newDirection);
    if (newInitialVector != nullptr) {
        std::memcpy(initialVector, newInitialVector, sizeof initialVector);
    } else {
        std::memset(initialVector, 0, sizeof initialVector);
    }
    if (keyLengthCode < kKey128 || keyLengthCode > kKey256) {
        return kBadKeyLength;
    }
    // The code gives the key's length and with it the rounds: 16, 24 or 32 bytes, 10, 12 or 14.
    if (key == nullptr || !ExpandEncryptionKey(schedule, key, 16 + 8 * static_cast<std::size_t>(keyLengthCode))) {
        return kNoKey;
    }
    // Only ECB and CBC decryption use the converted schedule; CFB1 keeps the forward one.
    if (direction == kDecrypt && mode != kCfb1) {
        ConvertToDecryptionSchedule(schedule);
    }
    state = kSetUp;
    return 0;
}

std::int32_t CRijndael::CheckBlockCall(const std::uint8_t* input, std::int32_t lengthInBits, const std::uint8_t* output,
                                       bool decrypting) const {
    if (state != kSetUp) {
        return kNotSetUp;
    }
    // Encryption needs kEncrypt. Decryption needs kDecrypt, or CFB1 in either direction.
    const bool directionFits = decrypting ? (direction == kDecrypt || mode == kCfb1) : direction == kEncrypt;
    if (!directionFits) {
        return kWrongDirection;
    }
    // Checked after state and direction, so a missing buffer on an object that is not set up still
    // reports kNotSetUp.
    if (input == nullptr || output == nullptr || lengthInBits <= 0) {
        return 0;
    }
    // Only whole blocks count. For example, 300 bits give 2 × 128 = 256, and 100 bits give 0, so
    // nothing is processed.
    return (lengthInBits / kBlockBits) * kBlockBits;
}

std::int32_t CRijndael::EncryptBlocks(const std::uint8_t* input, std::int32_t lengthInBits,
                                      std::uint8_t* output) const {
    return ProcessBlocks(input, lengthInBits, output, false);
}

std::int32_t CRijndael::DecryptBlocks(const std::uint8_t* input, std::int32_t lengthInBits,
                                      std::uint8_t* output) const {
    return ProcessBlocks(input, lengthInBits, output, true);
}

std::int32_t CRijndael::ProcessBlocks(const std::uint8_t* input, std::int32_t lengthInBits, std::uint8_t* output,
                                      bool decrypt) const {
    const std::int32_t result = CheckBlockCall(input, lengthInBits, output, decrypt);
    // This covers the error codes and the case where there is nothing to process.
    if (result <= 0) {
        return result;
    }
    const std::size_t blockCount = static_cast<std::size_t>(result / kBlockBits);
    const AesPath& path = ActiveAesPath();
    switch (mode) {
        case kEcb: (decrypt ? path.decryptEcb : path.encryptEcb)(schedule, input, blockCount, output); break;
        case kCbc:
            (decrypt ? path.decryptCbc : path.encryptCbc)(schedule, initialVector, input, blockCount, output);
            break;
        // Setup admits only three modes, so the default case is CFB1. It works in bytes, 16 per
        // block.
        default: Cfb1(path, schedule, initialVector, input, blockCount * kAesBlockBytes, output, decrypt); break;
    }
    return result;
}

// A list with a buffer that lacks input or output counts as a missing input, like an empty list.
std::int32_t CRijndael::CheckBuffersCall(std::span<const CbcBuffer> buffers, std::int32_t lengthInBits,
                                         bool decrypting) const {
    const bool complete = !buffers.empty() && std::all_of(buffers.begin(), buffers.end(), [](const CbcBuffer& b) {
        return b.input != nullptr && b.output != nullptr;
    });
    // The first input stands for both pointers. A null here makes CheckBlockCall return 0 after
    // its state and direction checks.
    const std::uint8_t* present = complete ? buffers.front().input : nullptr;
    return CheckBlockCall(present, lengthInBits, present, decrypting);
}

std::int32_t EncryptBuffers(const CRijndael& cipher, std::span<const CbcBuffer> buffers, std::int32_t lengthInBits) {
    const std::int32_t result = cipher.CheckBuffersCall(buffers, lengthInBits, false);
    if (result <= 0) {
        return result;
    }
    // In CBC the active path handles every buffer in one call, each chain starting at the stored
    // vector.
    if (cipher.mode == CRijndael::kCbc) {
        ActiveAesPath().encryptCbcBuffers(cipher.schedule, cipher.initialVector, buffers.data(), buffers.size(),
                                          static_cast<std::size_t>(result / kBlockBits));
        return result;
    }
    // In other modes each buffer gets its own call. Their results are dropped because the shared
    // check has already passed with the same length.
    for (const CbcBuffer& buffer : buffers) {
        static_cast<void>(cipher.EncryptBlocks(buffer.input, lengthInBits, buffer.output));
    }
    return result;
}

std::int32_t DecryptBuffers(const CRijndael& cipher, std::span<const CbcBuffer> buffers, std::int32_t lengthInBits) {
    const std::int32_t result = cipher.CheckBuffersCall(buffers, lengthInBits, true);
    if (result <= 0) {
        return result;
    }
    if (cipher.mode == CRijndael::kCbc) {
        ActiveAesPath().decryptCbcBuffers(cipher.schedule, cipher.initialVector, buffers.data(), buffers.size(),
                                          static_cast<std::size_t>(result / kBlockBits));
        return result;
    }
    for (const CbcBuffer& buffer : buffers) {
        static_cast<void>(cipher.DecryptBlocks(buffer.input, lengthInBits, buffer.output));
    }
    return result;
}

}  // namespace crypto
