// The expanded AES key shared by the table path and the AES-NI path, and the code that builds it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crypto {

inline constexpr std::size_t kAesBlockBytes = 16;
inline constexpr std::int32_t kAesMaxRounds = 14;

using AesBlock = std::uint8_t[kAesBlockBytes];

// Round keys in FIPS-197 byte order: roundKey[r][c][i] is row i of column c of round key r, so key
// byte i of the cipher key is byte i mod 4 of key word i / 4. Both paths read this one layout, which
// is what makes their results agree byte for byte.
//
// An encryption schedule holds round keys 0 to rounds in the order the cipher uses them. A
// decryption schedule holds the keys of the equivalent inverse cipher in the order it uses them:
// the last encryption round key first, InvMixColumns applied to the middle ones, the first last.
//
// The schedule is a secret: it wipes itself when it dies and cannot be copied.
struct AesSchedule {
    std::int32_t rounds = 0;  // 10, 12 or 14 once expanded; 0 while empty
    alignas(16) std::uint8_t roundKey[kAesMaxRounds + 1][4][4] = {};

    AesSchedule() = default;
    AesSchedule(const AesSchedule&) = delete;
    AesSchedule& operator=(const AesSchedule&) = delete;
    ~AesSchedule();

    void Wipe() noexcept;
};

// Expands a cipher key of keyBytes = 16, 24 or 32 bytes into an encryption schedule. Returns false
// (and leaves the schedule empty) for any other length or a missing key.
[[nodiscard]] bool ExpandEncryptionKey(AesSchedule& schedule, const std::uint8_t* key, std::size_t keyBytes) noexcept;

// Turns an encryption schedule into the decryption schedule of the same key, in place.
void ConvertToDecryptionSchedule(AesSchedule& schedule) noexcept;

}  // namespace crypto
