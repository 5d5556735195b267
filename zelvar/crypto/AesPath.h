// The bulk AES operations, implemented once on 32-bit tables and once on the AES-NI instructions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zelvar/crypto/AesSchedule.h"

namespace crypto {

// One buffer of a several-buffer CBC operation; every buffer of a call has the same length.
// output may equal input; otherwise the buffers of one call must not overlap.
struct CbcBuffer {
    const std::uint8_t* input;
    std::uint8_t* output;
};

// A set of bulk operations behind one interface. Every implementation gives exactly the same
// bytes. blockCount counts 16-byte blocks; output may be the same buffer as input but must not
// overlap it otherwise. Encryption functions take an encryption schedule, decryption functions a
// decryption schedule (AesSchedule.h). The CBC functions start their chain at iv and do not report
// where it ended: callers chain each call from a vector they choose.
struct AesPath {
    const char* name;
    void (*encryptEcb)(const AesSchedule& schedule, const std::uint8_t* input, std::size_t blockCount,
                       std::uint8_t* output);
    void (*decryptEcb)(const AesSchedule& schedule, const std::uint8_t* input, std::size_t blockCount,
                       std::uint8_t* output);
    void (*encryptCbc)(const AesSchedule& schedule, const AesBlock& iv, const std::uint8_t* input,
                       std::size_t blockCount, std::uint8_t* output);
    // Decryption of one chain has no serial dependency, so the accelerated path decrypts several
    // blocks of it at once.
    void (*decryptCbc)(const AesSchedule& schedule, const AesBlock& iv, const std::uint8_t* input,
                       std::size_t blockCount, std::uint8_t* output);
    // Each buffer is its own chain from iv, exactly as one encryptCbc call per buffer. Encryption of
    // one chain is serial, so the accelerated path advances several chains side by side.
    void (*encryptCbcBuffers)(const AesSchedule& schedule, const AesBlock& iv, const CbcBuffer* buffers,
                              std::size_t bufferCount, std::size_t blockCount);
    void (*decryptCbcBuffers)(const AesSchedule& schedule, const AesBlock& iv, const CbcBuffer* buffers,
                              std::size_t bufferCount, std::size_t blockCount);
};

// Table-driven AES on 32-bit words: runs on every processor.
const AesPath& TableAesPath();

// The AES-NI implementation, or nullptr when the processor lacks AES-NI or SSE4.1 or the build
// targets no x86 processor.
const AesPath* AesNiAesPath();

// The path the cipher classes use: AES-NI when present, otherwise the tables; decided once.
const AesPath& ActiveAesPath();

}  // namespace crypto
