// Tests of path forming, the skip words, and the two safety checks (file names, removal target).
#include "kestrun/UpdatePaths.h"

#include <gtest/gtest.h>

namespace kestrun {
namespace {

TEST(JoinPath, AddsExactlyOneBackslash) {
    EXPECT_EQ(JoinPath(R"(C:\upd)", "a.exe"), R"(C:\upd\a.exe)");
    EXPECT_EQ(JoinPath(R"(C:\upd\)", "a.exe"), R"(C:\upd\\a.exe)");
    EXPECT_EQ(JoinPath("", "a.exe"), R"(\a.exe)");
    EXPECT_EQ(MainProgramPath(R"(C:\Programme\Orvanta)"), R"(C:\Programme\Orvanta\Orvanta.exe)");
}

// The skip words match as substrings in any letter case anywhere in the whole path, folders
// included. So "Informatik" and "readme-info" match. "set-up", "inf.o" and "Hinweiß" do not,
// because nothing is folded beyond letter case and ß is not read as s.
TEST(HasSkipWord, AnyCaseAnywhereInThePath) {
    const struct {
        const char* path;
        bool skipped;
    } cases[] = {
        {R"(C:\u\setup.exe)", true},          {R"(C:\u\Hinweis.txt)", true},    {R"(C:\u\readme-info.txt)", true},
        {R"(C:\u\MySeTuP2.dll)", true},       {R"(C:\Setup\a.exe)", true},  // the folder counts as well
        {R"(C:\Informatik\neu\a.exe)", true}, {R"(C:\u\HINWEISE\a.exe)", true}, {R"(C:\u\a.exe)", false},
        {R"(C:\u\set-up.exe)", false},        {R"(C:\u\inf.o)", false},         {R"(C:\u\Hinweiß.txt)", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasSkipWord(c.path), c.skipped) << c.path;
    }
}

// A safe name is relative and stays below the folder. Both slash kinds separate parts. A part made
// only of dots, even with blanks after them, is refused, while dots inside a longer part are kept,
// as in "..a.exe" and "a..". A colon anywhere, a leading separator, an empty part from a doubled
// or trailing separator, and a name of blanks only are refused.
TEST(IsSafeFileName, StaysBelowTheFolder) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"a.exe", true},
        {R"(sub\a.dll)", true},
        {"sub/deeper/a.dll", true},
        {" a b.exe ", true},
        {"..a.exe", true},
        {"a..", true},
        {R"(sub\..a)", true},
        {"", false},
        {R"(..\a.exe)", false},
        {R"(sub\..\..\a.exe)", false},
        {"../a.exe", false},
        {R"(.. \a.exe)", false},
        {R"(...\a.exe)", false},
        {R"(sub\..)", false},
        {"..", false},
        {".", false},
        {"   ", false},
        {R"(C:\Windows\a.exe)", false},
        {"C:a.exe", false},
        {"a.exe:stream", false},
        {R"(\Windows\a.exe)", false},
        {"/etc/a", false},
        {R"(\\server\share\a.exe)", false},
        {R"(sub\)", false},
        {R"(sub\\a.exe)", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsSafeFileName(c.name), c.safe) << c.name;
    }
}

TEST(RemovalTarget, CutBeforeTheLastBackslash) {
    EXPECT_EQ(RemovalTarget(R"(C:\Temp\upd\)"), R"(C:\Temp\upd)");
    EXPECT_EQ(RemovalTarget(R"(C:\Temp\upd)"), R"(C:\Temp)");
    EXPECT_EQ(RemovalTarget(R"(C:\Temp\upd\\)"), R"(C:\Temp\upd\)");
    EXPECT_EQ(RemovalTarget("upd"), "");
    EXPECT_EQ(RemovalTarget("C:/Temp/upd"), "");
    EXPECT_EQ(RemovalTarget(""), "");
    EXPECT_EQ(RemovalTarget(R"(C:\upd)"), "C:");
}

TEST(IsRemovableTarget, NeverARootOrNothing) {
    const struct {
        const char* target;
        bool removable;
    } cases[] = {
        {R"(C:\Temp\upd)", true},
        {R"(C:\Temp\upd\)", true},
        {R"(C:\Temp)", true},
        {R"(\\server\share\upd)", true},
        {R"(\upd)", true},
        {"upd", true},
        {R"(C:\Temp\upd.neu)", true},
        {"", false},
        {"C:", false},
        {"c:", false},
        {R"(C:\)", false},
        {R"(C:\\)", false},
        {"C:/", false},
        {R"(C:\.)", false},
        {"C: ", false},
        {"C:.", false},
        {R"(\)", false},
        {"/", false},
        {"   ", false},
        {R"(\\server\share)", false},
        {R"(\\server\share\)", false},
        {R"(\\server)", false},
        {R"(\\server\\share)", false},
        {R"(\\server\\share\\)", false},
        {R"(//server//share/)", false},
        {R"(\\server\\share\upd)", true},
        {R"(\\?\C:)", false},
        {R"(\\.\C:\)", false},
        {R"(C:\Temp\..)", false},
        {R"(C:\Temp\..\)", false},
        {R"(C:\Temp\.. )", false},
        {R"(C:\Temp\upd\..\..)", false},
        {R"(C:\*)", false},
        {R"(C:\Temp\up?)", false},
        {R"(C:\Temp\upd:stream)", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsRemovableTarget(c.target), c.removable) << c.target;
    }
}

}  // namespace
}  // namespace kestrun
