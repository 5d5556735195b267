// The password rules of both pages and the key bytes: Windows-1252 only when encrypting, the ANSI
// field's best-fit conversion when decrypting, and nothing touched for a refused password.
#include "zelvar/crypt/CryptPassword.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/fake/FakeOs.h"
#include "platform/text/Encoding.h"
#include "tests/unit/crypt/CryptTestSupport.h"
#include "tests/unit/support/RecordingView.h"
#include "tests/unit/support/U8.h"
#include "zelvar/crypt/CryptJob.h"
#include "zelvar/crypt/CryptSummary.h"

namespace zelvar::crypt {
namespace {

using crypt_test::Pattern;
using testing::HasSubstr;
using testing::IsEmpty;
using testing_support::Own;
using testing_support::RecordingView;
using testing_support::U8;

// Two typed entries and the problem the check must report for them.
struct EncryptionCase {
    const char8_t* first;
    const char8_t* second;
    PasswordProblem problem;
};

// Lengths count characters, not the bytes of their UTF-8 form.
const EncryptionCase kEncryptionCases[] = {
    {u8"abcd", u8"abcd", PasswordProblem::None},
    {u8"äöüß", u8"äöüß", PasswordProblem::None},
    {u8"Schlüssel Äß €5 «Œ» – Paß", u8"Schlüssel Äß €5 «Œ» – Paß", PasswordProblem::None},
    {u8"äöü", u8"äöü", PasswordProblem::TooShort},
    {u8"абв", u8"абв", PasswordProblem::TooShort},
    {u8"abcd", u8"abce", PasswordProblem::Mismatch},
    {u8"пароль", u8"секрет", PasswordProblem::Mismatch},
    {u8"пароль", u8"пароль", PasswordProblem::NotWestern},
    {u8"日本語で", u8"日本語で", PasswordProblem::NotWestern},
    {u8"Ābcd", u8"Ābcd", PasswordProblem::NotWestern},
    {u8"Paß😀wort", u8"Paß😀wort", PasswordProblem::NotWestern},
};

// In these cases Mismatch wins over NotWestern ("пароль" against "секрет"), and TooShort wins over
// NotWestern ("абв"). "äöü" is six UTF-8 bytes but three characters, so it is too short. "Ā" and
// the emoji lie outside Windows-1252.
TEST(CryptPasswordTest, EncryptionPasswordMustAgreeHaveFourCharactersAndBeWesternEuropean) {
    for (const EncryptionCase& c : kEncryptionCases) {
        const std::string first = U8(c.first);
        // Failures are streamed in Windows-1252, one byte per character the code page holds.
        EXPECT_EQ(CheckEncryptionPassword(first, U8(c.second)), c.problem) << text::Utf8ToWindows1252(first);
    }
    EXPECT_EQ(PasswordProblemText(PasswordProblem::NotWestern),
              "Das Passwort darf nur Zeichen des westeuropäischen Zeichensatzes enthalten: Buchstaben, Ziffern und "
              "Satzzeichen, auch Umlaute wie ä, ö und ü, ß und €, aber zum Beispiel keine kyrillischen, griechischen "
              "oder chinesischen Schriftzeichen.\nWiederholen Sie die Eingabe!");
    EXPECT_EQ(PasswordProblemText(PasswordProblem::TooShort),
              "Minimale Passwortlänge ist 4 .\nWiederholen Sie die Eingabe!");
    EXPECT_EQ(PasswordProblemText(PasswordProblem::Mismatch),
              "Passwörter stimmen nicht überein.\nWiederholen Sie die Eingabe!");
}

struct KeyCase {
    const char8_t* typed;
    const char* bytes;  // Windows-1252, as an ANSI field gave them
    bool converted;
};

// For decryption, each Cyrillic or CJK character becomes "?", and "Ā" becomes "A". Converted is
// set whenever the typed text could not be spelt as it is. Only the first case is spelt exactly.
const KeyCase kDecryptionKeys[] = {
    {u8"Schlüssel €", "Schlüssel €", false},
    {u8"пароль", "??????", true},
    {u8"日本語で", "????", true},
    {u8"Ābcd", "Abcd", true},
};

// Decryption always yields a key password. Encryption yields one exactly when no conversion was
// needed, with the same bytes.
TEST(CryptPasswordTest, KeyBytesAreTheWindows1252SpellingOrWhatAnAnsiFieldMadeOfIt) {
    for (const KeyCase& c : kDecryptionKeys) {
        const std::string typed = U8(c.typed);
        const std::optional<KeyPassword> decrypting = MakeKeyPassword(typed, Direction::Decrypt);
        ASSERT_TRUE(decrypting.has_value());
        EXPECT_EQ(decrypting->Bytes(), c.bytes);
        EXPECT_EQ(decrypting->Converted(), c.converted) << c.bytes;
        const std::optional<KeyPassword> encrypting = MakeKeyPassword(typed, Direction::Encrypt);
        EXPECT_EQ(encrypting.has_value(), !c.converted) << c.bytes;
        if (encrypting) {
            EXPECT_EQ(encrypting->Bytes(), c.bytes);
        }
    }
    // Decrypting, the four characters are counted after the conversion, as the ANSI field counted them.
    const std::pair<const char8_t*, PasswordProblem> lengths[] = {
        {u8"äöü", PasswordProblem::TooShort}, {u8"äöüß", PasswordProblem::None}, {u8"абв", PasswordProblem::TooShort},
        {u8"абвг", PasswordProblem::None},    {u8"😀😀", PasswordProblem::None},  // "????"
    };
    for (const auto& [typed, problem] : lengths) {
        const std::string utf8 = U8(typed);
        EXPECT_EQ(CheckDecryptionPassword(utf8), problem) << text::Utf8ToWindows1252(utf8);
    }
}

// Fixture for whole-job password runs on drive C, with a fresh view and cancel flag per run.
class CryptPasswordJobTest : public testing::Test {
protected:
    CryptPasswordJobTest() { system.AddDrive('C'); }

    // The third input field is false, and the group size is the input's default.
    CryptOutcome Run(Direction direction, const std::string& file, const std::string& password) {
        RecordingView view;
        bool cancel = false;
        CryptJob job(system, view, cancel, CryptJobInput{direction, {file}, false});
        return job.Run(password);
    }

    os::FakeOs system;
};

// What the ANSI field of earlier versions made of these passwords is what their files were encrypted
// under, so typing them again opens the files; and so does anything else that field spelt alike.
TEST_F(CryptPasswordJobTest, FilesEncryptedThroughAnAnsiFieldOpenWithThePasswordAsTyped) {
    struct Case {
        const char8_t* typedThen;  // what the ANSI field made of it is what the file was encrypted under
        const char* keyThen;
        const char8_t* typedNow;
    };
    // The second and third cases type other characters that convert to the same question marks, so
    // they derive the same keys and open the file.
    const Case cases[] = {
        {u8"пароль", "??????", u8"пароль"},
        {u8"пароль", "??????", u8"секрет"},
        {u8"日本語で", "????", u8"中文密码"},
        {u8"Ābcd", "Abcd", u8"Ābcd"},
    };
    const std::string plain = Pattern(12000 + 17, 5);
    for (const Case& c : cases) {
        system.AddFile("C:\\alt.txt", plain);
        // Encrypting under the converted bytes directly stands for a file made through the old
        // ANSI field. Plain ASCII and "?" are accepted for encryption.
        ASSERT_EQ(Run(Direction::Encrypt, "C:\\alt.txt", c.keyThen).completed.size(), 1u);
        ASSERT_TRUE(system.DeleteFile("C:\\alt.txt"));

        const CryptOutcome outcome = Run(Direction::Decrypt, "C:\\alt.txt.orv", U8(c.typedNow));
        EXPECT_EQ(outcome.completed.size(), 1u);
        // Opening through a conversion is reported in the outcome and adds the note below to the
        // summary.
        EXPECT_TRUE(outcome.passwordConverted);
        EXPECT_EQ(system.FileContent("C:\\alt.txt"), plain) << c.keyThen;
        EXPECT_THAT(SummaryText(outcome, Direction::Decrypt),
                    HasSubstr(Own("\n\nDas Passwort enthielt Zeichen außerhalb des westeuropäischen Zeichensatzes; "
                                  "sie wurden wie in früheren Versionen in ähnliche Zeichen oder \"?\" umgewandelt.")));
        ASSERT_TRUE(system.DeleteFile("C:\\alt.txt"));
        ASSERT_TRUE(system.DeleteFile("C:\\alt.txt.orv"));
    }
    // A password of the code page alone is no conversion, and the summary does not say so.
    system.AddFile("C:\\neu.txt", plain);
    // Umlauts, ß and € all lie in the code page, so there is no conversion on either side.
    ASSERT_EQ(Run(Direction::Encrypt, "C:\\neu.txt", U8(u8"Grüße €")).completed.size(), 1u);
    ASSERT_TRUE(system.DeleteFile("C:\\neu.txt"));
    const CryptOutcome outcome = Run(Direction::Decrypt, "C:\\neu.txt.orv", U8(u8"Grüße €"));
    EXPECT_FALSE(outcome.passwordConverted);
    EXPECT_EQ(system.FileContent("C:\\neu.txt"), plain);
    EXPECT_THAT(SummaryText(outcome, Direction::Decrypt), testing::Not(HasSubstr("Passwort")));
}

TEST_F(CryptPasswordJobTest, EncryptionUnderAPasswordTheCodePageCannotSpellTouchesNothing) {
    system.AddFile("C:\\brief.txt", "Inhalt");
    // Clearing the log makes the empty-log check cover this run alone.
    system.ClearLog();
    const CryptOutcome outcome = Run(Direction::Encrypt, "C:\\brief.txt", U8(u8"пароль"));
    EXPECT_TRUE(outcome.passwordRefused);
    EXPECT_THAT(outcome.completed, IsEmpty());
    // The refused file counts as not started, not as skipped or failed.
    EXPECT_EQ(outcome.notStarted, 1u);
    EXPECT_THAT(system.Log(), IsEmpty()) << "not even the source was opened";
    EXPECT_FALSE(system.Exists("C:\\brief.txt.orv"));
    EXPECT_EQ(system.FileContent("C:\\brief.txt"), "Inhalt");
    EXPECT_TRUE(SummaryIsWarning(outcome));
    // The warning summary is the nothing-encrypted line followed by the Western-characters rule.
    EXPECT_EQ(SummaryText(outcome, Direction::Encrypt),
              Own("Es wurde nichts verschlüsselt.\n\n" + WesternCharactersRule()));
}

}  // namespace
}  // namespace zelvar::crypt
