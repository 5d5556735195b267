// cpuid probe for x86 and x86-64; built with the ordinary flags so it runs on any x86 processor.
#include "zelvar/crypto/CpuFeatures.h"

#include <cpuid.h>

namespace crypto {

bool CpuHasAesNi() {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
        return false;
    }
    const bool sse2 = (edx & bit_SSE2) != 0;
    const bool ssse3 = (ecx & bit_SSSE3) != 0;
    const bool sse41 = (ecx & bit_SSE4_1) != 0;
    const bool aes = (ecx & bit_AES) != 0;
    return sse2 && ssse3 && sse41 && aes;
}

}  // namespace crypto
