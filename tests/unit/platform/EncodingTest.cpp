// The text conversions at the program's edges: round trips, the Windows-1252 table, malformed input.
#include "platform/text/Encoding.h"

#include <gtest/gtest.h>

#include "tests/unit/support/U8.h"

namespace {

using testing_support::U8;

struct NameCase {
    const char8_t* utf8;
    bool fitsAnsi;
};

// Everyday European names, scripts the code page cannot spell, and look-alike separators.
const NameCase kNames[] = {
    {u8"Bericht.txt", true}, {u8"Müll äöüß.doc", true}, {u8"€ und Œuvre", true}, {u8"Łódź.docx", false},
    {u8"Dvořák", false},     {u8"İstanbul", false},     {u8"Привет.txt", false}, {u8"报告.txt", false},
    {u8"😀 Foto.jpg", false}, {u8"..＼keep", false},     {u8"a／b", false},
};

TEST(EncodingTest, Utf16RoundTripKeepsEveryName) {
    for (const NameCase& name : kNames) {
        const std::string utf8 = U8(name.utf8);
        EXPECT_EQ(text::Utf16ToUtf8(text::Utf8ToUtf16(utf8)), utf8) << utf8;
        EXPECT_TRUE(text::IsValidUtf8(utf8)) << utf8;
    }
    // (Literals outside Windows-1252 stay out of the assertion macros, which spell their arguments.)
    const std::string emoji = U8(u8"😀");
    EXPECT_EQ(text::Utf8ToUtf16(emoji), std::u16string({char16_t(0xD83D), char16_t(0xDE00)}));
}

TEST(EncodingTest, Windows1252SpellsWhatItCanAndReplacesTheRest) {
    for (const NameCase& name : kNames) {
        const std::string utf8 = U8(name.utf8);
        bool lossless = !name.fitsAnsi;
        const std::string ansi = text::Utf8ToWindows1252(utf8, &lossless);
        EXPECT_EQ(lossless, name.fitsAnsi) << utf8;
        EXPECT_EQ(text::FitsWindows1252(utf8), name.fitsAnsi) << utf8;
        if (name.fitsAnsi) {
            EXPECT_EQ(text::Windows1252ToUtf8(ansi), utf8) << utf8;
        }
    }
    // The look-alike backslash is never spelled as a real separator.
    const std::string lookAlike = U8(u8"..＼keep");
    EXPECT_EQ(text::Utf8ToWindows1252(lookAlike), "..?keep");
    EXPECT_EQ(text::Utf8ToWindows1252(U8(u8"Müll €")), "Müll €");  // literal is Windows-1252 here
    EXPECT_EQ(text::Windows1252ToUtf8("\x80\x81\x9F"), U8(u8"€\u0081Ÿ"));
}

TEST(EncodingTest, MalformedInputBecomesReplacementCharacters) {
    const std::string ansiBytes = "M\xFCll";  // Windows-1252, not UTF-8
    EXPECT_FALSE(text::IsValidUtf8(ansiBytes));
    EXPECT_EQ(text::Utf16ToUtf8(text::Utf8ToUtf16(ansiBytes)), U8(u8"M\uFFFDll"));
    EXPECT_EQ(text::Utf8ToWindows1252(ansiBytes), "M?ll");
    EXPECT_FALSE(text::IsValidUtf8("\xC0\xAF"));      // overlong '/'
    EXPECT_FALSE(text::IsValidUtf8("\xED\xA0\x80"));  // encoded surrogate
    EXPECT_FALSE(text::IsValidUtf8("\xE2\x82"));      // cut short
    EXPECT_EQ(text::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), U8(u8"\uFFFD"));
}

TEST(EncodingTest, UpperCaseFoldsTheNamesWindowsFolds) {
    const struct {
        const char8_t* lower;
        const char8_t* upper;
    } cases[] = {
        {u8"bericht.txt", u8"BERICHT.TXT"}, {u8"müll", u8"MÜLL"}, {u8"łódź", u8"ŁÓDŹ"}, {u8"dvořák", u8"DVOŘÁK"},
        {u8"привет", u8"ПРИВЕТ"},           {u8"报告", u8"报告"}, {u8"ÿ", u8"Ÿ"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::UpperUtf8(U8(c.lower)), U8(c.upper)) << U8(c.lower);
}

TEST(EncodingTest, UpperCaseForNamesKeepsMalformedBytesApart) {
    // Windows-1252 bytes are no UTF-8: kept as they are, while the ASCII around them folds.
    EXPECT_EQ(text::UpperUtf8KeepingMalformed("m\xFCll"), "M\xFCLL");
    EXPECT_NE(text::UpperUtf8KeepingMalformed("\xFC"), text::UpperUtf8KeepingMalformed("\xFD"));
    EXPECT_EQ(text::UpperUtf8KeepingMalformed("\xE2\x82x"), "\xE2\x82X");  // cut-short sequence
    const std::string mixed = U8(u8"łódź") + "\xC0";
    const std::string upper = U8(u8"ŁÓDŹ") + "\xC0";
    EXPECT_EQ(text::UpperUtf8KeepingMalformed(mixed), upper);
}

}  // namespace
