// The shredding task on the main form against the scripted engine: texts and bars while its job runs,
// cancelling, the end of the job, the log file and the after-work actions.
#include "tests/unit/support/StartupFixture.h"

#include "platform/text/Encoding.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/support/U8.h"

namespace zelvar {
namespace {

using testing::ElementsAre;
using testing_support::Engine;
using testing_support::EnginePoll;
using testing_support::StartupFixture;

// Collects the recorded engine calls whose text begins with prefix, keeping their order. Each
// recorded call is a name followed by its arguments, so "build_Ex" matches "build_Ex 3 3 7". It
// reads the shared engine record, so it sees every call since the record was last cleared,
// start-up calls included.
std::vector<std::string> CallsStartingWith(const std::string& prefix) {
    std::vector<std::string> calls;
    for (const std::string& call : Engine().calls) {
        if (call.rfind(prefix, 0) == 0) calls.push_back(call);
    }
    return calls;
}

// Each test starts from a fake machine that holds one loose file and a folder with a file and a
// subfolder. The engine is scripted with three polls, which the job walks through in order.
class ShredTaskTest : public testing::Test, public StartupFixture {
protected:
    ShredTaskTest() {
        system.AddFile("C:\\Akte.doc", "akte");
        // b.txt carries the read-only and hidden attributes, yet the first test still expects the
        // whole folder to be gone at the end.
        system.AddFile("C:\\Ordner\\b.txt", "b", os::kAttrReadOnly | os::kAttrHidden);
        system.AddFile("C:\\Ordner\\Sub\\c.txt", "c");
        // From these values the first test expects the report line "Sonntag, den 13.12.2026
        // 09:05:07". The 0 in the fourth slot stands for the Sunday.
        system.SetNow({2026, 12, 13, 0, 9, 5, 7, 0});
        // The fourth to sixth values of a poll reappear as the pass text, so 1, 3, 40 becomes
        // "Durchgang 1 von 3, Restdauer 40 sec". The path is the item that Memo2 shows while that
        // poll is current.
        Engine().script = {EnginePoll{"Überschreibe", "C:\\Akte.doc", 50, 1, 3, 40},
                           EnginePoll{"Überschreibe", "C:\\Ordner\\b.txt", 10, 2, 3, 35},
                           EnginePoll{"Entferne", "C:\\Ordner\\Sub\\c.txt", 100, 3, 3, 0}};
    }
    // The clipboard names one file and one folder on separate CR LF lines, and the start reads
    // them as the job's objects. The start must leave a form, or the test stops here.
    void StartShredder() {
        system.SetClipboard("C:\\Akte.doc\r\nC:\\Ordner");
        Start("/TweakShredder/");
        ASSERT_TRUE(form);
    }
};

// Walks the job through all three scripted polls, then checks the finished state of the form, the
// fake machine and the engine record.
TEST_F(ShredTaskTest, ShowsTheEngineProgressAndEndsWithEverythingGone) {
    StartShredder();
    std::vector<std::string> passTexts;
    std::vector<int> overall;
    // AtProcessMessages hooks the pump call with the given count, so each callback samples the
    // form while one poll is current. During the job the settings and start buttons stay disabled,
    // and the second button offers cancel.
    for (int call = 1; call <= 3; ++call) {
        application->AtProcessMessages(call, [&] {
            passTexts.push_back(Widget("Label5").Caption());
            overall.push_back(Widget<ui::ProgressBar>("ProgressBar2").Position());
            EXPECT_FALSE(Widget("Button3").Enabled());
            EXPECT_FALSE(Widget("Button1").Enabled());
            EXPECT_EQ(Widget("Button2").Caption(), "&Abbrechen");
            EXPECT_EQ(ActivePage(), "TabSheet2");
        });
    }
    // Clicking "Ja" runs the whole job within this call, and the hooks set above fire from inside
    // it.
    Click("Button1");

    EXPECT_THAT(passTexts, ElementsAre("Durchgang 1 von 3, Restdauer 40 sec", "Durchgang 2 von 3, Restdauer 35 sec",
                                       "Durchgang 3 von 3, Restdauer 0 sec"));
    EXPECT_THAT(overall, ElementsAre(1, 2, 3));  // starts at 1; one step per new item name
    // Without read-back the last build call carries 7 as its final value. The next test shows the
    // 23 it carries with read-back.
    EXPECT_EQ(CallsStartingWith("build_Ex").back(), "build_Ex 3 3 7");
    // The job talks to engine context 2, while the log context built at start-up is 1.
    EXPECT_THAT(CallsStartingWith("setdataaction_"), ElementsAre("setdataaction_ 2 1"));
    // Folders reach the engine deepest first, Sub before Ordner. The number after the path is its
    // UTF-16 length plus one: "C:\Ordner\Sub" is 13 units, so 14.
    EXPECT_THAT(CallsStartingWith("loescheordnerW_"),
                ElementsAre("loescheordnerW_ C:\\Ordner\\Sub 14 0", "loescheordnerW_ C:\\Ordner 10 0"));
    EXPECT_FALSE(system.Exists("C:\\Ordner"));
    EXPECT_FALSE(system.Exists("C:\\Akte.doc"));
    // Only the poll's breath between two looks at the engine: no fixed wait after the start.
    EXPECT_THAT(system.SleepCalls(), testing::Each(1u));

    EXPECT_EQ(form->Caption(), "Löschvorgang beendet");
    EXPECT_EQ(Widget("Label4").Caption(), "Löschvorgang beendet");
    EXPECT_EQ(Text("Memo2"), "Es wurden alle Aufgaben erfolgreich beendet!");
    EXPECT_EQ(Widget("Button1").Caption(), "&Details >> ");
    EXPECT_EQ(Widget("Button2").Caption(), "&Schliessen");
    EXPECT_FALSE(Widget("Label5").Visible());
    EXPECT_FALSE(Widget("Image2").Visible());
    // The overall bar ends full, whatever its maximum is.
    EXPECT_EQ(Widget<ui::ProgressBar>("ProgressBar2").Position(), Widget<ui::ProgressBar>("ProgressBar2").Max());
    EXPECT_TRUE(application->Terminated());  // no failures and action 0: the program ends
    // Report lines are held as UTF-8, so the expected text goes through U8.
    EXPECT_EQ(form->State().ReportLines.front(),
              testing_support::U8(u8"Löschprotokoll vom Sonntag, den 13.12.2026 09:05:07"));
}

// "Letzten Durchgang prüfen" reaches the engine as its read-back bit, and the report and log say per run
// whether the last pass was read back.
TEST_F(ShredTaskTest, TheReportSaysWhetherTheLastPassWasReadBack) {
    // Each round sets the option and restores the file the previous round destroyed. It then runs
    // a full job and drops the form and application, so the next Start builds fresh ones on the
    // same fake machine.
    for (const bool verify : {false, true}) {
        SCOPED_TRACE(verify);
        system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "verifylastpass", verify ? "1" : "0");
        system.AddFile("C:\\Akte.doc", "akte");
        StartShredder();
        Click("Button1");
        // The two expected values differ only in the last argument, 7 against 23, by 16. That
        // argument is where the read-back option reaches the engine.
        EXPECT_EQ(CallsStartingWith("build_Ex").back(), verify ? "build_Ex 3 3 23" : "build_Ex 3 3 7");
        const std::vector<std::string>& lines = form->State().ReportLines;
        ASSERT_GE(lines.size(), 3u);
        // The stored UTF-8 line is converted to Windows-1252 before it is compared with the
        // literal.
        EXPECT_EQ(text::Utf8ToWindows1252(lines[2]),
                  verify ? "Prüfung des letzten Durchgangs: ja" : "Prüfung des letzten Durchgangs: nein");
        form.reset();
        application.reset();
    }
}

// A path longer than the item field loses its leading folders after the drive, and "..." takes
// their place. Here only the first folder goes, while the file name and the two folders before it
// stay.
TEST_F(ShredTaskTest, ItemNamesAreShortenedToTheFieldWidth) {
    const std::string deep = "C:\\Ein sehr langer Ordnername\\noch ein langer Ordnername\\dritte Ebene\\datei.txt";
    system.AddFile(deep, "x");
    Engine().script = {EnginePoll{"Überschreibe", deep, 0, 1, 1, 0}};
    system.SetClipboard(deep);
    Start("/TweakShredder/");
    std::string shown;
    // Memo2 is sampled during the only poll, while it shows the current item.
    application->AtProcessMessages(1, [&] { shown = Text("Memo2"); });
    Click("Button1");
    EXPECT_EQ(shown, "C:\\...\\noch ein langer Ordnername\\dritte Ebene\\datei.txt");
}

// Cancelling at the first poll must stop the engine with a single end call and leave the folders
// in place. Every object therefore ends up in the failure list.
TEST_F(ShredTaskTest, CancelStopsTheEngineOnceAndRemovesNoFolder) {
    // As the engine lists a stopped job: the file in work partly overwritten, the rest not reached.
    Engine().failedItems = {"C:\\Akte.doc", "C:\\Ordner\\b.txt", "C:\\Ordner\\Sub\\c.txt"};
    Engine().failedReasons = {ZV_REASON_PARTIAL, ZV_REASON_NOT_REACHED, ZV_REASON_NOT_REACHED};
    StartShredder();
    // During the job Button2 is the cancel button. It is clicked from inside the first message
    // pump, while Button1's click is still running.
    application->AtProcessMessages(1, [&] { Click("Button2"); });
    Click("Button1");
    EXPECT_THAT(CallsStartingWith("ende_"), ElementsAre("ende_ 2"));
    EXPECT_TRUE(CallsStartingWith("loescheordnerW_").empty());
    // The engine's failed items come back in reverse order. The two folders that were not removed
    // follow them, deepest first.
    EXPECT_THAT(form->State().ObjectList, ElementsAre("C:\\Ordner\\Sub\\c.txt", "C:\\Ordner\\b.txt", "C:\\Akte.doc",
                                                      "C:\\Ordner\\Sub", "C:\\Ordner"));
    EXPECT_TRUE(form->State().FileList.empty());
    EXPECT_EQ(Text("Memo2"), "Es konnten nicht alle Aufgaben erfolgreich beendet werden !");
    EXPECT_TRUE(Widget("Image2").Visible());
    // Failures and action 0: the summary page instead of the end.
    EXPECT_FALSE(application->Terminated());
    EXPECT_EQ(ActivePage(), "TabSheet12");
    EXPECT_FALSE(Widget("Button1").Visible());
    // Each failure carries its reason in brackets. The partial reason reads "teilweise
    // überschrieben"; the not-reached reason and the unremoved folders read "unverändert".
    EXPECT_NE(Text("Memo8").find("Bei folgende Dateien traten Fehler auf:\r\n"
                                 "C:\\Ordner\\Sub\\c.txt (unverändert)\r\n"
                                 "C:\\Ordner\\b.txt (unverändert)\r\n"
                                 "C:\\Akte.doc (teilweise überschrieben)\r\n"
                                 "C:\\Ordner\\Sub (unverändert)\r\n"
                                 "C:\\Ordner (unverändert)\r\n"),
              std::string::npos)
        << Text("Memo8");
    // After the job the settings can be opened again.
    EXPECT_TRUE(Widget("Button3").Enabled());
}

// A job made of one empty folder has no file for the engine, so beginne_ is never called. The
// folder itself is still handed over for removal: "C:\Leer" is 7 units, hence 8.
TEST_F(ShredTaskTest, JobWithOnlyAnEmptyFolderDoesNotStartTheEngine) {
    system.AddFolder("C:\\Leer");
    system.SetClipboard("C:\\Leer");
    Start("/TweakShredder/");
    Click("Button1");
    EXPECT_TRUE(CallsStartingWith("beginne_").empty());
    EXPECT_THAT(CallsStartingWith("loescheordnerW_"), ElementsAre("loescheordnerW_ C:\\Leer 8 0"));
    EXPECT_EQ(Text("Memo2"), "Es wurden alle Aufgaben erfolgreich beendet!");
}

TEST_F(ShredTaskTest, EngineFailuresShowTheirCodesAndTheJobGoesOn) {
    // setdataaction_ and beginne_ are made to fail before the start, but build_Ex only after it.
    // The build at start-up therefore succeeds, and only the job's build fails.
    Engine().results["setdataaction_"] = 5;
    Engine().results["beginne_"] = 2;
    StartShredder();
    Engine().results["build_Ex"] = 1;
    Click("Button1");
    std::vector<std::string> texts;
    for (const os::MessageBoxCall& box : system.MessageBoxes()) texts.push_back(box.text);
    // Exactly two boxes are expected, in call order: first the build failure, then setdataaction_.
    // The failed beginne_ adds no box of its own.
    EXPECT_THAT(texts, ElementsAre("!ZELVAR_mybuild_Ex", "mysetdataaction_"));
    // Without a started engine nothing is polled, but the folders are still handed over.
    EXPECT_EQ(CallsStartingWith("loescheordnerW_").size(), 2u);
    // Despite the failures the job still reaches its end page, where Button1 offers details.
    EXPECT_EQ(Widget("Button1").Caption(), "&Details >> ");
}

// Runs the same job twice against a log file that already holds text. With logappend 0 the file is
// replaced; with 1 the new log follows the old text.
TEST(ShredLogTest, LogFileIsReplacedOrAppended) {
    const std::string earlier = "alter Inhalt\r\n";
    for (const std::string append : {"0", "1"}) {
        // Each round has its own fixture and fake machine, so the log file and the registry start
        // from the same content every time.
        StartupFixture fixture;
        fixture.system.SetNow({2026, 12, 13, 0, 9, 5, 7, 0});
        fixture.system.AddFile("C:\\Akte.doc", "akte");
        fixture.system.AddFile("C:\\Ordner\\b.txt", "b");
        fixture.system.AddFile("C:\\Ordner\\Sub\\c.txt", "c");
        fixture.system.AddFile("C:\\log.txt", earlier);
        // ActionAfterWork 1 leaves the program on the summary page after the job, as the
        // after-work table below shows.
        for (const auto& [name, value] : {std::pair<const char*, std::string>{"logshredder", "1"},
                                          {"logfile", "C:\\log.txt"},
                                          {"logappend", append},
                                          {"ActionAfterWork", "1"}}) {
            fixture.system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, name, value);
        }
        fixture.system.SetClipboard("C:\\Akte.doc\r\nC:\\Ordner");
        fixture.Start("/TweakShredder/");
        fixture.Click("Button1");
        std::string log = *fixture.system.FileContent("C:\\log.txt");
        if (append == "1") {
            // When appending, the old text must stand at the very start. It is then cut off, so
            // the checks below see only the new log.
            ASSERT_EQ(log.rfind(earlier, 0), 0u) << log;
            log.erase(0, earlier.size());
        }
        EXPECT_EQ(log.rfind("Löschprotokoll vom Sonntag, den 13.12.2026 09:05:07\r\nLöschmethode US DoD", 0), 0u)
            << log;
        // The log lists the three files and then the folders. C:\Ordner comes before
        // C:\Ordner\Sub, the reverse of the order the engine received them in.
        EXPECT_NE(log.find("\r\nC:\\Akte.doc\r\nC:\\Ordner\\b.txt\r\nC:\\Ordner\\Sub\\c.txt\r\nC:\\Ordner\r\n"
                           "C:\\Ordner\\Sub\r\n\r\n\r\nLöschvorgang beendet 13.12.2026 09:05:07\r\n"
                           "<---------------------------------------------------->\r\n\r\n"),
                  std::string::npos);
        // The log ends right after the separator line and its two line breaks, 58 characters from
        // "<-" to the end, with nothing written behind it.
        EXPECT_EQ(log.size(), log.find("<-") + 58);
    }
}

// The stored log path names a folder Windows-1252 cannot spell: the log lands there, not in a '?' name.
TEST(ShredLogTest, TheLogGoesToAFolderOfAnyName) {
    // The folder name holds Cyrillic letters and an emoji, so the path is stored with SetRegText
    // rather than SetRegString.
    const std::string logFile = testing_support::U8(u8"C:\\Журнал 😀\\zelvar.log");
    StartupFixture fixture;
    fixture.system.AddFile("C:\\Akte.doc", "akte");
    fixture.system.AddFolder(testing_support::U8(u8"C:\\Журнал 😀"));
    fixture.system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "logshredder", "1");
    fixture.system.SetRegText(os::RegRoot::CurrentUser, kOptionsKey, "logfile", logFile);
    fixture.system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "ActionAfterWork", "1");
    fixture.system.SetClipboard("C:\\Akte.doc");
    fixture.Start("/TweakShredder/");
    fixture.Click("Button1");
    EXPECT_FALSE(fixture.system.Exists("C:\\Akte.doc"));
    EXPECT_THAT(fixture.system.FileContent(logFile).value_or(""), testing::StartsWith("Löschprotokoll vom "));
    // This is the name a Windows-1252 round trip would give, with each letter it cannot spell
    // replaced by '?'. It must not appear.
    EXPECT_FALSE(fixture.system.Exists("C:\\?????? ?\\zelvar.log"));
}

// A log file that cannot be written is no silent loss: the summary says where and why, the job is no
// success, and "end the program unless something failed" shows the report instead.
TEST_F(ShredTaskTest, ALogFileThatCannotBeWrittenIsReportedAndTheJobIsNoSuccess) {
    // ActionAfterWork 0 would end the program after a clean job. Here the log folder C:\fehlt does
    // not exist, so the log write fails.
    for (const auto& [name, value] : {std::pair<const char*, std::string>{"logshredder", "1"},
                                      {"logfile", "C:\\fehlt\\log.txt"},
                                      {"ActionAfterWork", "0"}}) {
        system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, name, value);
    }
    StartShredder();
    Click("Button1");
    EXPECT_FALSE(system.Exists("C:\\Akte.doc"));
    EXPECT_FALSE(application->Terminated());
    EXPECT_EQ(ActivePage(), "TabSheet12");
    EXPECT_EQ(Text("Memo2"), "Es konnten nicht alle Aufgaben erfolgreich beendet werden !");
    EXPECT_TRUE(Widget("Image2").Visible());
    const std::string report = Text("Memo8");
    // No object failed, so the failure header is absent. The report instead ends with the log
    // error, giving the path and the Windows error 3 text.
    EXPECT_EQ(report.find("Bei folgende Dateien traten Fehler auf:"), std::string::npos) << report;
    EXPECT_THAT(report, testing::EndsWith("\r\nLöschvorgang beendet 13.12.2026 09:05:07\r\n\r\n"
                                          "Die Logdatei konnte nicht geschrieben werden:\r\nC:\\fehlt\\log.txt\r\n"
                                          "Grund: Ordner nicht gefunden (Windows-Fehler 3)"));
}

// LoescheDatei hands a single existing file to log context 1 and starts the engine without
// waiting. The recorded calls stop at beginne_, with no polling and no end call.
TEST_F(ShredTaskTest, LoescheDateiUsesTheLogContextAndReturnsAtOnce) {
    StartShredder();
    Engine().calls.clear();
    // A missing file produces no engine call at all.
    form->LoescheDatei("C:\\fehlt.txt");
    EXPECT_TRUE(Engine().calls.empty());
    form->LoescheDatei("C:\\Akte.doc");
    // The calls run in this order: clear the list, set the action, add the file with its length
    // (11 units plus one), start the engine.
    EXPECT_THAT(Engine().calls, ElementsAre("ClearDelItemList_ 1", "setdataaction_ 1 1",
                                            "AddDelItemW_ 1 C:\\Akte.doc 12", "beginne_ 1"));
}

// Escape reaches the form through FormDialogKey during the first poll and has the same outcome as
// the cancel button. There is one end call and no folder removal, the objects stay listed and the
// folder remains.
TEST_F(ShredTaskTest, EscapeDuringTheJobCancelsItAsTheCancelButtonDoes) {
    StartShredder();
    application->AtProcessMessages(1, [&] { form->FormDialogKey(ui::kKeyEscape); });
    Click("Button1");
    EXPECT_THAT(CallsStartingWith("ende_"), ElementsAre("ende_ 2"));
    EXPECT_TRUE(CallsStartingWith("loescheordnerW_").empty());
    EXPECT_FALSE(form->State().ObjectList.empty());
    EXPECT_TRUE(system.Exists("C:\\Ordner"));
}

TEST_F(ShredTaskTest, NoAfterWorkActionFollowsACancelledJob) {
    // Each after-work value runs once, with a job cancelled at the first poll. The two empty polls
    // keep the job running long enough for the click to land.
    for (const char* action : {"0", "2", "3", "4"}) {
        // A fresh fixture per value keeps one round's recorded shutdown calls and page from
        // leaking into the next.
        StartupFixture fixture;
        fixture.system.AddFile("C:\\a.txt", "a");
        fixture.system.SetClipboard("C:\\a.txt");
        fixture.system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "ActionAfterWork", action);
        testing_support::Engine().script = {EnginePoll{}, EnginePoll{}};
        fixture.Start("/TweakShredder/");
        fixture.application->AtProcessMessages(1, [&] { fixture.Click("Button2"); });
        fixture.Click("Button1");
        // Values that call the shutdown function after a finished job leave it uncalled after a
        // cancel, and the summary page shows instead.
        EXPECT_TRUE(fixture.system.ExitWindowsCalls().empty()) << action;
        EXPECT_FALSE(fixture.application->Terminated()) << action;
        EXPECT_EQ(fixture.ActivePage(), "TabSheet12") << action;
    }
}

// The engine lists b.txt as failed, whatever the fake file system shows afterwards. The report
// must name it once, among the failures, and never again among the deleted files.
TEST_F(ShredTaskTest, WhatTheEngineDidNotDestroyIsReportedEvenWhenItLooksGone) {
    Engine().failedItems = {"C:\\Ordner\\b.txt"};
    StartShredder();
    Click("Button1");
    EXPECT_THAT(form->State().ObjectList, ElementsAre("C:\\Ordner\\b.txt"));
    EXPECT_EQ(Text("Memo2"), "Es konnten nicht alle Aufgaben erfolgreich beendet werden !");
    const std::string report = Text("Memo8");
    EXPECT_NE(report.find("Bei folgende Dateien traten Fehler auf:\r\nC:\\Ordner\\b.txt"), std::string::npos);
    EXPECT_EQ(report.find("C:\\Ordner\\b.txt"), report.rfind("C:\\Ordner\\b.txt"));  // not also "deleted"
}

TEST_F(ShredTaskTest, NamedObjectsThatWereNotFoundAreReportedNotCountedAsSuccess) {
    // The three lines hold an existing file, a missing absolute path and a relative name. Only the
    // first is shredded; the other two become failures marked "nicht gefunden".
    system.SetClipboard("C:\\Akte.doc\r\nC:\\fehlt.doc\r\nrelativ.doc");
    Start("/TweakShredder/");
    Click("Button1");
    EXPECT_THAT(form->State().ObjectList, ElementsAre("C:\\fehlt.doc", "relativ.doc"));
    EXPECT_EQ(Text("Memo2"), "Es konnten nicht alle Aufgaben erfolgreich beendet werden !");
    EXPECT_NE(Text("Memo8").find("C:\\fehlt.doc (nicht gefunden)\r\nrelativ.doc (nicht gefunden)"), std::string::npos);
    EXPECT_FALSE(system.Exists("C:\\Akte.doc"));
}

TEST_F(ShredTaskTest, NothingThatCanBeDeletedLeavesJaDisabled) {
    // None of these clipboard texts names anything the shred task can delete: a dot, a bare drive,
    // a backslash, a missing folder, or two missing paths. The first page then says so and keeps
    // "Ja" disabled.
    for (const char* line : {".", "M:", "\\", "C:\\fehlt", "C:\\fehlt\r\nD:\\auch"}) {
        StartupFixture fixture;
        fixture.system.AddFile("C:\\a.txt", "a");
        fixture.system.SetClipboard(line);
        fixture.Start("/TweakShredder/");
        ASSERT_TRUE(fixture.form);
        EXPECT_EQ(fixture.Text("Memo1"), "Objekte können nicht gelöscht werden") << line;
        EXPECT_FALSE(fixture.Widget("Button1").Enabled()) << line;
    }
}

// The text after the switch names a list file. On FormDestroy that file goes to the engine in log
// context 1 (12 units, hence 13) instead of being plainly deleted.
TEST_F(ShredTaskTest, TheFileBehindTheSwitchIsShreddedByTheEngineNotJustDeleted) {
    system.AddFile("C:\\Liste.tmp", "C:\\Akte.doc");
    system.SetClipboard("C:\\Akte.doc");
    Start("/TweakShredder/C:\\Liste.tmp");
    ASSERT_EQ(form->State().SwitchArgument, "C:\\Liste.tmp");
    Engine().calls.clear();
    // The engine record and the file-system log are cleared, so only what FormDestroy does is
    // checked.
    system.ClearLog();
    form->FormDestroy();
    EXPECT_THAT(CallsStartingWith("AddDelItemW_"), ElementsAre("AddDelItemW_ 1 C:\\Liste.tmp 13"));
    // At most one DeleteFile of the list file is allowed, the one the engine itself performs.
    EXPECT_TRUE(system.LogStartingWith("DeleteFile C:\\Liste.tmp").size() <= 1);  // only the engine's own
    EXPECT_FALSE(system.Exists("C:\\Liste.tmp"));
}

using testing_support::U8;

// Names a user can create, most of which Windows-1252 cannot spell; each must be handed to the
// engine whole, destroyed, shown as it is in the summary, and named in the log as well as its code
// page allows.
TEST(ShredNamesTest, EveryNameIsShreddedAndReportedWhateverItsScript) {
    // utf8 is checked in the engine call and in the summary, ansi in the log. In ansi each letter
    // Windows-1252 lacks is a '?'.
    const struct {
        std::string utf8;
        std::string ansi;  // how the report spells it
    } names[] = {
        {U8(u8"Привет.txt"), "??????.txt"}, {U8(u8"报告.txt"), "??.txt"},   {U8(u8"Łódź.docx"), "?ód?.docx"},
        {U8(u8"Foto 😀.jpg"), "Foto ?.jpg"}, {U8(u8"Müll.txt"), "Müll.txt"}, {U8(u8"ende."), "ende."},
    };
    StartupFixture fixture;
    fixture.system.AddFolder("C:\\Ordner");
    // A case-sensitive folder lets A.txt and a.txt exist side by side. Both must be destroyed and
    // reported separately.
    fixture.system.SetCaseSensitive("C:\\Ordner");
    std::string longPath = "C:\\Ordner";
    while (longPath.size() < 300) longPath += "\\ein recht langer Ordnername";
    longPath += "\\tief.txt";
    fixture.system.AddFile(longPath, "lang");
    for (const auto& name : names) fixture.system.AddFile("C:\\Ordner\\" + name.utf8, "marker");
    fixture.system.AddFile("C:\\Ordner\\A.txt", "gross");
    fixture.system.AddFile("C:\\Ordner\\a.txt", "klein");
    fixture.system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "ActionAfterWork", "1");
    fixture.system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "logshredder", "1");
    fixture.system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "logfile", "C:\\protokoll.log");
    fixture.system.SetClipboard("C:\\Ordner");
    fixture.Start("/TweakShredder/");
    ASSERT_TRUE(fixture.form);
    // The question is compared as UTF-8, with the method label converted from Windows-1252.
    EXPECT_EQ(fixture.Widget("Memo1").TextUtf8(),
              U8(u8"Sind Sie sicher, dass Sie den Ordner  \"C:\\Ordner\" mit der Methode \"") +
                  text::Windows1252ToUtf8(fixture.form->State().Method.MethodLabel) +
                  U8(u8"\" endgültig löschen wollen?"));
    fixture.Click("Button1");

    EXPECT_FALSE(fixture.system.Exists("C:\\Ordner"));
    EXPECT_TRUE(fixture.form->State().ObjectList.empty());
    std::vector<std::string> handedOver;
    for (const std::string& call : Engine().calls) {
        if (call.rfind("AddDelItemW_", 0) == 0) handedOver.push_back(call);
    }
    // There is one engine item per file: the six names plus the long path, A.txt and a.txt, nine
    // in all.
    EXPECT_EQ(handedOver.size(), std::size(names) + 3);
    const std::string report = fixture.Widget("Memo8").TextUtf8();
    const std::string log = fixture.system.FileContent("C:\\protokoll.log").value_or("");
    for (const auto& name : names) {
        // The last number is the UTF-16 length plus one. "C:\Ordner\Foto 😀.jpg" has 21 units, the
        // emoji counting as two, so its call ends in 22.
        EXPECT_NE(std::find(handedOver.begin(), handedOver.end(),
                            "AddDelItemW_ 2 C:\\Ordner\\" + name.utf8 + " " +
                                std::to_string(text::Utf8ToUtf16("C:\\Ordner\\" + name.utf8).size() + 1)),
                  handedOver.end())
            << name.ansi;
        EXPECT_NE(report.find("\r\nC:\\Ordner\\" + name.utf8 + "\r\n"), std::string::npos) << name.ansi;
        EXPECT_NE(log.find("\r\nC:\\Ordner\\" + name.ansi + "\r\n"), std::string::npos) << name.ansi;
    }
    EXPECT_NE(log.find("\r\nAuflistung der gelöschten Dateien:\r\n"), std::string::npos) << log;
    EXPECT_NE(report.find("\r\nC:\\Ordner\\A.txt\r\n"), std::string::npos);
    EXPECT_NE(report.find("\r\nC:\\Ordner\\a.txt\r\n"), std::string::npos);
}

// One row of the after-work table: the stored ActionAfterWork value and the platform id the fake
// version reports. It also holds the flags of each expected shutdown call, whether the program
// ends and whether the summary page shows.
struct ActionCase {
    const char* action;
    std::uint32_t platformId;
    std::vector<std::uint32_t> exitFlags;
    bool ends;
    bool summary;
};

class AfterWorkTest : public testing::TestWithParam<ActionCase>, public StartupFixture {};

TEST_P(AfterWorkTest, RunsTheStoredAction) {
    system.AddFile("C:\\a.txt", "a");
    system.SetClipboard("C:\\a.txt");
    system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "ActionAfterWork", GetParam().action);
    // Only the fourth version field varies between rows. For action 3 it alone turns the flags
    // from 0x1C into 0x15.
    system.SetVersion({4, 10, 2222, GetParam().platformId});
    Start("/TweakShredder/");
    Click("Button1");
    std::vector<std::uint32_t> flags;
    for (const os::ExitWindowsCall& call : system.ExitWindowsCalls()) {
        flags.push_back(call.flags);
        EXPECT_EQ(call.reason, 0u);
    }
    EXPECT_EQ(flags, GetParam().exitFlags);
    // The shutdown privilege is enabled exactly when a shutdown call is expected.
    EXPECT_EQ(system.ShutdownPrivilegeEnabled(), !GetParam().exitFlags.empty());
    EXPECT_EQ(application->Terminated(), GetParam().ends);
    EXPECT_EQ(ActivePage() == "TabSheet12", GetParam().summary);
}

// Action 0 ends the program and 1 shows the summary. Actions 2 to 4 each call shutdown once with
// their own flags, and the unknown value 9 does none of these.
INSTANTIATE_TEST_SUITE_P(Table, AfterWorkTest,
                         testing::Values(ActionCase{"0", 2, {}, true, false}, ActionCase{"1", 2, {}, false, true},
                                         ActionCase{"2", 2, {0x14}, false, false},
                                         ActionCase{"3", 2, {0x1C}, false, false},
                                         ActionCase{"3", 1, {0x15}, false, false},
                                         ActionCase{"4", 2, {0x16}, false, false},
                                         ActionCase{"9", 2, {}, false, false}));

// DoWipeExitAction numbers its choices differently from the stored value: index 1 gives 0x16, 2
// gives 0x1C and 3 gives 0x14, where stored values 4, 3 and 2 give those flags. Indexes 0 and 7
// call nothing, a cancel suppresses the call, and the program is terminated every time.
TEST(FreeSpaceAfterWorkTest, UsesTheDialogsOwnNumberingAndNothingAfterACancel) {
    const struct {
        int index;
        bool cancelled;
        std::vector<std::uint32_t> flags;
    } cases[] = {{0, false, {}},     {1, false, {0x16}}, {2, false, {0x1C}},
                 {3, false, {0x14}}, {7, false, {}},     {2, true, {}}};
    for (const auto& c : cases) {
        os::FakeOs system;
        ui::Application application(system);
        DoWipeExitAction(system, application, c.index, c.cancelled);
        std::vector<std::uint32_t> flags;
        for (const os::ExitWindowsCall& call : system.ExitWindowsCalls()) flags.push_back(call.flags);
        EXPECT_EQ(flags, c.flags) << c.index;
        EXPECT_TRUE(application.Terminated());
    }
}

// Both the shutdown privilege and the shutdown call fail. The program then neither ends nor shows
// a box, and it stays on the progress page TabSheet2.
TEST(CloseWindowsTest, RefusedShutdownLeavesTheProgramOnItsPage) {
    StartupFixture fixture;
    fixture.system.AddFile("C:\\a.txt", "a");
    fixture.system.SetClipboard("C:\\a.txt");
    fixture.system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "ActionAfterWork", "3");
    fixture.system.SetShutdownPrivilegeFails(true);
    fixture.system.SetExitWindowsResult(false);
    fixture.Start("/TweakShredder/");
    fixture.Click("Button1");
    EXPECT_FALSE(fixture.application->Terminated());
    EXPECT_TRUE(fixture.system.MessageBoxes().empty());
    EXPECT_EQ(fixture.ActivePage(), "TabSheet2");
}

}  // namespace
}  // namespace zelvar
