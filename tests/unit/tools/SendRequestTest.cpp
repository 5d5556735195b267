// ZelvarSend's reading of its arguments: which switches pass, what becomes a path, what is refused.
#include "tools/send/SendRequest.h"

#include <gtest/gtest.h>

namespace zelvar_send {
namespace {

TEST(SendRequestTest, ReadsTheSwitchAndKeepsThePathsAsGiven) {
    for (const wchar_t* switchText : {L"/TweakShredder/", L"/decrypt/", L"/encrypt/", L"/split/"}) {
        const SendRequest request =
            ParseSendArguments({switchText, L"C:\\Ein Ordner\\a b.txt", L"", L"  C:\\x.txt ", L"\"C:\\q.txt\""});
        EXPECT_EQ(request.status, SendStatus::Ok);
        EXPECT_EQ(request.switchText, switchText);
        // Empty arguments are dropped; blanks and quotes that survived the command-line split stay, since a
        // name with them names another object, and Zelvar skips what does not exist.
        const std::vector<std::wstring> expected = {L"C:\\Ein Ordner\\a b.txt", L"  C:\\x.txt ", L"\"C:\\q.txt\""};
        EXPECT_EQ(request.paths, expected);
    }
}

TEST(SendRequestTest, RefusesWhatWouldChangeTheTaskOrTheLines) {
    struct Case {
        std::vector<std::wstring> arguments;
        SendStatus status;
    };
    const Case cases[] = {
        {{}, SendStatus::NoSwitch},
        {{L"/recyclebin", L"C:\\a"}, SendStatus::UnknownSwitch},
        {{L"/wipethedrive/C:\\", L"C:\\a"}, SendStatus::UnknownSwitch},
        {{L"/TweakShredder/C:\\wichtig.txt", L"C:\\a"}, SendStatus::UnknownSwitch},
        {{L"/tweakshredder/", L"C:\\a"}, SendStatus::UnknownSwitch},
        {{L"C:\\a", L"/TweakShredder/"}, SendStatus::UnknownSwitch},
        {{L"/split/"}, SendStatus::NoPaths},
        {{L"/split/", L""}, SendStatus::NoPaths},
        {{L"/split/", L"C:\\a\r\nC:\\b"}, SendStatus::BadPath},
        {{L"/split/", L"C:\\a", L"C:\\b\tc"}, SendStatus::BadPath},
        // Half a surrogate pair would reach Zelvar as U+FFFD, which can be the name of another file.
        {{L"/split/", std::wstring(L"C:\\a") + static_cast<wchar_t>(0xD800)}, SendStatus::BadPath},
        {{L"/split/", std::wstring(L"C:\\") + static_cast<wchar_t>(0xDC00) + L"x"}, SendStatus::BadPath},
    };
    for (const Case& c : cases) {
        const SendRequest request = ParseSendArguments(c.arguments);
        EXPECT_EQ(request.status, c.status) << "case with " << c.arguments.size() << " arguments";
        EXPECT_TRUE(request.paths.empty());
    }
}

TEST(SendRequestTest, ClipboardTextEndsEveryPathWithCrLf) {
    EXPECT_EQ(ClipboardText({}), L"");
    EXPECT_EQ(ClipboardText({L"C:\\a b", L"\\\\?\\C:\\lang"}), L"C:\\a b\r\n\\\\?\\C:\\lang\r\n");
    std::vector<std::wstring> many(500, std::wstring(200, L'x'));
    EXPECT_EQ(ClipboardText(many).size(), 500u * 202u);
}

TEST(SendRequestTest, VerbatimPathsAreTheLongAndDeviceForms) {
    EXPECT_TRUE(IsVerbatimPath(L"\\\\?\\C:\\a"));
    EXPECT_TRUE(IsVerbatimPath(L"\\\\.\\C:"));
    EXPECT_FALSE(IsVerbatimPath(L"\\\\server\\share\\a"));
    EXPECT_FALSE(IsVerbatimPath(L"C:\\a"));
    EXPECT_FALSE(IsVerbatimPath(L"a"));
}

TEST(SendRequestTest, MakesPathsFullKeepingEveryNameExactly) {
    struct Case {
        const wchar_t* path;
        const wchar_t* full;  // nullptr: refused
    };
    // The caller was in S:\zs; its drive T: has the current folder T:\tief.
    const Case cases[] = {
        // Trailing dots and blanks belong to the name: "report." is not "report".
        {L"S:\\zs\\report.", L"S:\\zs\\report."},
        {L"report.", L"S:\\zs\\report."},
        {L"report. ", L"S:\\zs\\report. "},
        {L"S:\\zs\\a \\b. \\c..", L"S:\\zs\\a \\b. \\c.."},
        // Dots with a blank, or three of them, are names, not steps up: "q\.. " is inside q, not q itself.
        {L"S:\\zs\\q\\.. ", L"S:\\zs\\q\\.. "},
        {L"S:\\zs\\q\\. ", L"S:\\zs\\q\\. "},
        {L"S:\\zs\\q\\...", L"S:\\zs\\q\\..."},
        {L"S:\\zs\\...\\q", L"S:\\zs\\...\\q"},
        {L".. \\q", L"S:\\zs\\.. \\q"},
        // "." and ".." themselves are steps, resolved as Zelvar resolves them: the ".." leaves ".. ".
        {L"S:\\zs\\.. \\..\\q", L"S:\\zs\\q"},
        {L"..\\a\\.\\b", L"S:\\a\\b"},
        {L"S:\\..\\..\\a", L"S:\\a"},
        {L".", L"S:\\zs"},
        // Separators and the drive letter in their one spelling; a trailing separator stays.
        {L"s:/zs//x/", L"S:\\zs\\x\\"},
        {L"S:\\", L"S:\\"},
        // Relative to the root of the caller's drive, or to another drive's own current folder.
        {L"\\oben.", L"S:\\oben."},
        {L"T:x.", L"T:\\tief\\x."},
        {L"T:", L"T:\\tief"},
        {L"s:y", L"S:\\zs\\y"},
        {L"U:z", nullptr},
        // Shares keep their server and share; the verbatim forms are not touched at all.
        {L"\\\\srv\\share\\d.", L"\\\\srv\\share\\d."},
        {L"\\\\srv", nullptr},
        {L"\\\\?\\S:\\zs\\..\\report.", L"\\\\?\\S:\\zs\\..\\report."},
        {L"\\\\.\\S:", L"\\\\.\\S:"},
        {L"\\??\\S:\\a", nullptr},
    };
    const DriveFolder driveFolder = [](wchar_t drive) -> std::optional<std::wstring> {
        if (drive == L'T' || drive == L't') return L"T:\\tief";
        return std::nullopt;
    };
    for (const Case& c : cases) {
        const std::optional<std::wstring> full = MakeFullPath(c.path, L"S:\\zs", driveFolder);
        if (c.full == nullptr) {
            EXPECT_FALSE(full.has_value()) << testing::PrintToString(std::wstring(c.path));
        } else {
            EXPECT_EQ(full.value_or(L"<refused>"), c.full) << testing::PrintToString(std::wstring(c.path));
        }
    }
}

TEST(SendRequestTest, MakesPathsFullBelowAShareAndKeepsNamesOfEveryScript) {
    const DriveFolder none = [](wchar_t) { return std::nullopt; };
    EXPECT_EQ(MakeFullPath(L"a.", L"\\\\srv\\share\\ordner", none), L"\\\\srv\\share\\ordner\\a.");
    EXPECT_EQ(MakeFullPath(L"\\a", L"\\\\srv\\share\\ordner", none), L"\\\\srv\\share\\a");
    EXPECT_EQ(MakeFullPath(L"x", L"\\\\?\\S:\\lang", none), L"S:\\lang\\x");
    const std::wstring names = L"\u62A5\u544A \u0416\u0443\u0440\u043D\u0430\u043B \U0001F600.";
    EXPECT_EQ(MakeFullPath(names, L"S:\\zs", none), L"S:\\zs\\" + names);
}

}  // namespace
}  // namespace zelvar_send
