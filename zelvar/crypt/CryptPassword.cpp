// Password rules of the two password pages and the conversion of the typed text into key bytes.
#include "zelvar/crypt/CryptPassword.h"

#include <utility>

#include "platform/text/BestFit1252.h"
#include "platform/text/Encoding.h"
#include "platform/crypto/SecureWipe.h"

namespace zelvar::crypt {

namespace {

// Also the bytes past the end: a string moved from, or shortened, keeps its old characters there.
void Wipe(std::string& secret) {
    // Growing the string to its capacity makes the whole allocation addressable, so the wipe also
    // reaches bytes beyond the current length; clear then leaves it empty with the capacity kept.
    secret.resize(secret.capacity());
    crypto::SecureWipe(secret.data(), secret.size());
    secret.clear();
}

}  // namespace

// Characters are counted as code points, not UTF-8 bytes: "äöü€" is four characters in nine bytes
// and passes. A too short first field is reported even when the fields also differ, and the
// Windows-1252 test runs only on agreeing fields of enough length.
PasswordProblem CheckEncryptionPassword(std::string_view first, std::string_view second) {
    const std::size_t characters = text::Utf8ToUtf32(first).size();
    if (first != second || characters < kMinPasswordLength) {
        return characters < kMinPasswordLength ? PasswordProblem::TooShort : PasswordProblem::Mismatch;
    }
    return text::FitsWindows1252(first) ? PasswordProblem::None : PasswordProblem::NotWestern;
}

PasswordProblem CheckDecryptionPassword(std::string_view typed) {
    // MakeKeyPassword gives nullopt only when encrypting, so here a key always exists; the length
    // is taken from the converted bytes, not from the text as typed.
    std::optional<KeyPassword> key = MakeKeyPassword(typed, Direction::Decrypt);
    return key && key->Bytes().size() >= kMinPasswordLength ? PasswordProblem::None : PasswordProblem::TooShort;
}

std::string WesternCharactersRule() {
    return "Das Passwort darf nur Zeichen des westeuropäischen Zeichensatzes enthalten: Buchstaben, Ziffern und "
           "Satzzeichen, auch Umlaute wie ä, ö und ü, ß und €, aber zum Beispiel keine kyrillischen, griechischen "
           "oder chinesischen Schriftzeichen.";
}

std::string PasswordProblemText(PasswordProblem problem) {
    constexpr const char* kRepeat = "\nWiederholen Sie die Eingabe!";
    switch (problem) {
        case PasswordProblem::None: return "";
        case PasswordProblem::TooShort: return std::string("Minimale Passwortlänge ist 4 .") + kRepeat;
        case PasswordProblem::Mismatch: return std::string("Passwörter stimmen nicht überein.") + kRepeat;
        case PasswordProblem::NotWestern: return WesternCharactersRule() + kRepeat;
    }
    // Reached only by a value outside the enumerators.
    return "";
}

KeyPassword::KeyPassword(std::string bytes, bool converted) : bytes_(std::move(bytes)), converted_(converted) {}

KeyPassword::~KeyPassword() { Wipe(bytes_); }

// The moved-from string may still hold the characters, so it is wiped as well.
KeyPassword::KeyPassword(KeyPassword&& other) noexcept : bytes_(std::move(other.bytes_)), converted_(other.converted_) {
    Wipe(other.bytes_);
}

std::optional<KeyPassword> MakeKeyPassword(std::string_view typed, Direction direction) {
    bool exact = true;
    std::string bytes = direction == Direction::Encrypt ? text::Utf8ToWindows1252(typed, &exact)
                                                        : text::Utf8ToWindows1252BestFit(typed, &exact);
    // Encrypting, an inexact spelling refuses the password, so no file is keyed with a look-alike;
    // decrypting, the best-fit bytes are kept and the replacement is recorded as Converted.
    if (direction == Direction::Encrypt && !exact) {
        Wipe(bytes);
        return std::nullopt;
    }
    KeyPassword key(std::move(bytes), !exact);
    Wipe(bytes);
    return key;
}

}  // namespace zelvar::crypt
