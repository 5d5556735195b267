// AES key expansion (FIPS-197 section 5.2) and its conversion for the equivalent inverse cipher.
#include "zelvar/crypto/AesSchedule.h"

#include "zelvar/crypto/AesTables.h"
#include "platform/crypto/SecureWipe.h"

namespace crypto {
namespace {

// 4 × (14 + 1) = 60 words, the length of the 14-round schedule of a 32-byte key; shorter keys fill
// only the front of the array.
constexpr std::int32_t kMaxKeyWords = 4 * (kAesMaxRounds + 1);

// Each of the four bytes goes through the S-box on its own and keeps its position in the word.
std::uint32_t SubWord(std::uint32_t word) {
    const std::uint8_t* sbox = kAesTables.sbox;
    return sbox[word & 0xFF] | (std::uint32_t{sbox[(word >> 8) & 0xFF]} << 8) |
           (std::uint32_t{sbox[(word >> 16) & 0xFF]} << 16) | (std::uint32_t{sbox[word >> 24]} << 24);
}

// InvMixColumns of one column, computed with branch-free field arithmetic so that the time taken
// does not depend on the key.
void InvMixColumn(std::uint8_t (&column)[4]) {
    // These hold each byte times 2, 4 and 8 in GF(2^8). The odd multiples below are built by
    // XORing these with the byte itself, so no multiplication table is looked up with a
    // key-dependent index.
    std::uint8_t x2[4];
    std::uint8_t x4[4];
    std::uint8_t x8[4];
    for (int i = 0; i < 4; ++i) {
        x2[i] = AesTimes2(column[i]);
        x4[i] = AesTimes2(x2[i]);
        x8[i] = AesTimes2(x4[i]);
    }
    std::uint8_t mixed[4];
    // a to d rotate with the row. For example, row 1 uses a = 1, b = 2, c = 3, d = 0, which gives
    // the rotated rows of the InvMixColumns matrix.
    for (int i = 0; i < 4; ++i) {
        const int a = i;
        const int b = (i + 1) & 3;
        const int c = (i + 2) & 3;
        const int d = (i + 3) & 3;
        // 14·a ^ 11·b ^ 13·c ^ 9·d, with 14 = 8+4+2, 11 = 8+2+1, 13 = 8+4+1, 9 = 8+1.
        mixed[i] = static_cast<std::uint8_t>((x8[a] ^ x4[a] ^ x2[a]) ^ (x8[b] ^ x2[b] ^ column[b]) ^
                                             (x8[c] ^ x4[c] ^ column[c]) ^ (x8[d] ^ column[d]));
    }
    // The copy back waits until all four results exist, because each row reads every input byte.
    // Writing in place would feed changed bytes into later rows.
    for (int i = 0; i < 4; ++i) {
        column[i] = mixed[i];
    }
    // These temporaries are derived from round-key bytes, so they are wiped like the schedule
    // itself.
    SecureWipe(x2, sizeof x2);
    SecureWipe(x4, sizeof x4);
    SecureWipe(x8, sizeof x8);
    SecureWipe(mixed, sizeof mixed);
}

}  // namespace

AesSchedule::~AesSchedule() { Wipe(); }

void AesSchedule::Wipe() noexcept {
    SecureWipe(roundKey, sizeof roundKey);
    // rounds = 0 marks the schedule empty. Both paths' WithRounds then run nothing, so an empty
    // schedule leaves the output untouched.
    rounds = 0;
}

bool ExpandEncryptionKey(AesSchedule& schedule, const std::uint8_t* key, std::size_t keyBytes) noexcept {
    // Wiping first is what leaves the schedule empty when the checks below fail.
    schedule.Wipe();
    if (key == nullptr || (keyBytes != 16 && keyBytes != 24 && keyBytes != 32)) {
        return false;
    }
    const std::int32_t keyWords = static_cast<std::int32_t>(keyBytes / 4);
    // Nk + 6 rounds: 16 bytes give 4 words, 10 rounds and 44 words in all; 24 bytes give 12 rounds
    // and 52 words; 32 bytes give 14 rounds and 60 words.
    const std::int32_t rounds = keyWords + 6;
    const std::int32_t totalWords = 4 * (rounds + 1);

    std::uint32_t words[kMaxKeyWords];
    for (std::int32_t i = 0; i < keyWords; ++i) {
        const std::uint8_t* k = key + 4 * i;
        words[i] = k[0] | (std::uint32_t{k[1]} << 8) | (std::uint32_t{k[2]} << 16) | (std::uint32_t{k[3]} << 24);
    }
    // The constant is doubled in GF(2^8) after each use: 01, 02, 04 … 80, then 1B.
    std::uint32_t roundConstant = 0x01;
    for (std::int32_t i = keyWords; i < totalWords; ++i) {
        std::uint32_t temp = words[i - 1];
        if (i % keyWords == 0) {
            // RotWord moves byte 1 to byte 0: a right rotation of the little-endian word.
            temp = SubWord((temp >> 8) | (temp << 24)) ^ roundConstant;
            roundConstant = AesTimes2(static_cast<std::uint8_t>(roundConstant));
        } else if (keyWords > 6 && i % keyWords == 4) {
            temp = SubWord(temp);
        }
        words[i] = words[i - keyWords] ^ temp;
    }
    for (std::int32_t i = 0; i < totalWords; ++i) {
        // Word i becomes column i % 4 of round key i / 4. For example, word 5 is column 1 of round
        // key 1, and its low byte is row 0.
        std::uint8_t* column = schedule.roundKey[i / 4][i % 4];
        for (int row = 0; row < 4; ++row) {
            column[row] = static_cast<std::uint8_t>(words[i] >> (8 * row));
        }
    }
    schedule.rounds = rounds;
    SecureWipe(words, sizeof words);
    return true;
}

void ConvertToDecryptionSchedule(AesSchedule& schedule) noexcept {
    const std::int32_t rounds = schedule.rounds;
    // This reverses the round-key order by swapping the two ends inward. With 10 rounds the pairs
    // are (0,10) through (4,6), and key 5 stays where it is.
    for (std::int32_t low = 0, high = rounds; low < high; ++low, --high) {
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 4; ++row) {
                const std::uint8_t swap = schedule.roundKey[low][column][row];
                schedule.roundKey[low][column][row] = schedule.roundKey[high][column][row];
                schedule.roundKey[high][column][row] = swap;
            }
        }
    }
    // Only the middle keys get InvMixColumns; the first and last stay as they are. On an empty
    // schedule (rounds = 0) neither loop runs.
    for (std::int32_t round = 1; round < rounds; ++round) {
        for (auto& column : schedule.roundKey[round]) {
            InvMixColumn(column);
        }
    }
}

}  // namespace crypto
