// AES-256 in counter mode as a keystream: the random passes' generator where the processor has AES instructions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wipe::aesctr {

inline constexpr size_t kBlockBytes = 16;
inline constexpr size_t kRounds = 14;

// The expanded 256-bit key: round keys 0 to 14 in the byte order the AES instructions load.
// A secret: its owner wipes it.
struct RoundKeys {
    alignas(16) uint8_t bytes[kRounds + 1][kBlockBytes];
};

// True when the processor has the AES instructions (and SSE4.1, which the 128-bit path is built for).
[[nodiscard]] bool Available();

// Expands `key`; only where Available().
void ExpandKey(const uint8_t key[32], RoundKeys& roundKeys);

// `blocks` blocks of keystream: block i is AES-256 of the counter block whose first eight bytes are
// `nonce` and whose last eight are `counter + i` (modulo 2^64), both big-endian, as in NIST SP 800-38A.
// Only where Available(); uses the widest variant the processor runs.
void Generate(const RoundKeys& roundKeys, uint64_t nonce, uint64_t counter, uint8_t* out, size_t blocks);

// The instruction-set variants this processor can run, slowest first (empty without AES instructions).
struct Variant {
    const char* name;
    void (*generate)(const RoundKeys& roundKeys, uint64_t nonce, uint64_t counter, uint8_t* out, size_t blocks);
};
[[nodiscard]] std::vector<Variant> AvailableVariants();

}  // namespace wipe::aesctr
