// SHA-1 compression, padding and the zero-started chaining value of CSHA1.
#include "zelvar/crypto/CSHA1.h"

#include <cstring>

#include "platform/crypto/SecureWipe.h"

namespace crypto {
namespace {

// The message schedule's 16-word window, shared by every CSHA1 of the program (single-threaded
// use only). Finish leaves it holding only zeros.
std::uint32_t gWorkBlock[16];

inline std::uint32_t Rotl(std::uint32_t value, int shift) { return (value << shift) | (value >> (32 - shift)); }

inline std::uint32_t LoadBigEndian(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           bytes[3];
}

// Word t of the schedule, t >= 16, computed in place over word t - 16 of the window.
inline std::uint32_t Expand(int t) {
    std::uint32_t* w = gWorkBlock;
    const std::uint32_t value = Rotl(w[(t + 13) & 15] ^ w[(t + 8) & 15] ^ w[(t + 2) & 15] ^ w[t & 15], 1);
    w[t & 15] = value;
    return value;
}

inline std::uint32_t Word(int t) { return t < 16 ? gWorkBlock[t] : Expand(t); }

inline std::uint32_t Choose(std::uint32_t b, std::uint32_t c, std::uint32_t d) { return d ^ (b & (c ^ d)); }
inline std::uint32_t Parity(std::uint32_t b, std::uint32_t c, std::uint32_t d) { return b ^ c ^ d; }
inline std::uint32_t Majority(std::uint32_t b, std::uint32_t c, std::uint32_t d) { return (b & c) | (d & (b | c)); }

// One round: instead of moving all five variables, the caller passes them rotated, so that the
// variable that receives the new value is always e.
template <std::uint32_t (*F)(std::uint32_t, std::uint32_t, std::uint32_t), std::uint32_t K>
inline void Step(std::uint32_t a, std::uint32_t& b, std::uint32_t c, std::uint32_t d, std::uint32_t& e, int t) {
    e += Rotl(a, 5) + F(b, c, d) + K + Word(t);
    b = Rotl(b, 30);
}

// Twenty rounds of one round function, five at a time so the variables come back to their places.
template <std::uint32_t (*F)(std::uint32_t, std::uint32_t, std::uint32_t), std::uint32_t K>
inline void TwentyRounds(std::uint32_t (&v)[5], int first) {
    std::uint32_t& a = v[0];
    std::uint32_t& b = v[1];
    std::uint32_t& c = v[2];
    std::uint32_t& d = v[3];
    std::uint32_t& e = v[4];
    for (int t = first; t < first + 20; t += 5) {
        Step<F, K>(a, b, c, d, e, t);
        Step<F, K>(e, a, b, c, d, t + 1);
        Step<F, K>(d, e, a, b, c, t + 2);
        Step<F, K>(c, d, e, a, b, t + 3);
        Step<F, K>(b, c, d, e, a, t + 4);
    }
}

void Compress(std::uint32_t (&chain)[5], const std::uint8_t* block) {
    for (int i = 0; i < 16; ++i) {
        gWorkBlock[i] = LoadBigEndian(block + 4 * i);
    }
    std::uint32_t v[5] = {chain[0], chain[1], chain[2], chain[3], chain[4]};
    TwentyRounds<Choose, 0x5A827999>(v, 0);
    TwentyRounds<Parity, 0x6ED9EBA1>(v, 20);
    TwentyRounds<Majority, 0x8F1BBCDC>(v, 40);
    TwentyRounds<Parity, 0xCA62C1D6>(v, 60);
    for (int i = 0; i < 5; ++i) {
        chain[i] += v[i];
    }
    SecureWipe(v, sizeof v);
}

}  // namespace

CSHA1::CSHA1() : chainingValue{}, bitCount{}, blockBuffer{}, digest{} { Restart(); }

// The digest is key material of the encryption job, so it goes too, not only what Restart clears.
CSHA1::~CSHA1() {
    Restart();
    SecureWipe(digest, sizeof digest);
}

void CSHA1::Restart() {
    SecureWipe(chainingValue, sizeof chainingValue);
    SecureWipe(bitCount, sizeof bitCount);
    SecureWipe(blockBuffer, sizeof blockBuffer);
}

void CSHA1::Add(const std::uint8_t* data, std::uint32_t length) {
    if (data == nullptr || length == 0) {
        return;
    }
    std::uint32_t used = (bitCount[0] >> 3) & 63;
    const std::uint32_t addedBits = length << 3;
    bitCount[0] += addedBits;
    if (bitCount[0] < addedBits) {
        ++bitCount[1];
    }
    bitCount[1] += length >> 29;

    std::uint32_t taken = 0;
    if (length >= 64 - used) {
        taken = 64 - used;
        std::memcpy(blockBuffer + used, data, taken);
        Compress(chainingValue, blockBuffer);
        for (; length - taken >= 64; taken += 64) {
            Compress(chainingValue, data + taken);
        }
        used = 0;
    }
    std::memcpy(blockBuffer + used, data + taken, length - taken);
}

void CSHA1::Finish() {
    std::uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i) {
        const std::uint32_t word = bitCount[i < 4 ? 1 : 0];
        lengthBytes[i] = static_cast<std::uint8_t>(word >> (8 * (3 - (i & 3))));
    }
    // 0x80, then zeros until 56 bytes of the last block are used, then the 64-bit bit count.
    static const std::uint8_t kPadding[64] = {0x80};
    const std::uint32_t used = (bitCount[0] >> 3) & 63;
    Add(kPadding, used < 56 ? 56 - used : 120 - used);
    Add(lengthBytes, 8);

    for (std::uint32_t i = 0; i < kDigestBytes; ++i) {
        digest[i] = static_cast<std::uint8_t>(chainingValue[i / 4] >> (8 * (3 - (i & 3))));
    }
    Restart();
    // One more compression of the zeroed buffer overwrites the shared work block with zeros.
    Compress(chainingValue, blockBuffer);
    SecureWipe(lengthBytes, sizeof lengthBytes);
}

void CSHA1::CopyDigest(std::uint8_t (&destination)[kDigestBytes]) const {
    std::memcpy(destination, digest, kDigestBytes);
}

void CSHA1::SetChainingValue(const std::uint32_t (&value)[5]) {
    std::memcpy(chainingValue, value, sizeof chainingValue);
}

void CSHA1::SetBitCount(std::uint64_t bitCountSoFar) {
    bitCount[0] = static_cast<std::uint32_t>(bitCountSoFar);
    bitCount[1] = static_cast<std::uint32_t>(bitCountSoFar >> 32);
}

}  // namespace crypto
