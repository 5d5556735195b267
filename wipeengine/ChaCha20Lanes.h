// The eight-lane ChaCha20 rounds, included by each translation unit that builds one instruction-set variant.
#pragma once

#include <cstdint>
#include <cstring>

namespace wipe::chacha::lanes {
// Private to each including file: the variants differ in instruction set and must never be merged.
namespace {

// Eight 32-bit lanes. Each lane holds the same state word of a different block, so one Vec
// operation advances eight blocks at once.
typedef uint32_t Vec __attribute__((vector_size(32)));

typedef uint8_t Bytes32 __attribute__((vector_size(32)));

// n must lie within 1 to 31; the rounds use 7, 8, 12 and 16.
[[gnu::always_inline]] inline Vec Rotl(Vec v, int n) { return (v << n) | (v >> (32 - n)); }

// Rotations by whole bytes as one byte shuffle, where the instruction set has one (SSSE3 and up).
template <bool kByteShuffle>
[[gnu::always_inline]] inline Vec Rotl16(Vec v) {
    if constexpr (kByteShuffle) {
        // Within each 32-bit word the two byte pairs swap places, which on little-endian lanes is
        // a rotate by 16.
        const Bytes32 mask = {2,  3,  0,  1,  6,  7,  4,  5,  10, 11, 8,  9,  14, 15, 12, 13,
                              18, 19, 16, 17, 22, 23, 20, 21, 26, 27, 24, 25, 30, 31, 28, 29};
        return reinterpret_cast<Vec>(__builtin_shuffle(reinterpret_cast<Bytes32>(v), mask));
    } else {
        return Rotl(v, 16);
    }
}

template <bool kByteShuffle>
[[gnu::always_inline]] inline Vec Rotl8(Vec v) {
    if constexpr (kByteShuffle) {
        // Byte k of each word takes the old byte k-1, and byte 0 takes byte 3: a little-endian
        // rotate left by 8.
        const Bytes32 mask = {3,  0,  1,  2,  7,  4,  5,  6,  11, 8,  9,  10, 15, 12, 13, 14,
                              19, 16, 17, 18, 23, 20, 21, 22, 27, 24, 25, 26, 31, 28, 29, 30};
        return reinterpret_cast<Vec>(__builtin_shuffle(reinterpret_cast<Bytes32>(v), mask));
    } else {
        return Rotl(v, 8);
    }
}

template <bool kByteShuffle>
[[gnu::always_inline]] inline void Quarter(Vec& a, Vec& b, Vec& c, Vec& d) {
    a += b;
    d ^= a;
    d = Rotl16<kByteShuffle>(d);
    c += d;
    b ^= c;
    b = Rotl(b, 12);
    a += b;
    d ^= a;
    d = Rotl8<kByteShuffle>(d);
    c += d;
    b ^= c;
    b = Rotl(b, 7);
}

template <bool kByteShuffle>
inline void Groups(const uint32_t key[8], uint64_t counter, uint64_t nonce, uint8_t* out, size_t groups) {
    // The four fixed ChaCha constant words. Adding a scalar to Vec{} broadcasts it to all eight
    // lanes.
    static constexpr uint32_t kSigma[4] = {0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};
    Vec init[16];
    for (int i = 0; i < 4; ++i) init[i] = Vec{} + kSigma[i];
    for (int i = 0; i < 8; ++i) init[4 + i] = Vec{} + key[i];
    init[14] = Vec{} + static_cast<uint32_t>(nonce);
    init[15] = Vec{} + static_cast<uint32_t>(nonce >> 32);
    for (size_t g = 0; g < groups; ++g) {
        uint32_t low[8], high[8];
        // Each lane splits its own 64-bit counter, so a carry reaches the high word per lane: with
        // counter 0xFFFFFFFE, lane 2 gets low 0 and high 1.
        for (uint32_t lane = 0; lane < 8; ++lane) {
            const uint64_t blockCounter = counter + lane;
            low[lane] = static_cast<uint32_t>(blockCounter);
            high[lane] = static_cast<uint32_t>(blockCounter >> 32);
        }
        // Copying the eight-element arrays into the Vec words sets lane j of words 12 and 13 to
        // block counter + j.
        std::memcpy(&init[12], low, sizeof low);
        std::memcpy(&init[13], high, sizeof high);
        Vec x[16];
        for (int i = 0; i < 16; ++i) x[i] = init[i];
        for (int round = 0; round < 10; ++round) {
            Quarter<kByteShuffle>(x[0], x[4], x[8], x[12]);
            Quarter<kByteShuffle>(x[1], x[5], x[9], x[13]);
            Quarter<kByteShuffle>(x[2], x[6], x[10], x[14]);
            Quarter<kByteShuffle>(x[3], x[7], x[11], x[15]);
            Quarter<kByteShuffle>(x[0], x[5], x[10], x[15]);
            Quarter<kByteShuffle>(x[1], x[6], x[11], x[12]);
            Quarter<kByteShuffle>(x[2], x[7], x[8], x[13]);
            Quarter<kByteShuffle>(x[3], x[4], x[9], x[14]);
        }
        for (int i = 0; i < 16; ++i) {
            // Storing word vector i writes word i of lanes 0 to 7 at 32-bit indices i*8 to i*8+7,
            // which is the word-major layout.
            const Vec word = x[i] + init[i];
            std::memcpy(out + i * sizeof(Vec), &word, sizeof(Vec));
        }
        // 16 vectors of 32 bytes make 512 bytes, one group; the next group's counter starts eight
        // blocks on.
        out += 16 * sizeof(Vec);
        counter += 8;
    }
}

}  // namespace
}  // namespace wipe::chacha::lanes
