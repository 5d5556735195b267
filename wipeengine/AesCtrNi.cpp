// AES-256 key expansion and counter mode on the 128-bit AES instructions, eight blocks in flight.
//
// Compiled with -maes -msse4.1 and called only after the processor was asked. It therefore includes
// no standard header that defines inline functions or templates: the linker might keep this file's
// copy of one for the whole engine, and it would fault on a processor without these instructions.
#include <cstddef>
#include <cstdint>

#include <smmintrin.h>
#include <wmmintrin.h>

#include "wipeengine/AesCtr.h"

namespace wipe::aesctr {
namespace {

// Counter block `counter` of `nonce`: both big-endian, the nonce first.
inline __m128i CounterBlock(uint64_t nonce, uint64_t counter) {
    return _mm_set_epi64x(static_cast<long long>(__builtin_bswap64(counter)),
                          static_cast<long long>(__builtin_bswap64(nonce)));
}

// One step of the key expansion: the previous word group `prior` shifted through itself and combined
// with the assisted word `assisted` (already broadcast).
inline __m128i Mix(__m128i prior, __m128i assisted) {
    prior = _mm_xor_si128(prior, _mm_slli_si128(prior, 4));
    prior = _mm_xor_si128(prior, _mm_slli_si128(prior, 4));
    prior = _mm_xor_si128(prior, _mm_slli_si128(prior, 4));
    return _mm_xor_si128(prior, assisted);
}

template <int Rcon>
inline void ExpandPair(__m128i& even, __m128i& odd, __m128i* out, bool both) {
    even = Mix(even, _mm_shuffle_epi32(_mm_aeskeygenassist_si128(odd, Rcon), 0xff));
    _mm_store_si128(out, even);
    if (!both) return;
    odd = Mix(odd, _mm_shuffle_epi32(_mm_aeskeygenassist_si128(even, 0), 0xaa));
    _mm_store_si128(out + 1, odd);
}

template <int Lanes>
inline void Group(const RoundKeys& roundKeys, uint64_t nonce, uint64_t counter, uint8_t* out) {
    const __m128i* keys = reinterpret_cast<const __m128i*>(roundKeys.bytes);
    __m128i x[Lanes];
    const __m128i first = _mm_load_si128(keys);
#pragma GCC unroll 8
    for (int lane = 0; lane < Lanes; ++lane) x[lane] = _mm_xor_si128(CounterBlock(nonce, counter + lane), first);
#pragma GCC unroll 14
    for (size_t round = 1; round < kRounds; ++round) {
        const __m128i key = _mm_load_si128(keys + round);
#pragma GCC unroll 8
        for (int lane = 0; lane < Lanes; ++lane) x[lane] = _mm_aesenc_si128(x[lane], key);
    }
    const __m128i last = _mm_load_si128(keys + kRounds);
#pragma GCC unroll 8
    for (int lane = 0; lane < Lanes; ++lane) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + kBlockBytes * lane), _mm_aesenclast_si128(x[lane], last));
    }
}

}  // namespace

void ExpandKeyNi(const uint8_t key[32], RoundKeys& roundKeys) {
    __m128i* out = reinterpret_cast<__m128i*>(roundKeys.bytes);
    __m128i even = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key));
    __m128i odd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key + 16));
    _mm_store_si128(out, even);
    _mm_store_si128(out + 1, odd);
    ExpandPair<0x01>(even, odd, out + 2, true);
    ExpandPair<0x02>(even, odd, out + 4, true);
    ExpandPair<0x04>(even, odd, out + 6, true);
    ExpandPair<0x08>(even, odd, out + 8, true);
    ExpandPair<0x10>(even, odd, out + 10, true);
    ExpandPair<0x20>(even, odd, out + 12, true);
    ExpandPair<0x40>(even, odd, out + 14, false);
}

void GenerateNi(const RoundKeys& roundKeys, uint64_t nonce, uint64_t counter, uint8_t* out, size_t blocks) {
    constexpr size_t kLanes = 8;
    size_t i = 0;
    for (; i + kLanes <= blocks; i += kLanes) Group<kLanes>(roundKeys, nonce, counter + i, out + kBlockBytes * i);
    for (; i < blocks; ++i) Group<1>(roundKeys, nonce, counter + i, out + kBlockBytes * i);
}

}  // namespace wipe::aesctr
