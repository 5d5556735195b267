// The choice of the AES counter-mode variant at run time; without AES instructions there is none.
#include "wipeengine/AesCtr.h"

#if defined(ZV_HAVE_AES_VARIANT)
#include <cpuid.h>
#endif

namespace wipe::aesctr {

#if defined(ZV_HAVE_AES_VARIANT)
void ExpandKeyNi(const uint8_t key[32], RoundKeys& roundKeys);
void GenerateNi(const RoundKeys& roundKeys, uint64_t nonce, uint64_t counter, uint8_t* out, size_t blocks);
void GenerateVaes512(const RoundKeys& roundKeys, uint64_t nonce, uint64_t counter, uint8_t* out, size_t blocks);
#endif

namespace {

#if defined(ZV_HAVE_AES_VARIANT)
// VAES, from the processor's feature leaf 7 (not every compiler's feature test knows its name); the
// 512-bit state the system saves is vouched for by the avx512f test beside it.
bool HasVaes() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) return false;
    return (ecx & (1u << 9)) != 0;
}
#endif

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
    if (HasVaes() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) {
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
