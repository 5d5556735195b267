// The ChaCha20 block function: a scalar reference and a wide generator of eight blocks at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wipe::chacha {

inline constexpr size_t kBlockBytes = 64;
inline constexpr size_t kLanes = 8;
inline constexpr size_t kGroupBytes = kBlockBytes * kLanes;

// One block of the original ChaCha20 (RFC 8439 state layout): `input` is the 16-word state
// (constants, key, counter and nonce words), `output` the 16 keystream words.
void ScalarBlock(const uint32_t input[16], uint32_t output[16]);

// `groups` groups of eight consecutive blocks for the 256-bit `key`, a 64-bit block counter
// starting at `counter` (words 12 and 13) and a 64-bit `nonce` (words 14 and 15). Within a group the
// output is word-major: word i of lane j lies at 32-bit index i * 8 + j. That is a fixed
// permutation of the keystream, as good as random bytes and free of a transpose.
void GenerateGroups(const uint32_t key[8], uint64_t counter, uint64_t nonce, uint8_t* out, size_t groups);

// The same through the portable vector code only.
void GenerateGroupsPortable(const uint32_t key[8], uint64_t counter, uint64_t nonce, uint8_t* out, size_t groups);

// The instruction-set variants this processor can run, slowest first; GenerateGroups uses the last.
struct GroupsVariant {
    const char* name;
    void (*generate)(const uint32_t key[8], uint64_t counter, uint64_t nonce, uint8_t* out, size_t groups);
};
[[nodiscard]] std::vector<GroupsVariant> AvailableVariants();

}  // namespace wipe::chacha
