// Tests of the decisions of an update run, read from the calls the scripted system layer records.
#include "kestrun/Updater.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kestrun/FakeKestrunSystem.h"

namespace kestrun {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// This is the expected record for starting the main program on Windows 6 and later. The path is
// MainProgramPath of the destination folder "C:\p", started with the "runas" verb and show value
// 1.
constexpr const char* kStartOrvanta = R"(Start verb "runas" C:\p\Orvanta.exe show 1)";

// failingCopies holds the destination paths whose copy the fake fails. answer, privilegeGranted
// and restartAccepted script the question and RestartComputer, and majorVersion picks the start
// verb. calls is the complete expected call record in order, and outcome stays Done unless a case
// sets it.
struct RunCase {
    const char* title;
    const char* arguments;
    std::set<std::string> failingCopies;
    int answer;
    bool privilegeGranted;
    bool restartAccepted;
    unsigned majorVersion;
    std::vector<std::string> calls;
    UpdateOutcome outcome = UpdateOutcome::Done;
};

// Read together, the cases give the order of a run. It begins with "Wait 200", then one Copy per
// installed name, with a ScheduleMove right after each failed copy. At most one question follows
// the last file, then "Wait 500". The recycle-bin removal of RemovalTarget(source) comes only when
// no copy failed, and the start comes last. Input that does not parse stops after "Wait 200", and
// a restart does not end the run early.
std::vector<RunCase> RunCases() {
    // In the skip case only sub\ok.dll is copied, and it keeps its subfolder below C:\p. Three
    // names hold skip words, "..\x.dll", "C:\w.dll" and the empty name fail IsSafeFileName, and
    // "last.dll" lacks its closing ";". A target of "C:" gives RemovalRefused with no removal
    // call, while the empty target of "upd" removes nothing and still reports Done.
    return {
        {"every copy succeeds: no question, the containing folder goes, Orvanta starts",
         R"(C:\t\upd;C:\p;a.exe;b.dll;)",
         {},
         kAnswerNo,
         true,
         true,
         6,
         {"Wait 200", R"(Copy C:\t\upd\a.exe -> C:\p\a.exe)", R"(Copy C:\t\upd\b.dll -> C:\p\b.dll)", "Wait 500",
          R"(RemoveToRecycleBin C:\t flags 0x454)", kStartOrvanta}},
        {"a trailing backslash removes the source folder itself",
         R"(C:\t\upd\;C:\p;a.exe;)",
         {},
         kAnswerNo,
         true,
         true,
         6,
         {"Wait 200", R"(Copy C:\t\upd\\a.exe -> C:\p\a.exe)", "Wait 500", R"(RemoveToRecycleBin C:\t\upd flags 0x454)",
          kStartOrvanta}},
        {"a failed copy is scheduled and asked about after all files; No keeps the source",
         R"(C:\t\upd;C:\p;a.exe;b.dll;c.ocx;)",
         {R"(C:\p\b.dll)"},
         kAnswerNo,
         true,
         true,
         6,
         {"Wait 200", R"(Copy C:\t\upd\a.exe -> C:\p\a.exe)", R"(Copy C:\t\upd\b.dll -> C:\p\b.dll)",
          R"(ScheduleMove C:\t\upd\b.dll -> C:\p\b.dll flags 0x5)", R"(Copy C:\t\upd\c.ocx -> C:\p\c.ocx)",
          "Ask Orvanta style 0x1024", "Wait 500", kStartOrvanta}},
        {"two failed copies still ask once",
         R"(C:\t\upd;C:\p;a.exe;b.dll;)",
         {R"(C:\p\a.exe)", R"(C:\p\b.dll)"},
         kAnswerNo,
         true,
         true,
         6,
         {"Wait 200", R"(Copy C:\t\upd\a.exe -> C:\p\a.exe)", R"(ScheduleMove C:\t\upd\a.exe -> C:\p\a.exe flags 0x5)",
          R"(Copy C:\t\upd\b.dll -> C:\p\b.dll)", R"(ScheduleMove C:\t\upd\b.dll -> C:\p\b.dll flags 0x5)",
          "Ask Orvanta style 0x1024", "Wait 500", kStartOrvanta}},
        {"Yes restarts with the privilege, reboot and force, planned OS upgrade; the run goes on",
         R"(C:\t\upd;C:\p;a.exe;)",
         {R"(C:\p\a.exe)"},
         kAnswerYes,
         true,
         true,
         6,
         {"Wait 200", R"(Copy C:\t\upd\a.exe -> C:\p\a.exe)", R"(ScheduleMove C:\t\upd\a.exe -> C:\p\a.exe flags 0x5)",
          "Ask Orvanta style 0x1024", "EnableShutdownPrivilege", "ExitWindowsEx flags 0x6 reason 0x80020003",
          "Wait 500", kStartOrvanta}},
        {"Yes without the privilege does not try to restart and goes on as after No",
         R"(C:\t\upd;C:\p;a.exe;)",
         {R"(C:\p\a.exe)"},
         kAnswerYes,
         false,
         true,
         6,
         {"Wait 200", R"(Copy C:\t\upd\a.exe -> C:\p\a.exe)", R"(ScheduleMove C:\t\upd\a.exe -> C:\p\a.exe flags 0x5)",
          "Ask Orvanta style 0x1024", "EnableShutdownPrivilege", "Wait 500", kStartOrvanta}},
        {"a refused restart is not reported",
         R"(C:\t\upd;C:\p;a.exe;)",
         {R"(C:\p\a.exe)"},
         kAnswerYes,
         true,
         false,
         6,
         {"Wait 200", R"(Copy C:\t\upd\a.exe -> C:\p\a.exe)", R"(ScheduleMove C:\t\upd\a.exe -> C:\p\a.exe flags 0x5)",
          "Ask Orvanta style 0x1024", "EnableShutdownPrivilege", "ExitWindowsEx flags 0x6 reason 0x80020003",
          "Wait 500", kStartOrvanta}},
        {"skip words and unsafe names are not installed; the last name lacks its ';'",
         R"(C:\t\upd;C:\p;setup.exe;Hinweis.txt;readme-info.txt;..\x.dll;C:\w.dll;;sub\ok.dll;last.dll)",
         {},
         kAnswerNo,
         true,
         true,
         6,
         {"Wait 200", R"(Copy C:\t\upd\sub\ok.dll -> C:\p\sub\ok.dll)", "Wait 500",
          R"(RemoveToRecycleBin C:\t flags 0x454)", kStartOrvanta}},
        {"a skip word in the source folder skips every file",
         R"(C:\Setup\upd;C:\p;a.exe;b.dll;)",
         {},
         kAnswerNo,
         true,
         true,
         6,
         {"Wait 200", "Wait 500", R"(RemoveToRecycleBin C:\Setup flags 0x454)", kStartOrvanta}},
        {"Windows before version 6 starts Orvanta with the default verb",
         R"(C:\t\upd;C:\p;)",
         {},
         kAnswerNo,
         true,
         true,
         5,
         {"Wait 200", "Wait 500", R"(RemoveToRecycleBin C:\t flags 0x454)",
          R"(Start verb "" C:\p\Orvanta.exe show 1)"}},
        {"a source folder in a drive root never removes the drive",
         R"(C:\upd;C:\p;a.exe;)",
         {},
         kAnswerNo,
         true,
         true,
         6,
         {"Wait 200", R"(Copy C:\upd\a.exe -> C:\p\a.exe)", "Wait 500", kStartOrvanta},
         UpdateOutcome::RemovalRefused},
        {"a source folder without backslash removes nothing",
         R"(upd;C:\p;)",
         {},
         kAnswerNo,
         true,
         true,
         6,
         {"Wait 200", "Wait 500", kStartOrvanta}},
        {"fewer than two ';' does nothing at all", R"(C:\t\upd;C:\p)", {}, kAnswerNo, true, true, 6, {"Wait 200"}},
        {"no ';' does nothing at all", "", {}, kAnswerNo, true, true, 6, {"Wait 200"}},
    };
}

// A fresh fake for each case keeps the recorded calls, question texts and scripted answers of one
// case out of the next.
TEST(RunUpdate, Decisions) {
    for (const RunCase& c : RunCases()) {
        SCOPED_TRACE(c.title);
        FakeKestrunSystem system;
        system.failingCopyDestinations = c.failingCopies;
        system.answer = c.answer;
        system.privilegeGranted = c.privilegeGranted;
        system.restartAccepted = c.restartAccepted;
        system.majorVersion = c.majorVersion;
        EXPECT_EQ(RunUpdate(system, c.arguments), c.outcome);
        // The full call record is compared in order, so an extra, missing or reordered call fails
        // the case.
        EXPECT_THAT(system.calls, ElementsAreArray(c.calls));
    }
}

// The question text is compared as Windows-1252 bytes. The literal is split after each \x escape
// because a C++ hex escape takes every hex digit that follows it, so "\xF6ffnet" would not be one
// byte followed by "ffnet".
TEST(RunUpdate, RestartQuestionTextIsExactWindows1252) {
    FakeKestrunSystem system;
    system.failingCopyDestinations = {R"(C:\p\a.exe)"};
    EXPECT_EQ(RunUpdate(system, R"(C:\t\upd;C:\p;a.exe;)"), UpdateOutcome::Done);
    const std::string expected =
        "Einige der zu aktualisierenden Dateien sind ge\xF6"
        "ffnet und werden erst beim n\xE4"
        "chsten Systemstart aktualisiert\n\nSystem jetzt neu starten?";
    EXPECT_THAT(system.questionTexts, ElementsAre(expected));
}

// RestartComputer asks for the shutdown privilege first and calls ExitWindowsEx only when the
// privilege is granted. It returns true only when both steps succeed.
TEST(RestartComputer, PrivilegeFirstThenTheRestartDecides) {
    const struct {
        bool privilegeGranted;
        bool restartAccepted;
        bool result;
        std::vector<std::string> calls;
    } cases[] = {
        {true, true, true, {"EnableShutdownPrivilege", "ExitWindowsEx flags 0x6 reason 0x80020003"}},
        {true, false, false, {"EnableShutdownPrivilege", "ExitWindowsEx flags 0x6 reason 0x80020003"}},
        {false, true, false, {"EnableShutdownPrivilege"}},
    };
    for (const auto& c : cases) {
        FakeKestrunSystem system;
        system.privilegeGranted = c.privilegeGranted;
        system.restartAccepted = c.restartAccepted;
        EXPECT_EQ(RestartComputer(system), c.result);
        EXPECT_THAT(system.calls, ElementsAreArray(c.calls));
    }
}

// The scripted Yes makes this meaningful: any question would have been recorded in questionTexts,
// so the empty list shows nothing was asked when every copy succeeded.
TEST(RunUpdate, NothingIsAskedWithoutAFailedCopy) {
    FakeKestrunSystem system;
    system.answer = kAnswerYes;
    EXPECT_EQ(RunUpdate(system, R"(C:\t\upd;C:\p;a.exe;)"), UpdateOutcome::Done);
    EXPECT_THAT(system.questionTexts, IsEmpty());
}

}  // namespace
}  // namespace kestrun
