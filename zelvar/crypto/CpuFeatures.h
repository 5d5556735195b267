// What the x86 processor we run on offers, as far as the crypto code cares.
#pragma once

namespace crypto {

// True when cpuid reports AES-NI together with the SSE levels the AES-NI path is compiled for
// (SSE2, SSSE3, SSE4.1).
bool CpuHasAesNi();

}  // namespace crypto
