// The password of an encryption or decryption job: the rules it must meet and the bytes the keys are made of.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "zelvar/crypt/CryptFormat.h"

namespace zelvar::crypt {

inline constexpr std::size_t kMinPasswordLength = 4;

enum class PasswordProblem {
    None,
    TooShort,    // fewer than kMinPasswordLength characters
    Mismatch,    // the repetition differs
    NotWestern,  // a character Windows-1252 cannot spell, on the encryption page
};

// The checks of the password pages on the texts as typed (UTF-8). Encrypting, both fields must agree,
// hold at least four characters, and every character must have its own Windows-1252 spelling: the
// keys are made of those bytes, so a file encrypted under a character with a look-alike would open
// with the look-alike too, and under a character without one with any other such character.
// Decrypting, the password counts as an ANSI field gave it (see KeyPassword).
[[nodiscard]] PasswordProblem CheckEncryptionPassword(std::string_view first, std::string_view second);
[[nodiscard]] PasswordProblem CheckDecryptionPassword(std::string_view typed);

// The message of a refused password, in Windows-1252.
std::string PasswordProblemText(PasswordProblem problem);

// The sentence naming the characters an encryption password may hold.
std::string WesternCharactersRule();

// The Windows-1252 bytes the keys are derived from; wiped when the object dies.
class KeyPassword {
public:
    KeyPassword(std::string bytes, bool converted);
    ~KeyPassword();
    KeyPassword(KeyPassword&& other) noexcept;
    KeyPassword& operator=(KeyPassword&&) = delete;
    KeyPassword(const KeyPassword&) = delete;
    KeyPassword& operator=(const KeyPassword&) = delete;

    std::string_view Bytes() const { return bytes_; }
    // True when a character had no spelling of its own and was replaced.
    bool Converted() const { return converted_; }

private:
    std::string bytes_;
    bool converted_;
};

// The key bytes of the typed password (UTF-8). Encrypting: its Windows-1252 spelling, nullopt when a
// character has none. Decrypting: what the ANSI password field of earlier versions made of it (the
// system's best-fit mapping: "Ā" -> 'A', Cyrillic -> '?'), so files encrypted under such a password
// still open.
[[nodiscard]] std::optional<KeyPassword> MakeKeyPassword(std::string_view typed, Direction direction);

}  // namespace zelvar::crypt
