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

}  // namespace
}  // namespace zelvar_send
