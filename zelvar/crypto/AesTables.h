// The fixed AES tables: S-box, inverse S-box and the 32-bit round tables of the table path.
#pragma once

#include <cstdint>

namespace crypto {

// Column words are little-endian: byte r of a state column (row r) is bits 8r..8r+7 of its word.
// te[k][x] is the column that MixColumns makes of S-box value S[x] entering at row k; td[k][x] the
// same for InvMixColumns and the inverse S-box. Both are computed at compile time from the field
// arithmetic, so no hand-copied constants can be wrong.
struct AesTables {
    std::uint8_t sbox[256];
    std::uint8_t invSbox[256];
    std::uint32_t te[4][256];
    std::uint32_t td[4][256];
};

extern const AesTables kAesTables;

// Multiplication by x (that is, by 2) in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1, without branches.
constexpr std::uint8_t AesTimes2(std::uint8_t value) {
    return static_cast<std::uint8_t>((value << 1) ^ (0x1B & -(value >> 7)));
}

}  // namespace crypto
