// AES on 32-bit column words with precomputed round tables: the path for every processor.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "zelvar/crypto/AesPath.h"
#include "zelvar/crypto/AesTables.h"

namespace crypto {
namespace {

struct State {
    std::uint32_t c0;
    std::uint32_t c1;
    std::uint32_t c2;
    std::uint32_t c3;
};

// Column words are little-endian on every processor; memcpy lets the compiler use plain moves.
inline std::uint32_t Load32(const std::uint8_t* bytes) {
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap32(word);
    }
    return word;
}

inline void Store32(std::uint8_t* bytes, std::uint32_t word) {
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap32(word);
    }
    std::memcpy(bytes, &word, sizeof word);
}

inline State LoadState(const std::uint8_t* bytes) {
    return {Load32(bytes), Load32(bytes + 4), Load32(bytes + 8), Load32(bytes + 12)};
}

inline void StoreState(std::uint8_t* bytes, State state) {
    Store32(bytes, state.c0);
    Store32(bytes + 4, state.c1);
    Store32(bytes + 8, state.c2);
    Store32(bytes + 12, state.c3);
}

inline State Xor(State a, State b) {
    return {a.c0 ^ b.c0, a.c1 ^ b.c1, a.c2 ^ b.c2, a.c3 ^ b.c3};
}

inline const std::uint8_t* RoundKey(const AesSchedule& schedule, std::int32_t round) {
    return &schedule.roundKey[round][0][0];
}

inline std::uint32_t B0(std::uint32_t w) { return w & 0xFF; }
inline std::uint32_t B1(std::uint32_t w) { return (w >> 8) & 0xFF; }
inline std::uint32_t B2(std::uint32_t w) { return (w >> 16) & 0xFF; }
inline std::uint32_t B3(std::uint32_t w) { return w >> 24; }

// Rounds 1 to the last, for a state that already holds round key 0. Row r of output column j comes
// from column j + r (ShiftRows).
[[gnu::always_inline]] inline State EncryptRounds(State s, const AesSchedule& schedule) {
    const std::uint32_t(&te)[4][256] = kAesTables.te;
    const std::uint8_t* rk = RoundKey(schedule, 1);
    for (std::int32_t round = 1; round < schedule.rounds; ++round, rk += 16) {
        const State t{
            te[0][B0(s.c0)] ^ te[1][B1(s.c1)] ^ te[2][B2(s.c2)] ^ te[3][B3(s.c3)] ^ Load32(rk),
            te[0][B0(s.c1)] ^ te[1][B1(s.c2)] ^ te[2][B2(s.c3)] ^ te[3][B3(s.c0)] ^ Load32(rk + 4),
            te[0][B0(s.c2)] ^ te[1][B1(s.c3)] ^ te[2][B2(s.c0)] ^ te[3][B3(s.c1)] ^ Load32(rk + 8),
            te[0][B0(s.c3)] ^ te[1][B1(s.c0)] ^ te[2][B2(s.c1)] ^ te[3][B3(s.c2)] ^ Load32(rk + 12),
        };
        s = t;
    }
    const std::uint8_t(&sbox)[256] = kAesTables.sbox;
    const auto last = [&sbox](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return sbox[B0(a)] | (std::uint32_t{sbox[B1(b)]} << 8) | (std::uint32_t{sbox[B2(c)]} << 16) |
               (std::uint32_t{sbox[B3(d)]} << 24);
    };
    return {
        last(s.c0, s.c1, s.c2, s.c3) ^ Load32(rk),
        last(s.c1, s.c2, s.c3, s.c0) ^ Load32(rk + 4),
        last(s.c2, s.c3, s.c0, s.c1) ^ Load32(rk + 8),
        last(s.c3, s.c0, s.c1, s.c2) ^ Load32(rk + 12),
    };
}

// The equivalent inverse cipher's rounds 1 to the last; row r of output column j comes from
// column j - r (InvShiftRows).
[[gnu::always_inline]] inline State DecryptRounds(State s, const AesSchedule& schedule) {
    const std::uint32_t(&td)[4][256] = kAesTables.td;
    const std::uint8_t* rk = RoundKey(schedule, 1);
    for (std::int32_t round = 1; round < schedule.rounds; ++round, rk += 16) {
        const State t{
            td[0][B0(s.c0)] ^ td[1][B1(s.c3)] ^ td[2][B2(s.c2)] ^ td[3][B3(s.c1)] ^ Load32(rk),
            td[0][B0(s.c1)] ^ td[1][B1(s.c0)] ^ td[2][B2(s.c3)] ^ td[3][B3(s.c2)] ^ Load32(rk + 4),
            td[0][B0(s.c2)] ^ td[1][B1(s.c1)] ^ td[2][B2(s.c0)] ^ td[3][B3(s.c3)] ^ Load32(rk + 8),
            td[0][B0(s.c3)] ^ td[1][B1(s.c2)] ^ td[2][B2(s.c1)] ^ td[3][B3(s.c0)] ^ Load32(rk + 12),
        };
        s = t;
    }
    const std::uint8_t(&inv)[256] = kAesTables.invSbox;
    const auto last = [&inv](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return inv[B0(a)] | (std::uint32_t{inv[B1(b)]} << 8) | (std::uint32_t{inv[B2(c)]} << 16) |
               (std::uint32_t{inv[B3(d)]} << 24);
    };
    return {
        last(s.c0, s.c3, s.c2, s.c1) ^ Load32(rk),
        last(s.c1, s.c0, s.c3, s.c2) ^ Load32(rk + 4),
        last(s.c2, s.c1, s.c0, s.c3) ^ Load32(rk + 8),
        last(s.c3, s.c2, s.c1, s.c0) ^ Load32(rk + 12),
    };
}

void EncryptEcb(const AesSchedule& schedule, const std::uint8_t* input, std::size_t blockCount,
                std::uint8_t* output) {
    const State k0 = LoadState(RoundKey(schedule, 0));
    for (std::size_t i = 0; i < blockCount; ++i, input += kAesBlockBytes, output += kAesBlockBytes) {
        StoreState(output, EncryptRounds(Xor(LoadState(input), k0), schedule));
    }
}

void DecryptEcb(const AesSchedule& schedule, const std::uint8_t* input, std::size_t blockCount,
                std::uint8_t* output) {
    const State k0 = LoadState(RoundKey(schedule, 0));
    for (std::size_t i = 0; i < blockCount; ++i, input += kAesBlockBytes, output += kAesBlockBytes) {
        StoreState(output, DecryptRounds(Xor(LoadState(input), k0), schedule));
    }
}

void EncryptCbc(const AesSchedule& schedule, const AesBlock& iv, const std::uint8_t* input,
                std::size_t blockCount, std::uint8_t* output) {
    const State k0 = LoadState(RoundKey(schedule, 0));
    State chain = LoadState(iv);
    for (std::size_t i = 0; i < blockCount; ++i, input += kAesBlockBytes, output += kAesBlockBytes) {
        chain = EncryptRounds(Xor(Xor(LoadState(input), k0), chain), schedule);
        StoreState(output, chain);
    }
}

void DecryptCbc(const AesSchedule& schedule, const AesBlock& iv, const std::uint8_t* input,
                std::size_t blockCount, std::uint8_t* output) {
    const State k0 = LoadState(RoundKey(schedule, 0));
    State chain = LoadState(iv);
    for (std::size_t i = 0; i < blockCount; ++i, input += kAesBlockBytes, output += kAesBlockBytes) {
        // Read the ciphertext block before the plaintext may overwrite it (in-place use).
        const State cipherBlock = LoadState(input);
        StoreState(output, Xor(DecryptRounds(Xor(cipherBlock, k0), schedule), chain));
        chain = cipherBlock;
    }
}

void EncryptCbcBuffers(const AesSchedule& schedule, const AesBlock& iv, const CbcBuffer* buffers,
                       std::size_t bufferCount, std::size_t blockCount) {
    for (std::size_t b = 0; b < bufferCount; ++b) {
        EncryptCbc(schedule, iv, buffers[b].input, blockCount, buffers[b].output);
    }
}

void DecryptCbcBuffers(const AesSchedule& schedule, const AesBlock& iv, const CbcBuffer* buffers,
                       std::size_t bufferCount, std::size_t blockCount) {
    for (std::size_t b = 0; b < bufferCount; ++b) {
        DecryptCbc(schedule, iv, buffers[b].input, blockCount, buffers[b].output);
    }
}

constexpr AesPath kTablePath{
    "table", EncryptEcb, DecryptEcb, EncryptCbc, DecryptCbc, EncryptCbcBuffers, DecryptCbcBuffers,
};

}  // namespace

const AesPath& TableAesPath() {
    return kTablePath;
}

}  // namespace crypto
