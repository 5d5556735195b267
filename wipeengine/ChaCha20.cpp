// ChaCha20: the scalar reference block, the portable eight-lane path and the choice of the fastest path.
#include "wipeengine/ChaCha20.h"

#include "wipeengine/ChaCha20Lanes.h"

namespace wipe::chacha {

#if defined(ZV_HAVE_AVX2_VARIANT)
// Defined in the AVX2 and AVX-512 translation units, which are built with their own instruction
// flags; they are referenced only when ZV_HAVE_AVX2_VARIANT is defined.
void GenerateGroupsAvx2(const uint32_t key[8], uint64_t counter, uint64_t nonce, uint8_t* out, size_t groups);
void GenerateGroupsAvx512(const uint32_t key[8], uint64_t counter, uint64_t nonce, uint8_t* out, size_t groups);
#endif

namespace {

// Callers pass only 7, 8, 12 or 16, which keeps both shifts below 32.
uint32_t Rotl32(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

void ScalarQuarter(uint32_t* x, int a, int b, int c, int d) {
    x[a] += x[b];
    x[d] = Rotl32(x[d] ^ x[a], 16);
    x[c] += x[d];
    x[b] = Rotl32(x[b] ^ x[c], 12);
    x[a] += x[b];
    x[d] = Rotl32(x[d] ^ x[a], 8);
    x[c] += x[d];
    x[b] = Rotl32(x[b] ^ x[c], 7);
}

using GroupsFn = void (*)(const uint32_t*, uint64_t, uint64_t, uint8_t*, size_t);

GroupsFn ChooseGroups() {
    const std::vector<GroupsVariant> variants = AvailableVariants();
    // The list always starts with the portable variant, so back() never runs on an empty vector;
    // it picks the last variant pushed, the widest one the processor runs.
    return variants.back().generate;
}

}  // namespace

void ScalarBlock(const uint32_t input[16], uint32_t output[16]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) x[i] = input[i];
    // Ten passes of four column quarter rounds followed by four diagonal quarter rounds give the
    // twenty rounds.
    for (int round = 0; round < 10; ++round) {
        ScalarQuarter(x, 0, 4, 8, 12);
        ScalarQuarter(x, 1, 5, 9, 13);
        ScalarQuarter(x, 2, 6, 10, 14);
        ScalarQuarter(x, 3, 7, 11, 15);
        ScalarQuarter(x, 0, 5, 10, 15);
        ScalarQuarter(x, 1, 6, 11, 12);
        ScalarQuarter(x, 2, 7, 8, 13);
        ScalarQuarter(x, 3, 4, 9, 14);
    }
    // Each output word is the mixed word plus the starting word, the feed-forward of the block
    // function.
    for (int i = 0; i < 16; ++i) output[i] = x[i] + input[i];
}

void GenerateGroupsPortable(const uint32_t key[8], uint64_t counter, uint64_t nonce, uint8_t* out, size_t groups) {
    lanes::Groups<false>(key, counter, nonce, out, groups);
}

std::vector<GroupsVariant> AvailableVariants() {
    std::vector<GroupsVariant> variants = {{"portable", &GenerateGroupsPortable}};
#if defined(ZV_HAVE_AVX2_VARIANT)
    // Fills in the processor data that the __builtin_cpu_supports tests below read.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) variants.push_back({"avx2", &GenerateGroupsAvx2});
    // The lanes code works on 256-bit vectors, and AVX-512 instructions reach 256-bit registers
    // only with the VL extension.
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl")) {
        variants.push_back({"avx512vl", &GenerateGroupsAvx512});
    }
#endif
    return variants;
}

void GenerateGroups(const uint32_t key[8], uint64_t counter, uint64_t nonce, uint8_t* out, size_t groups) {
    // Chosen once, on the first call, through static initialisation that is thread-safe; later
    // calls go straight to that variant.
    static const GroupsFn fn = ChooseGroups();
    fn(key, counter, nonce, out, groups);
}

}  // namespace wipe::chacha
