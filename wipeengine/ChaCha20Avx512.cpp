// The eight-lane ChaCha20 rounds compiled for AVX-512VL (single-instruction rotates, 32 vector registers); chosen at
// run time.
#include "wipeengine/ChaCha20.h"
#include "wipeengine/ChaCha20Lanes.h"

namespace wipe::chacha {

void GenerateGroupsAvx512(const uint32_t key[8], uint64_t counter, uint64_t nonce, uint8_t* out, size_t groups) {
    lanes::Groups<false>(key, counter, nonce, out, groups);
}

}  // namespace wipe::chacha
