// Waiting for, reading and answering message boxes of another process.
#include <gtest/gtest.h>

#include "tests/e2e/driver/tests/SampleFixture.h"

namespace e2e::testing {
namespace {

class MessageBoxTest : public SampleFixture {
protected:
    // Each test starts its own sample program.
    void SetUp() override { StartSample(); }

    // Uses EXPECT, since a fatal assertion cannot return a value. When no box appears, it returns
    // a default MessageBoxInfo and the caller's hwnd check stops the test.
    MessageBoxInfo OpenBox(int buttonId) {
        EXPECT_TRUE(Click(Control(buttonId)));
        std::optional<MessageBoxInfo> box = WaitForMessageBox(app_.Pid());
        EXPECT_TRUE(box) << "no message box appeared";
        return box.value_or(MessageBoxInfo{});
    }
};

struct AnswerCase {
    const char* name;
    int button;
    const char* status;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class QuestionAnswerTest : public MessageBoxTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(QuestionAnswerTest, BoxIsReadAndTheAnswerReachesTheProgram) {
    MessageBoxInfo box = OpenBox(sample::kQuestionButton);
    ASSERT_NE(box.hwnd, nullptr);
    // The caption ends in two spaces, and they are compared exactly.
    EXPECT_EQ(box.caption, "Hinweis  ");
    EXPECT_EQ(box.text, sample::kQuestionText);
    EXPECT_EQ(box.buttons, (std::vector<int>{IDYES, IDNO}));
    EXPECT_TRUE(box.topmost) << "system-modal";
    // The German labels come from the language id that OnQuestion passes to MessageBoxExA.
    EXPECT_EQ(box.ButtonText(IDYES), "&Ja") << "German language id";
    EXPECT_EQ(box.ButtonText(IDNO), "&Nein");

    ASSERT_TRUE(Answer(box, GetParam().button));
    // Once the box is gone, MessageBoxExA has returned and OnQuestion sets the status.
    EXPECT_FALSE(IsWindow(box.hwnd));
    EXPECT_TRUE(WaitForStatus(GetParam().status)) << Status();
}

INSTANTIATE_TEST_SUITE_P(Answers, QuestionAnswerTest,
                         ::testing::Values(AnswerCase{"Yes", IDYES, "Antwort: Ja"},
                                           AnswerCase{"No", IDNO, "Antwort: Nein"}),
                         [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, AnswerRefusesAButtonTheBoxDoesNotHave) {
    MessageBoxInfo box = OpenBox(sample::kNoticeButton);
    ASSERT_NE(box.hwnd, nullptr);
    EXPECT_EQ(box.text, sample::kNoticeText);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    EXPECT_TRUE(box.HasButton(IDOK));
    EXPECT_FALSE(box.HasButton(IDCANCEL));

    // An OK-only box has no Yes button, so Answer fails and the box stays open. The status is
    // still "Bereit", because OnNotice has not returned yet.
    EXPECT_FALSE(Answer(box, IDYES));
    EXPECT_TRUE(IsWindow(box.hwnd)) << "still open";
    EXPECT_EQ(Status(), "Bereit") << "the program still waits in the box";
    ASSERT_TRUE(Answer(box, IDOK));
    EXPECT_TRUE(WaitForStatus("Hinweis bestätigt")) << Status();
}

// With no box open, waiting 200 ms gives nullopt.
TEST_F(MessageBoxTest, NoBoxMeansNullopt) { EXPECT_EQ(WaitForMessageBox(app_.Pid(), 200), std::nullopt); }

}  // namespace
}  // namespace e2e::testing
