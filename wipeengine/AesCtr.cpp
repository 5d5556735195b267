// The choice of the AES counter-mode variant at run time; without AES instructions there is none.
#include "wipeengine/AesCtr.h"

namespace wipe::aesctr {

#if defined(ZV_HAVE_AES_VARIANT)
void ExpandKeyNi(const uint8_t key[32], RoundKeys& roundKeys);
void GenerateNi(const RoundKeys& roundKeys, uint64_t nonce, uint64_t counter, uint8_t* out, size_t blocks);
void GenerateVaes512(const RoundKeys& roundKeys, uint64_t nonce, uint64_t counter, uint8_t* out, size_t blocks);
#endif

namespace {

using GenerateFn = void (*)(const RoundKeys&, uint64_t, uint64_t, uint8_t*, size_t);

GenerateFn Choose() {
    const std::vector<Variant> variants = AvailableVariants();
    return variants.empty() ? nullptr : variants.back().generate;
}

}  // namespace

std::vector<Variant> AvailableVariants() {
    std::vector<Variant> variants;
#if defined(ZV_HAVE_AES_VARIANT)
    __builtin_cpu_init();
    if (!__builtin_cpu_supports("aes") || !__builtin_cpu_supports("sse4.1")) return variants;
    variants.push_back({"aesni", &GenerateNi});
    if (__builtin_cpu_supports("vaes") && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) {
        variants.push_back({"vaes512", &GenerateVaes512});
    }
#endif
    return variants;
}

bool Available() {
    static const bool available = !AvailableVariants().empty();
    return available;
}

void ExpandKey(const uint8_t key[32], RoundKeys& roundKeys) {
#if defined(ZV_HAVE_AES_VARIANT)
    ExpandKeyNi(key, roundKeys);
#else
    (void)key;
    (void)roundKeys;
#endif
}

void Generate(const RoundKeys& roundKeys, uint64_t nonce, uint64_t counter, uint8_t* out, size_t blocks) {
    static const GenerateFn fn = Choose();
    if (fn) fn(roundKeys, nonce, counter, out, blocks);
}

}  // namespace wipe::aesctr
