// AES-256 counter mode on the 512-bit vector AES instructions: four blocks per register, 32 in flight.
//
// Compiled with -maes -mavx512f -mavx512bw -mvaes and called only after the processor was asked; like
// the 128-bit path it includes no standard header that defines inline functions or templates.
#include <cstddef>
#include <cstdint>

#include <immintrin.h>

#include "wipeengine/AesCtr.h"

namespace wipe::aesctr {

void GenerateNi(const RoundKeys& roundKeys, uint64_t nonce, uint64_t counter, uint8_t* out, size_t blocks);

namespace {

constexpr int kRegisters = 8;
constexpr size_t kBlocksPerRegister = 4;
constexpr size_t kGroupBlocks = kRegisters * kBlocksPerRegister;

// Round keys are broadcast from the owner's schedule where they are needed, so that no copy of them
// is left in this function's stack frame.
inline __m512i Key(const RoundKeys& roundKeys, size_t round) {
    // The masked form: the plain one leaves GCC 12 warning of an undefined source at -O2.
    return _mm512_maskz_broadcast_i32x4(0xffff,
                                        _mm_load_si128(reinterpret_cast<const __m128i*>(roundKeys.bytes[round])));
}

}  // namespace

void GenerateVaes512(const RoundKeys& roundKeys, uint64_t nonce, uint64_t counter, uint8_t* out, size_t blocks) {
    const size_t wide = blocks / kGroupBlocks * kGroupBlocks;
    // Counter blocks as native 64-bit lanes (nonce, counter) per block, turned big-endian by one byte
    // shuffle per register; the counter half wraps alone, as the definition says.
    const __m512i swap = _mm512_set_epi8(8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                                         15, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6,
                                         7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7);
    const auto n = static_cast<long long>(nonce);
    const auto c = static_cast<long long>(counter);
    __m512i next = _mm512_add_epi64(_mm512_set_epi64(3, n, 2, n, 1, n, 0, n), _mm512_set_epi64(c, 0, c, 0, c, 0, c, 0));
    const __m512i step = _mm512_set_epi64(4, 0, 4, 0, 4, 0, 4, 0);
    for (size_t i = 0; i < wide; i += kGroupBlocks) {
        __m512i x[kRegisters];
        const __m512i first = Key(roundKeys, 0);
#pragma GCC unroll 8
        for (int r = 0; r < kRegisters; ++r) {
            x[r] = _mm512_xor_si512(_mm512_shuffle_epi8(next, swap), first);
            next = _mm512_add_epi64(next, step);
        }
#pragma GCC unroll 13
        for (size_t round = 1; round < kRounds; ++round) {
            const __m512i key = Key(roundKeys, round);
#pragma GCC unroll 8
            for (int r = 0; r < kRegisters; ++r) x[r] = _mm512_aesenc_epi128(x[r], key);
        }
        const __m512i last = Key(roundKeys, kRounds);
#pragma GCC unroll 8
        for (int r = 0; r < kRegisters; ++r) {
            _mm512_storeu_si512(out + kBlockBytes * (i + kBlocksPerRegister * r), _mm512_aesenclast_epi128(x[r], last));
        }
    }
    if (wide < blocks) GenerateNi(roundKeys, nonce, counter + wide, out + kBlockBytes * wide, blocks - wide);
}

}  // namespace wipe::aesctr
