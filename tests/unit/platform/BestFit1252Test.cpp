// What an ANSI field of Windows made of typed characters: exact spellings kept, look-alikes, '?'.
#include "platform/text/BestFit1252.h"

#include <gtest/gtest.h>

#include "platform/text/Encoding.h"
#include "tests/unit/support/U8.h"

namespace {

using testing_support::U8;

struct BestFitCase {
    const char8_t* typed;
    const char* ansi;  // Windows-1252 bytes
    bool exact;
};

// The spellings of the password examples users reported, and one of each kind of table entry.
const BestFitCase kCases[] = {
    {u8"Schlüssel Äß €5 «Œ» – Paß", "Schlüssel Äß €5 «Œ» – Paß", true},
    {u8"\u0081\u008D\u008F\u0090\u009D", "\x81\x8D\x8F\x90\x9D", true},  // the code page's undefined bytes
    {u8"Ābcd", "Abcd", false},
    {u8"пароль", "??????", false},
    {u8"секрет", "??????", false},
    {u8"日本語で", "????", false},
    {u8"中文密码", "????", false},
    {u8"Łódź Dvořák İı", "Lódz Dvorák Ii", false},
    {u8"Ｐａｓｓ１", "Pass1", false},
    {u8"α∞≤∅₤ʼ−\u3000", "a8=Ø£'- ", false},
    {u8"Α″ȘⅡ", "????", false},        // Greek capitals, double prime, S with comma, roman numerals: none
    {u8"😀x", "??x", false},           // one '?' for each half of the surrogate pair
    {u8"\u0080\u0085", "??", false},  // C1 controls whose bytes are taken by € and …
};

TEST(BestFit1252Test, KeepsExactSpellingsAndReplacesTheRestAsWindowsDoes) {
    for (const BestFitCase& c : kCases) {
        const std::string typed = U8(c.typed);
        bool exact = !c.exact;
        EXPECT_EQ(text::Utf8ToWindows1252BestFit(typed, &exact), c.ansi) << text::Utf8ToWindows1252(typed);
        EXPECT_EQ(exact, c.exact) << text::Utf8ToWindows1252(typed);
        // Where nothing was replaced the plain conversion agrees byte for byte.
        if (c.exact) {
            EXPECT_EQ(text::Utf8ToWindows1252(typed), c.ansi);
        }
    }
}

TEST(BestFit1252Test, MalformedInputBecomesQuestionMarks) {
    bool exact = true;
    EXPECT_EQ(text::Utf8ToWindows1252BestFit("a\xC3(b\xE2\x82", &exact), "a?(b??");
    EXPECT_FALSE(exact);
    EXPECT_EQ(text::Utf8ToWindows1252BestFit(""), "");
}

}  // namespace
