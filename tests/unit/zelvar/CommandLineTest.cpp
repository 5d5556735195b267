// Deciding the task from the command line, and splitting the clipboard text into lines.
#include "zelvar/shell/CommandLine.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

// One expected row for DecideTask. The last four fields are compared only when anySwitch is
// expected to be true.
struct TaskCase {
    const char* commandLine;
    bool anySwitch;
    int taskNumber;
    TaskKind kind;
    bool complete;
    const char* argument;
};

class DecideTaskTest : public testing::TestWithParam<TaskCase> {};

TEST_P(DecideTaskTest, DecidesTaskAndArgument) {
    const TaskCase& c = GetParam();
    const TaskDecision d = DecideTask(c.commandLine);
    EXPECT_EQ(d.anySwitch, c.anySwitch);
    // With no switch found, the rest of the decision is not compared, so those rows carry values
    // that are never checked.
    if (!c.anySwitch) return;
    EXPECT_EQ(static_cast<int>(d.taskNumber), c.taskNumber);
    EXPECT_EQ(d.kind, c.kind);
    EXPECT_EQ(d.switchComplete, c.complete);
    EXPECT_EQ(d.argument, c.argument);
}

// Switch words match case-sensitively, so "/tweakshredder/" is no switch. When several switches
// appear, the choice is not by position: "/split" wins over an earlier "/TweakShredder/", and
// "/recyclebin" over a later "/wipethedrive/D:\". The argument is everything after the chosen
// switch's slash, kept unchanged even when it holds another switch, as " /recyclebin" shows. A
// switch without its slash gets an empty argument, except "/wipethedrive", which takes its own
// word through TextBehindSwitch.
INSTANTIATE_TEST_SUITE_P(
    Table, DecideTaskTest,
    testing::Values(TaskCase{"Zelvar.exe", false, 0, TaskKind::ShredTask, false, ""},
                    TaskCase{"Zelvar.exe /tweakshredder/", false, 0, TaskKind::ShredTask, false, ""},
                    TaskCase{"Zelvar.exe /TweakShredder/", true, 0, TaskKind::ShredTask, true, ""},
                    TaskCase{"Zelvar.exe /TweakShredder/C:\\tmp\\list.txt", true, 0, TaskKind::ShredTask, true,
                             "C:\\tmp\\list.txt"},
                    TaskCase{"Zelvar.exe /TweakShredder", true, 0, TaskKind::ShredTask, false, ""},
                    TaskCase{"Zelvar.exe /recyclebin", true, 0, TaskKind::RecycleBinTask, false, ""},
                    TaskCase{"Zelvar.exe /wipethedrive/C:\\", true, 0, TaskKind::FreeSpaceTask, false, "C:\\"},
                    TaskCase{"Zelvar.exe /wipethedrive", true, 0, TaskKind::FreeSpaceTask, false, "wipethedrive"},
                    TaskCase{"Zelvar.exe /recyclebin /wipethedrive/D:\\", true, 0, TaskKind::RecycleBinTask, false, ""},
                    TaskCase{"Zelvar.exe /decrypt/", true, 1, TaskKind::EncryptTask, true, ""},
                    TaskCase{"Zelvar.exe /encrypt/x", true, 2, TaskKind::DecryptTask, true, "x"},
                    TaskCase{"Zelvar.exe /decrypt/ /recyclebin", true, 1, TaskKind::EncryptTask, true, " /recyclebin"},
                    TaskCase{"Zelvar.exe /encrypt/ /decrypt", true, 1, TaskKind::EncryptTask, false, ""},
                    TaskCase{"Zelvar.exe /TweakShredder/ /split/", true, 3, TaskKind::SplitTask, true, ""},
                    TaskCase{"Zelvar.exe /split", true, 3, TaskKind::SplitTask, false, ""}));

// The cut falls after the first slash that follows the switch word, so "x/y/z" gives "y/z". With
// no slash after the word, the result is the word without its leading slash.
TEST(TextBehindSwitchTest, RemovesUpToTheSlashAfterTheSwitchWord) {
    EXPECT_EQ(TextBehindSwitch("a /wipethedrive/D:\\", "/wipethedrive"), "D:\\");
    EXPECT_EQ(TextBehindSwitch("a /wipethedrive x/y/z", "/wipethedrive"), "y/z");
    EXPECT_EQ(TextBehindSwitch("a /wipethedrive", "/wipethedrive"), "wipethedrive");
}

struct LinesCase {
    const char* text;
    std::vector<std::string> lines;
};

class SplitLinesTest : public testing::TestWithParam<LinesCase> {};

// "\r\n", "\n" and a lone "\r" each end one line. A final break adds no empty line, but a text of
// only "\r\n" gives one empty line, and an empty text gives none. Spaces and quotes are kept as
// they are.
TEST_P(SplitLinesTest, SplitsAtEveryKindOfLineBreak) { EXPECT_EQ(SplitLines(GetParam().text), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(Table, SplitLinesTest,
                         testing::Values(LinesCase{"", {}}, LinesCase{"a", {"a"}}, LinesCase{"a\r\n", {"a"}},
                                         LinesCase{"a\r\nb\r\n", {"a", "b"}}, LinesCase{"a\nb\rc", {"a", "b", "c"}},
                                         LinesCase{"a\r\n\r\nb", {"a", "", "b"}}, LinesCase{"\r\n", {""}},
                                         LinesCase{" \"C:\\x\" ", {" \"C:\\x\" "}}));

}  // namespace
}  // namespace zelvar
