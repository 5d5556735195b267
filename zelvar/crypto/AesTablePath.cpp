// AES on 32-bit column words with precomputed round tables: the path for every processor.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "zelvar/crypto/AesPath.h"
#include "zelvar/crypto/AesTables.h"

namespace crypto {
namespace {

// A block as four column words: c0 holds bytes 0–3, with row 0 in the low byte.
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
    // The byte swap keeps row 0 in bits 0–7 whatever the host byte order, so tables and keys index
    // the same way everywhere.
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

// Used both to add a round key and to apply the CBC chaining XOR.
inline State Xor(State a, State b) { return {a.c0 ^ b.c0, a.c1 ^ b.c1, a.c2 ^ b.c2, a.c3 ^ b.c3}; }

// The 16 round-key bytes share the block's column layout, so LoadState turns them into a State
// directly.
inline const std::uint8_t* RoundKey(const AesSchedule& schedule, std::int32_t round) {
    return &schedule.roundKey[round][0][0];
}

// These take row 0 to 3 of a column word.
inline std::uint32_t B0(std::uint32_t w) { return w & 0xFF; }
inline std::uint32_t B1(std::uint32_t w) { return (w >> 8) & 0xFF; }
inline std::uint32_t B2(std::uint32_t w) { return (w >> 16) & 0xFF; }
inline std::uint32_t B3(std::uint32_t w) { return w >> 24; }

// The number of rounds as a constant, so that the two-block rounds unroll completely.
template <typename Body>
inline void WithRounds(std::int32_t rounds, Body&& body) {
    // Any other count, such as 0 for an empty schedule, calls nothing and writes no output.
    switch (rounds) {
        case 10: body(std::integral_constant<std::int32_t, 10>{}); break;
        case 12: body(std::integral_constant<std::int32_t, 12>{}); break;
        case 14: body(std::integral_constant<std::int32_t, 14>{}); break;
        default: break;
    }
}

// One full round. Row r of output column j comes from input column j + r (ShiftRows) or j - r
// (InvShiftRows); the tables fold in SubBytes and the column mixing.
template <bool Decrypt>
[[gnu::always_inline]] inline std::uint32_t MixedColumn(const State& s, int j, const std::uint8_t* rk) {
    // table[r] is indexed by the byte in row r. Each entry is a whole column word, so four lookups
    // and the key give one output column.
    const std::uint32_t(&table)[4][256] = Decrypt ? kAesTables.td : kAesTables.te;
    const std::uint32_t in[4] = {s.c0, s.c1, s.c2, s.c3};
    // For decryption, j − r is the same as j + 3r mod 4. For example, with j = 0 rows 1, 2 and 3
    // come from columns 3, 2 and 1.
    const int step = Decrypt ? 3 : 1;
    return table[0][B0(in[j])] ^ table[1][B1(in[(j + step) & 3])] ^ table[2][B2(in[(j + 2 * step) & 3])] ^
           table[3][B3(in[(j + 3 * step) & 3])] ^ Load32(rk + 4 * j);
}

template <bool Decrypt>
[[gnu::always_inline]] inline State FullRound(State s, const std::uint8_t* rk) {
    return {MixedColumn<Decrypt>(s, 0, rk), MixedColumn<Decrypt>(s, 1, rk), MixedColumn<Decrypt>(s, 2, rk),
            MixedColumn<Decrypt>(s, 3, rk)};
}

// The last round has no column mixing: plain S-box bytes, moved as ShiftRows (InvShiftRows) says.
template <bool Decrypt>
[[gnu::always_inline]] inline State LastRound(State s, const std::uint8_t* rk) {
    // The rows move as in MixedColumn, but the S-box byte is placed into the row as it is.
    const std::uint8_t(&box)[256] = Decrypt ? kAesTables.invSbox : kAesTables.sbox;
    const std::uint32_t in[4] = {s.c0, s.c1, s.c2, s.c3};
    const int step = Decrypt ? 3 : 1;  // column j's row r comes from column j + r (j - r)
    std::uint32_t out[4];
    for (int j = 0; j < 4; ++j) {
        out[j] = box[B0(in[j])] | (std::uint32_t{box[B1(in[(j + step) & 3])]} << 8) |
                 (std::uint32_t{box[B2(in[(j + 2 * step) & 3])]} << 16) |
                 (std::uint32_t{box[B3(in[(j + 3 * step) & 3])]} << 24);
    }
    // The round key is added after the four columns are assembled.
    return Xor({out[0], out[1], out[2], out[3]}, LoadState(rk));
}

// Rounds 1 to the last, for a state that already holds round key 0.
template <bool Decrypt, std::int32_t Rounds>
[[gnu::always_inline]] inline State CipherRounds(State s, const AesSchedule& schedule) {
// Unrolling the single-block rounds gains nothing; it only grows the code.
#pragma GCC unroll 1
    for (std::int32_t round = 1; round < Rounds; ++round) {
        // With Rounds = 10 this runs full rounds 1 to 9, then the last round with key 10.
        s = FullRound<Decrypt>(s, RoundKey(schedule, round));
    }
    return LastRound<Decrypt>(s, RoundKey(schedule, Rounds));
}

// Two independent blocks round by round: one block's rounds are a chain of dependent table
// lookups, and a second chain beside it fills the waiting time (about 40% more throughput).
template <bool Decrypt, std::int32_t Rounds>
[[gnu::always_inline]] inline void CipherRounds2(State& a, State& b, const AesSchedule& schedule) {
#pragma GCC unroll 14
    for (std::int32_t round = 1; round < Rounds; ++round) {
        a = FullRound<Decrypt>(a, RoundKey(schedule, round));
        b = FullRound<Decrypt>(b, RoundKey(schedule, round));
    }
    a = LastRound<Decrypt>(a, RoundKey(schedule, Rounds));
    b = LastRound<Decrypt>(b, RoundKey(schedule, Rounds));
}

template <bool Decrypt, std::int32_t Rounds>
void Ecb(const AesSchedule& schedule, const std::uint8_t* input, std::size_t blockCount, std::uint8_t* output) {
    // Round key 0 is loaded once and XORed into every block before CipherRounds.
    const State k0 = LoadState(RoundKey(schedule, 0));
    std::size_t i = 0;
    for (; i + 2 <= blockCount; i += 2, input += 2 * kAesBlockBytes, output += 2 * kAesBlockBytes) {
        State a = Xor(LoadState(input), k0);
        State b = Xor(LoadState(input + kAesBlockBytes), k0);
        CipherRounds2<Decrypt, Rounds>(a, b, schedule);
        StoreState(output, a);
        StoreState(output + kAesBlockBytes, b);
    }
    // An odd count leaves one block for the single-block path. For example, 5 blocks are two pairs
    // and one single.
    if (i < blockCount) {
        StoreState(output, CipherRounds<Decrypt, Rounds>(Xor(LoadState(input), k0), schedule));
    }
}

template <std::int32_t Rounds>
void CbcEncrypt(const AesSchedule& schedule, const AesBlock& iv, const std::uint8_t* input, std::size_t blockCount,
                std::uint8_t* output) {
    const State k0 = LoadState(RoundKey(schedule, 0));
    State chain = LoadState(iv);
    for (std::size_t i = 0; i < blockCount; ++i, input += kAesBlockBytes, output += kAesBlockBytes) {
        // plaintext ^ k0 ^ previous ciphertext enters the rounds. The result is both this block's
        // ciphertext and the chain for the next block.
        chain = CipherRounds<false, Rounds>(Xor(Xor(LoadState(input), k0), chain), schedule);
        StoreState(output, chain);
    }
}

// Two chains at once, each from iv.
template <std::int32_t Rounds>
void CbcEncryptPair(const AesSchedule& schedule, const AesBlock& iv, const CbcBuffer& first, const CbcBuffer& second,
                    std::size_t blockCount) {
    const State k0 = LoadState(RoundKey(schedule, 0));
    State a = LoadState(iv);
    // Both chains start from the same iv; only their plaintexts differ.
    State b = a;
    for (std::size_t offset = 0; offset < blockCount * kAesBlockBytes; offset += kAesBlockBytes) {
        a = Xor(Xor(LoadState(first.input + offset), k0), a);
        b = Xor(Xor(LoadState(second.input + offset), k0), b);
        // After the rounds, a and b hold ciphertext, which becomes each chain's value for the next
        // offset.
        CipherRounds2<false, Rounds>(a, b, schedule);
        StoreState(first.output + offset, a);
        StoreState(second.output + offset, b);
    }
}

// All ciphertext a step needs is read before its plaintext is written (in-place use).
template <std::int32_t Rounds>
void CbcDecrypt(const AesSchedule& schedule, const AesBlock& iv, const std::uint8_t* input, std::size_t blockCount,
                std::uint8_t* output) {
    const State k0 = LoadState(RoundKey(schedule, 0));
    State chain = LoadState(iv);
    std::size_t i = 0;
    for (; i + 2 <= blockCount; i += 2, input += 2 * kAesBlockBytes, output += 2 * kAesBlockBytes) {
        // Both ciphertext blocks are read before either output block is written, because output
        // may be the same buffer as input.
        const State cipherA = LoadState(input);
        const State cipherB = LoadState(input + kAesBlockBytes);
        State a = Xor(cipherA, k0);
        State b = Xor(cipherB, k0);
        CipherRounds2<true, Rounds>(a, b, schedule);
        // The first block XORs the carried chain (iv, or the last ciphertext of the previous
        // pair). The second block XORs cipherA.
        StoreState(output, Xor(a, chain));
        StoreState(output + kAesBlockBytes, Xor(b, cipherA));
        // cipherB was saved as a value, so it stays correct even after the output above has
        // overwritten it in place.
        chain = cipherB;
    }
    if (i < blockCount) {
        // The leftover block is read before the store for the same in-place reason.
        const State cipherBlock = LoadState(input);
        StoreState(output, Xor(CipherRounds<true, Rounds>(Xor(cipherBlock, k0), schedule), chain));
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
    WithRounds(schedule.rounds,
               [&](auto rounds) { CbcEncrypt<rounds.value>(schedule, iv, input, blockCount, output); });
}

void DecryptCbc(const AesSchedule& schedule, const AesBlock& iv, const std::uint8_t* input, std::size_t blockCount,
                std::uint8_t* output) {
    WithRounds(schedule.rounds,
               [&](auto rounds) { CbcDecrypt<rounds.value>(schedule, iv, input, blockCount, output); });
}

void EncryptCbcBuffers(const AesSchedule& schedule, const AesBlock& iv, const CbcBuffer* buffers,
                       std::size_t bufferCount, std::size_t blockCount) {
    // Each chain is serial, so speed comes from pairing buffers. An odd buffer count leaves one
    // chain for plain CbcEncrypt.
    WithRounds(schedule.rounds, [&](auto rounds) {
        std::size_t b = 0;
        for (; b + 2 <= bufferCount; b += 2) {
            CbcEncryptPair<rounds.value>(schedule, iv, buffers[b], buffers[b + 1], blockCount);
        }
        if (b < bufferCount) {
            CbcEncrypt<rounds.value>(schedule, iv, buffers[b].input, blockCount, buffers[b].output);
        }
    });
}

void DecryptCbcBuffers(const AesSchedule& schedule, const AesBlock& iv, const CbcBuffer* buffers,
                       std::size_t bufferCount, std::size_t blockCount) {
    // CbcDecrypt already pairs blocks within one chain, so the buffers are decrypted one after
    // another.
    for (std::size_t b = 0; b < bufferCount; ++b) {
        DecryptCbc(schedule, iv, buffers[b].input, blockCount, buffers[b].output);
    }
}

// The initializer fills the AesPath fields in their declared order, so the functions must follow
// the header's field order.
constexpr AesPath kTablePath{
    "table", EncryptEcb, DecryptEcb, EncryptCbc, DecryptCbc, EncryptCbcBuffers, DecryptCbcBuffers,
};

}  // namespace

const AesPath& TableAesPath() { return kTablePath; }

}  // namespace crypto
