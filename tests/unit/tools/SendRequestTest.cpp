// ZelvarSend's reading of its arguments: which switches pass, what becomes a path, what is refused.
#include "tools/send/SendRequest.h"

#include "tools/send/Gather.h"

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
        {{L"/recyclebin", L"C:\\a"}, SendStatus::BadDrive},
        {{L"/wipethedrive/C:\\", L"C:\\a"}, SendStatus::UnknownSwitch},
        {{L"/wipethedrive/C:\\"}, SendStatus::UnknownSwitch},
        {{L"/wipethedrive", L"C:\\"}, SendStatus::UnknownSwitch},
        {{L"/RecycleBin"}, SendStatus::UnknownSwitch},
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

TEST(SendRequestTest, TheRecycleBinsTakeNothingAndTheFreeSpaceTaskOneDriveRoot) {
    const SendRequest bins = ParseSendArguments({L"/recyclebin", L""});
    EXPECT_EQ(bins.status, SendStatus::Ok);
    EXPECT_EQ(bins.switchText, L"/recyclebin");
    EXPECT_FALSE(bins.usesClipboard);
    EXPECT_TRUE(bins.paths.empty());
    EXPECT_TRUE(ParseSendArguments({L"/split/", L"C:\\a"}).usesClipboard);

    struct Case {
        std::vector<std::wstring> drives;  // the arguments behind "/wipethedrive/"
        const wchar_t* switchText;         // nullptr: refused
    };
    const wchar_t fullwidthColon[] = {L'C', 0xFF1A, L'\\', 0};
    const wchar_t ratioColon[] = {L'C', 0x2236, L'\\', 0};
    const wchar_t fullwidthLetter[] = {0xFF23, L':', L'\\', 0};
    const wchar_t fullwidthBackslash[] = {L'C', L':', 0xFF3C, 0};
    const wchar_t withNul[] = {L'C', L':', L'\\', 0};
    const Case cases[] = {
        {{L"D:\\"}, L"/wipethedrive/D:\\"},
        {{L"d:\\"}, L"/wipethedrive/D:\\"},
        {{L"", L"z:\\", L""}, L"/wipethedrive/Z:\\"},
        // Only a drive root: no folder, no share, no device or long-path form, no second drive.
        {{}, nullptr},
        {{L"C:"}, nullptr},
        {{L"C"}, nullptr},
        {{L"C:/"}, nullptr},
        {{L"C:\\x"}, nullptr},
        {{L"C:\\\\"}, nullptr},
        {{L"C:\\."}, nullptr},
        {{L"C:\\.."}, nullptr},
        {{L"C:\\ "}, nullptr},
        {{L"C:."}, nullptr},
        {{L" C:\\"}, nullptr},
        {{L"C:\\", L"D:\\"}, nullptr},
        {{L"C:\\", L"/TweakShredder/"}, nullptr},
        {{L"CC:\\"}, nullptr},
        {{L"1:\\"}, nullptr},
        {{L"\\\\srv\\s\\"}, nullptr},
        {{L"\\\\?\\C:\\"}, nullptr},
        {{L"\\\\.\\C:"}, nullptr},
        {{L"\\\\.\\PhysicalDrive0"}, nullptr},
        {{L"\\"}, nullptr},
        {{L"\"C:\\\""}, nullptr},
        // What a quoted "%1" leaves of a drive root after the command-line split: the backslash escapes the quote.
        {{L"C:\""}, nullptr},
        // Look-alikes: they are not the drive C: and must not become it on the way.
        {{fullwidthColon}, nullptr},
        {{ratioColon}, nullptr},
        {{fullwidthLetter}, nullptr},
        {{fullwidthBackslash}, nullptr},
        {{std::wstring(withNul, 4)}, nullptr},
        {{L"C:\\\r\n"}, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> arguments = {L"/wipethedrive/"};
        arguments.insert(arguments.end(), c.drives.begin(), c.drives.end());
        const SendRequest request = ParseSendArguments(arguments);
        const std::string what = c.drives.empty() ? "<none>" : testing::PrintToString(c.drives.front());
        if (c.switchText == nullptr) {
            EXPECT_EQ(request.status, SendStatus::BadDrive) << what;
            EXPECT_TRUE(request.switchText.empty()) << what;
        } else {
            EXPECT_EQ(request.status, SendStatus::Ok) << what;
            EXPECT_EQ(request.switchText, c.switchText) << what;
            EXPECT_FALSE(request.usesClipboard) << what;
        }
        EXPECT_TRUE(request.paths.empty()) << what;
    }
}

TEST(SendRequestTest, GatheredPathsComeBackExactlyOrNotAtAll) {
    const std::vector<std::wstring> paths = {L"C:\\a b.", L"\\\\srv\\s\\\u62A5\u544A", L"C:\\x\\.. "};
    EXPECT_EQ(ReadGatheredPaths(GatheredText(paths)), paths);
    // Another process's message: anything that is not a clean list of lines is refused whole, so no line
    // break or control character reaches the clipboard list through it.
    const std::wstring refused[] = {L"",
                                    L"C:\\a",
                                    L"C:\\a\n\n",
                                    L"\n",
                                    L"C:\\a\r\n",
                                    L"C:\\a\tb\n",
                                    std::wstring(L"C:\\a") + static_cast<wchar_t>(0xD800) + L"\n",
                                    std::wstring(L"C:\\a\0b\n", 7)};
    for (const std::wstring& text : refused) {
        EXPECT_FALSE(ReadGatheredPaths(text).has_value()) << testing::PrintToString(text);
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
