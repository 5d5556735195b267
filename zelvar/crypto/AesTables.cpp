// Builds the AES tables at compile time from GF(2^8) arithmetic.
#include "zelvar/crypto/AesTables.h"

namespace crypto {
namespace {

// Shift-and-add multiplication. For each set bit of b, the current a is XORed into the product,
// and a is then doubled modulo the AES polynomial. For example, Multiply(3, 3): bit 0 gives
// product 3 and a 6, bit 1 gives product 3^6 = 5, and no other bits are set, so the result is 5.
constexpr std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
    std::uint8_t product = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if ((b >> bit) & 1) {
            product ^= a;
        }
        a = AesTimes2(a);
    }
    return product;
}

// The multiplicative inverse as a^254; 0 maps to 0 as FIPS-197 defines it.
constexpr std::uint8_t Inverse(std::uint8_t a) {
    std::uint8_t result = 1;
    std::uint8_t power = a;
    // Square-and-multiply over the bits of 254, lowest bit first. result takes in a^(2^i) for each
    // set bit i.
    for (int exponent = 254; exponent != 0; exponent >>= 1) {
        if (exponent & 1) {
            result = Multiply(result, power);
        }
        power = Multiply(power, power);
    }
    return a == 0 ? 0 : result;
}

constexpr std::uint8_t Rotl8(std::uint8_t value, int shift) {
    return static_cast<std::uint8_t>((value << shift) | (value >> (8 - shift)));
}

constexpr std::uint32_t Rotl32(std::uint32_t value, int shift) {
    // A shift of 0 is handled apart because shifting a 32-bit value by 32 is undefined behaviour.
    return shift == 0 ? value : (value << shift) | (value >> (32 - shift));
}

constexpr std::uint32_t Column(std::uint8_t row0, std::uint8_t row1, std::uint8_t row2, std::uint8_t row3) {
    return row0 | (std::uint32_t{row1} << 8) | (std::uint32_t{row2} << 16) | (std::uint32_t{row3} << 24);
}

constexpr AesTables MakeTables() {
    AesTables tables{};
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t b = Inverse(static_cast<std::uint8_t>(x));
        // The affine step. For x = 0, the inverse is 0, so the S-box value is 0x63.
        const std::uint8_t s = b ^ Rotl8(b, 1) ^ Rotl8(b, 2) ^ Rotl8(b, 3) ^ Rotl8(b, 4) ^ 0x63;
        tables.sbox[x] = s;
        // This fills the inverse table from the same loop. Each index is written once because the
        // S-box is a permutation.
        tables.invSbox[s] = static_cast<std::uint8_t>(x);
    }
    // This needs the first loop to be finished, since invSbox[x] can be written by any x of that
    // loop.
    for (int x = 0; x < 256; ++x) {
        const std::uint8_t s = tables.sbox[x];
        const std::uint8_t si = tables.invSbox[x];
        // The rows of te0 are (2s, s, s, 3s). Rotating by 8k bits moves each byte k rows down,
        // which makes te[k].
        const std::uint32_t te0 = Column(Multiply(s, 2), s, s, Multiply(s, 3));
        const std::uint32_t td0 = Column(Multiply(si, 14), Multiply(si, 9), Multiply(si, 13), Multiply(si, 11));
        for (int k = 0; k < 4; ++k) {
            tables.te[k][x] = Rotl32(te0, 8 * k);
            tables.td[k][x] = Rotl32(td0, 8 * k);
        }
    }
    return tables;
}

}  // namespace

// constinit forces MakeTables to run at compile time. alignas(64) starts the tables on a 64-byte
// boundary.
alignas(64) constinit const AesTables kAesTables = MakeTables();

}  // namespace crypto
