// The eight-lane ChaCha20 rounds, included by each translation unit that builds one instruction-set variant.
#pragma once

#include <cstdint>
#include <cstring>

namespace wipe::chacha::lanes {
// Private to each including file: the variants differ in instruction set and must never be merged.
namespace {

typedef uint32_t Vec __attribute__((vector_size(32)));

[[gnu::always_inline]] inline Vec Rotl(Vec v, int n) { return (v << n) | (v >> (32 - n)); }

[[gnu::always_inline]] inline void Quarter(Vec& a, Vec& b, Vec& c, Vec& d) {
  a += b; d ^= a; d = Rotl(d, 16);
  c += d; b ^= c; b = Rotl(b, 12);
  a += b; d ^= a; d = Rotl(d, 8);
  c += d; b ^= c; b = Rotl(b, 7);
}

inline void Groups(const uint32_t key[8], uint64_t counter, uint64_t nonce, uint8_t* out, size_t groups) {
  static constexpr uint32_t kSigma[4] = {0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};
  Vec init[16];
  for (int i = 0; i < 4; ++i) init[i] = Vec{} + kSigma[i];
  for (int i = 0; i < 8; ++i) init[4 + i] = Vec{} + key[i];
  init[14] = Vec{} + static_cast<uint32_t>(nonce);
  init[15] = Vec{} + static_cast<uint32_t>(nonce >> 32);
  for (size_t g = 0; g < groups; ++g) {
    uint32_t low[8], high[8];
    for (uint32_t lane = 0; lane < 8; ++lane) {
      const uint64_t blockCounter = counter + lane;
      low[lane] = static_cast<uint32_t>(blockCounter);
      high[lane] = static_cast<uint32_t>(blockCounter >> 32);
    }
    std::memcpy(&init[12], low, sizeof low);
    std::memcpy(&init[13], high, sizeof high);
    Vec x[16];
    for (int i = 0; i < 16; ++i) x[i] = init[i];
    for (int round = 0; round < 10; ++round) {
      Quarter(x[0], x[4], x[8], x[12]);
      Quarter(x[1], x[5], x[9], x[13]);
      Quarter(x[2], x[6], x[10], x[14]);
      Quarter(x[3], x[7], x[11], x[15]);
      Quarter(x[0], x[5], x[10], x[15]);
      Quarter(x[1], x[6], x[11], x[12]);
      Quarter(x[2], x[7], x[8], x[13]);
      Quarter(x[3], x[4], x[9], x[14]);
    }
    for (int i = 0; i < 16; ++i) {
      const Vec word = x[i] + init[i];
      std::memcpy(out + i * sizeof(Vec), &word, sizeof(Vec));
    }
    out += 16 * sizeof(Vec);
    counter += 8;
  }
}

}  // namespace
}  // namespace wipe::chacha::lanes
