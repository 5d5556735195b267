// The eight-lane ChaCha20 rounds compiled for AVX2; chosen at run time when the processor has it.
#include "wipeengine/ChaCha20.h"
#include "wipeengine/ChaCha20Lanes.h"

namespace wipe::chacha {

void GenerateGroupsAvx2(const uint32_t key[8], uint64_t counter, uint64_t nonce, uint8_t* out, size_t groups) {
    lanes::Groups<true>(key, counter, nonce, out, groups);
}

}  // namespace wipe::chacha
