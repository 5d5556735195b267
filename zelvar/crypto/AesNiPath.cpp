// AES on the AES-NI instructions, several blocks in flight at once; chosen at run time via cpuid.
//
// This file alone is compiled with -maes -msse4.1. It therefore includes no standard header that
// defines inline functions or templates: a copy of such a function compiled here could be the one
// the linker keeps for the whole program, and it would then fault on processors without these
// instructions. Everything in it has internal linkage except AesNiAesPath().
#include <cstddef>
#include <cstdint>

#include <smmintrin.h>
#include <wmmintrin.h>

#include "zelvar/crypto/AesPath.h"
#include "zelvar/crypto/CpuFeatures.h"

namespace crypto {
namespace {

// Blocks kept in flight: enough to cover the latency of one AES round at full throughput, while
// keeping them, a round key and two temporaries in the 16 (32-bit code: 8) vector registers.
constexpr int kLanes = sizeof(void*) == 8 ? 8 : 4;

template <int N>
struct RoundCount {
    static constexpr int value = N;
};

// The schedule fixes the number of rounds; making it a constant lets the compiler unroll.
template <typename Body>
inline void WithRounds(std::int32_t rounds, Body&& body) {
    switch (rounds) {
        case 10: body(RoundCount<10>{}); break;
        case 12: body(RoundCount<12>{}); break;
        case 14: body(RoundCount<14>{}); break;
        default: break;
    }
}

inline __m128i Load(const std::uint8_t* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); }

inline void Store(std::uint8_t* bytes, __m128i value) { _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), value); }

// Round keys are read from the caller's schedule where they are needed instead of being copied
// into locals, so that no copy of them is left behind on the stack.
inline __m128i Key(const AesSchedule& schedule, int round) { return Load(&schedule.roundKey[round][0][0]); }

template <bool Decrypt>
inline __m128i Round(__m128i state, __m128i key) {
    if constexpr (Decrypt) {
        return _mm_aesdec_si128(state, key);
    } else {
        return _mm_aesenc_si128(state, key);
    }
}

template <bool Decrypt>
inline __m128i LastRound(__m128i state, __m128i key) {
    if constexpr (Decrypt) {
        return _mm_aesdeclast_si128(state, key);
    } else {
        return _mm_aesenclast_si128(state, key);
    }
}

// Rounds 1 to Rounds - 1 for all lanes, round by round, so independent blocks overlap.
template <bool Decrypt, int Rounds, int Lanes>
inline void MiddleRounds(const AesSchedule& schedule, __m128i (&x)[Lanes]) {
#pragma GCC unroll 16
    for (int round = 1; round < Rounds; ++round) {
        const __m128i key = Key(schedule, round);
#pragma GCC unroll 8
        for (int lane = 0; lane < Lanes; ++lane) {
            x[lane] = Round<Decrypt>(x[lane], key);
        }
    }
}

template <bool Decrypt, int Rounds, int Lanes>
inline void EcbGroup(const AesSchedule& schedule, const std::uint8_t* input, std::uint8_t* output) {
    const __m128i first = Key(schedule, 0);
    __m128i x[Lanes];
#pragma GCC unroll 8
    for (int lane = 0; lane < Lanes; ++lane) {
        x[lane] = _mm_xor_si128(Load(input + 16 * lane), first);
    }
    MiddleRounds<Decrypt, Rounds>(schedule, x);
    const __m128i last = Key(schedule, Rounds);
#pragma GCC unroll 8
    for (int lane = 0; lane < Lanes; ++lane) {
        Store(output + 16 * lane, LastRound<Decrypt>(x[lane], last));
    }
}

template <bool Decrypt, int Rounds, int Lanes = kLanes - 1>
inline void EcbTail(const AesSchedule& schedule, const std::uint8_t* input, std::size_t blockCount,
                    std::uint8_t* output) {
    if constexpr (Lanes > 0) {
        if (blockCount == Lanes) {
            EcbGroup<Decrypt, Rounds, Lanes>(schedule, input, output);
        } else {
            EcbTail<Decrypt, Rounds, Lanes - 1>(schedule, input, blockCount, output);
        }
    }
}

template <bool Decrypt, int Rounds>
void Ecb(const AesSchedule& schedule, const std::uint8_t* input, std::size_t blockCount, std::uint8_t* output) {
    std::size_t i = 0;
    for (; i + kLanes <= blockCount; i += kLanes) {
        EcbGroup<Decrypt, Rounds, kLanes>(schedule, input + 16 * i, output + 16 * i);
    }
    EcbTail<Decrypt, Rounds>(schedule, input + 16 * i, blockCount - i, output + 16 * i);
}

// One group of consecutive blocks of one chain. The XOR with the previous ciphertext block is
// folded into the last round key, so it costs no step of its own. All ciphertext is read before
// any plaintext is written, which keeps in-place use right.
template <int Rounds, int Lanes>
inline void CbcDecryptGroup(const AesSchedule& schedule, __m128i& chain, const std::uint8_t* input,
                            std::uint8_t* output) {
    const __m128i first = Key(schedule, 0);
    __m128i x[Lanes];
#pragma GCC unroll 8
    for (int lane = 0; lane < Lanes; ++lane) {
        x[lane] = _mm_xor_si128(Load(input + 16 * lane), first);
    }
    MiddleRounds<true, Rounds>(schedule, x);
    const __m128i last = Key(schedule, Rounds);
    x[0] = _mm_aesdeclast_si128(x[0], _mm_xor_si128(last, chain));
#pragma GCC unroll 8
    for (int lane = 1; lane < Lanes; ++lane) {
        x[lane] = _mm_aesdeclast_si128(x[lane], _mm_xor_si128(last, Load(input + 16 * (lane - 1))));
    }
    chain = Load(input + 16 * (Lanes - 1));
#pragma GCC unroll 8
    for (int lane = 0; lane < Lanes; ++lane) {
        Store(output + 16 * lane, x[lane]);
    }
}

template <int Rounds, int Lanes = kLanes - 1>
inline void CbcDecryptTail(const AesSchedule& schedule, __m128i& chain, const std::uint8_t* input,
                           std::size_t blockCount, std::uint8_t* output) {
    if constexpr (Lanes > 0) {
        if (blockCount == Lanes) {
            CbcDecryptGroup<Rounds, Lanes>(schedule, chain, input, output);
        } else {
            CbcDecryptTail<Rounds, Lanes - 1>(schedule, chain, input, blockCount, output);
        }
    }
}

template <int Rounds>
void CbcDecrypt(const AesSchedule& schedule, const AesBlock& iv, const std::uint8_t* input, std::size_t blockCount,
                std::uint8_t* output) {
    __m128i chain = Load(iv);
    std::size_t i = 0;
    for (; i + kLanes <= blockCount; i += kLanes) {
        CbcDecryptGroup<Rounds, kLanes>(schedule, chain, input + 16 * i, output + 16 * i);
    }
    CbcDecryptTail<Rounds>(schedule, chain, input + 16 * i, blockCount - i, output + 16 * i);
}

// Lanes independent chains advanced side by side, one block of each per step. As in the
// decryption, round key 0 and the next plaintext block are folded into the last round key: the
// last round then yields the next block's round-0 state directly, and the ciphertext is recovered
// beside the chain instead of on it.
template <int Rounds, int Lanes>
void CbcEncryptLanes(const AesSchedule& schedule, const AesBlock& iv, const CbcBuffer* buffers,
                     std::size_t blockCount) {
    if (blockCount == 0) {
        return;
    }
    const std::uint8_t* input[Lanes];
    std::uint8_t* output[Lanes];
    __m128i x[Lanes];
    const __m128i first = Key(schedule, 0);
    const __m128i start = _mm_xor_si128(Load(iv), first);
#pragma GCC unroll 8
    for (int lane = 0; lane < Lanes; ++lane) {
        input[lane] = buffers[lane].input;
        output[lane] = buffers[lane].output;
        x[lane] = _mm_xor_si128(Load(input[lane]), start);
    }
    for (std::size_t offset = 16; offset < 16 * blockCount; offset += 16) {
        MiddleRounds<false, Rounds>(schedule, x);
        const __m128i last = Key(schedule, Rounds);
#pragma GCC unroll 8
        for (int lane = 0; lane < Lanes; ++lane) {
            const __m128i next = _mm_xor_si128(Load(input[lane] + offset), first);
            x[lane] = _mm_aesenclast_si128(x[lane], _mm_xor_si128(last, next));
            Store(output[lane] + offset - 16, _mm_xor_si128(x[lane], next));
        }
    }
    MiddleRounds<false, Rounds>(schedule, x);
    const __m128i last = Key(schedule, Rounds);
#pragma GCC unroll 8
    for (int lane = 0; lane < Lanes; ++lane) {
        Store(output[lane] + 16 * (blockCount - 1), _mm_aesenclast_si128(x[lane], last));
    }
}

template <int Rounds, int Lanes = kLanes - 1>
inline void CbcEncryptTail(const AesSchedule& schedule, const AesBlock& iv, const CbcBuffer* buffers,
                           std::size_t bufferCount, std::size_t blockCount) {
    if constexpr (Lanes > 0) {
        if (bufferCount == Lanes) {
            CbcEncryptLanes<Rounds, Lanes>(schedule, iv, buffers, blockCount);
        } else {
            CbcEncryptTail<Rounds, Lanes - 1>(schedule, iv, buffers, bufferCount, blockCount);
        }
    }
}

void EncryptEcb(const AesSchedule& schedule, const std::uint8_t* input, std::size_t blockCount, std::uint8_t* output) {
    WithRounds(schedule.rounds, [&](auto rounds) { Ecb<false, rounds.value>(schedule, input, blockCount, output); });
}

void DecryptEcb(const AesSchedule& schedule, const std::uint8_t* input, std::size_t blockCount, std::uint8_t* output) {
    WithRounds(schedule.rounds, [&](auto rounds) { Ecb<true, rounds.value>(schedule, input, blockCount, output); });
}

void EncryptCbc(const AesSchedule& schedule, const AesBlock& iv, const std::uint8_t* input, std::size_t blockCount,
                std::uint8_t* output) {
    const CbcBuffer buffer{input, output};
    WithRounds(schedule.rounds,
               [&](auto rounds) { CbcEncryptLanes<rounds.value, 1>(schedule, iv, &buffer, blockCount); });
}

void DecryptCbc(const AesSchedule& schedule, const AesBlock& iv, const std::uint8_t* input, std::size_t blockCount,
                std::uint8_t* output) {
    WithRounds(schedule.rounds,
               [&](auto rounds) { CbcDecrypt<rounds.value>(schedule, iv, input, blockCount, output); });
}

void EncryptCbcBuffers(const AesSchedule& schedule, const AesBlock& iv, const CbcBuffer* buffers,
                       std::size_t bufferCount, std::size_t blockCount) {
    WithRounds(schedule.rounds, [&](auto rounds) {
        std::size_t b = 0;
        for (; b + kLanes <= bufferCount; b += kLanes) {
            CbcEncryptLanes<rounds.value, kLanes>(schedule, iv, buffers + b, blockCount);
        }
        CbcEncryptTail<rounds.value>(schedule, iv, buffers + b, bufferCount - b, blockCount);
    });
}

// Each chain already decrypts kLanes blocks at a time, so the buffers simply go one after another.
void DecryptCbcBuffers(const AesSchedule& schedule, const AesBlock& iv, const CbcBuffer* buffers,
                       std::size_t bufferCount, std::size_t blockCount) {
    for (std::size_t b = 0; b < bufferCount; ++b) {
        DecryptCbc(schedule, iv, buffers[b].input, blockCount, buffers[b].output);
    }
}

constexpr AesPath kAesNiPath{
    "aesni", EncryptEcb, DecryptEcb, EncryptCbc, DecryptCbc, EncryptCbcBuffers, DecryptCbcBuffers,
};

}  // namespace

const AesPath* AesNiAesPath() {
    static const bool available = CpuHasAesNi();
    return available ? &kAesNiPath : nullptr;
}

}  // namespace crypto
