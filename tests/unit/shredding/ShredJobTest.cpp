// The shredding job object against the scripted engine and a recording view: hand-over, polling,
// cancel, attributes, and the failure test that decides what the report calls destroyed.
#include "zelvar/shredding/ShredJob.h"

#include <algorithm>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/fake/FakeOs.h"
#include "tests/unit/support/FakeEngine.h"
#include "tests/unit/support/RecordingView.h"

namespace zelvar {
namespace {

using testing::ElementsAre;
using testing_support::EnginePoll;
using testing_support::RecordingView;

// Keeps the fake engine's recorded calls that begin with the prefix, in call order; rfind from
// position 0 checks only the start, so a prefix found later in a call does not count.
std::vector<std::string> CallsStartingWith(const std::string& prefix) {
    std::vector<std::string> calls;
    for (const std::string& call : testing_support::Engine().calls) {
        if (call.rfind(prefix, 0) == 0) calls.push_back(call);
    }
    return calls;
}

class ShredJobTest : public testing::Test {
protected:
    // Order matters: the fake engine is reset before binding, its file operations are pointed at
    // this fake system so the engine's deletions act on it, and only then is a context built. The
    // bind callback fails the test if any entry point is reported missing.
    ShredJobTest() {
        testing_support::ResetEngine();
        system.AddDrive('C');
        system.RegisterLibrary("C:\\zelvar.dll", testing_support::EngineEntryPoints());
        BindEngineFunctions(system, system.LoadLibrary("C:\\zelvar.dll"), engine.functions,
                            [](const std::string& message) { FAIL() << message; });
        testing_support::Engine().files = &system;
        (void)engine.BuildEx(&context, ZV_METHOD_RANDOM, 1, 0);
        // a.txt starts read-only, one of the attributes the job clears before handing a file over.
        system.AddFile("C:\\Ordner\\a.txt", "a", os::kAttrReadOnly);
        system.AddFile("C:\\Ordner\\Sub\\b.txt", "b");
    }
    // Resets the engine again so a script, failure list or file pointer set by one test does not
    // reach the next.
    ~ShredJobTest() override { testing_support::ResetEngine(); }

    // Each call builds a job from the fixture's system, engine, context, cancel flag and view, so
    // a test sets these up before calling it.
    ShredJob Job() { return ShredJob(system, engine, context, cancel, view); }
    // Collects what the engine lists as not destroyed; a non-zero return from the engine call
    // fails the test.
    std::vector<EngineFailure> FailedItems() {
        std::vector<EngineFailure> items;
        EXPECT_EQ(engine.FailedItemsUtf8(context, items), 0);
        return items;
    }

    os::FakeOs system;
    Engine engine;
    ZvContext context = 0;
    bool cancel = false;
    RecordingView view;
    const StringList files = {"C:\\Ordner\\a.txt", "C:\\Ordner\\Sub\\b.txt"};
    // Folders are listed outermost first; their removal runs the other way round.
    const StringList folders = {"C:\\Ordner", "C:\\Ordner\\Sub"};
};

TEST_F(ShredJobTest, ShowsEachPollAndStepsTheWholeBarOncePerNewItem) {
    // In each scripted poll the last three numbers are the pass, the pass count and the remaining
    // seconds, which make up the pass line.
    testing_support::Engine().script = {EnginePoll{"Überschreibe", "C:\\Ordner\\a.txt", 40, 1, 2, 9},
                                        EnginePoll{"Überschreibe", "C:\\Ordner\\a.txt", 90, 2, 2, 4},
                                        EnginePoll{"Überschreibe", "C:\\Ordner\\Sub\\b.txt", 100, 2, 2, 0}};
    ShredJob job = Job();
    // The total is two files plus two folders, 4, which becomes the bar's maximum.
    job.HandOverAndPoll(files, files.size() + folders.size(), {"C:\\Ordner"});
    job.RemoveFolders(folders, true);

    EXPECT_EQ(view.overallMax, 4);
    EXPECT_EQ(view.overall, 4);  // starts at 1, one step for b.txt, two for the folders
    EXPECT_THAT(view.passLines, ElementsAre("Durchgang 1 von 2, Restdauer 9 sec", "Durchgang 2 von 2, Restdauer 4 sec",
                                            "Durchgang 2 von 2, Restdauer 0 sec"));
    EXPECT_EQ(view.items.back(), "C:\\Ordner\\Sub\\b.txt");
    // The number after each path is its length plus one: C:\Ordner\a.txt has 15 characters and is
    // handed over with 16, the b.txt path has 19 and gets 20.
    EXPECT_THAT(CallsStartingWith("AddDelItemW_"),
                ElementsAre("AddDelItemW_ 1 C:\\Ordner\\a.txt 16", "AddDelItemW_ 1 C:\\Ordner\\Sub\\b.txt 20"));
    // Folders are removed deepest first, Sub before Ordner, with the same length-plus-one count.
    EXPECT_THAT(CallsStartingWith("loescheordnerW_"),
                ElementsAre("loescheordnerW_ C:\\Ordner\\Sub 14 0", "loescheordnerW_ C:\\Ordner 10 0"));
    EXPECT_FALSE(system.Exists("C:\\Ordner"));
}

TEST_F(ShredJobTest, CancelInsideAPollEndsTheLoopAndNoFolderIsRemoved) {
    testing_support::Engine().script = {EnginePoll{}, EnginePoll{}, EnginePoll{}};
    // Sets cancel during the first message processing and keeps it set afterwards.
    view.onProcess = [&](int call) { cancel = cancel || call == 1; };
    ShredJob job = Job();
    job.HandOverAndPoll(files, 4, {"C:\\Ordner"});
    job.RemoveFolders(folders, true);
    // Only one processing call happens although three polls were scripted, and RemoveFolders then
    // touches no folder.
    EXPECT_EQ(view.processCalls, 1);
    EXPECT_TRUE(CallsStartingWith("loescheordnerW_").empty());
}

// With the engine's posted end the job waits for it (or a click, or the next refresh) instead of polling
// every millisecond, and stops waiting as soon as it is posted; without the entry point, or without a
// window to post to, it polls as before.
TEST_F(ShredJobTest, TheLoopWaitsForThePostedEndAndPollsOnlyWithoutIt) {
    // Three setups: the end entry point exported with a window, the entry point absent, and a
    // window id of 0.
    const struct {
        const char* name;
        bool exported;
        os::WindowId window;
    } cases[] = {{"posted", true, 0x4711}, {"older engine", false, 0x4711}, {"no window", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses its own fake system, library and engine so waits, sleeps and calls are
        // counted from zero.
        os::FakeOs fresh;
        fresh.AddDrive('C');
        fresh.AddFile("C:\\Ordner\\a.txt", "a");
        testing_support::ResetEngine();
        // An older engine is imitated by leaving meldeende_ out of the exported entry points.
        fresh.RegisterLibrary("C:\\zelvar.dll",
                              testing_support::EngineEntryPoints(c.exported ? std::set<std::string>{}
                                                                            : std::set<std::string>{"meldeende_"}));
        Engine bound;
        // This callback fails the test, so a missing meldeende_ must not be reported as missing.
        BindEngineFunctions(fresh, fresh.LoadLibrary("C:\\zelvar.dll"), bound.functions,
                            [](const std::string& message) { FAIL() << "reported missing: " << message; });
        testing_support::Engine().files = &fresh;
        ZvContext job = 0;
        ASSERT_EQ(bound.BuildEx(&job, ZV_METHOD_RANDOM, 1, 0), 0);
        testing_support::Engine().script = {EnginePoll{}, EnginePoll{}, EnginePoll{}};
        // Where the end is posted, the job ends during the third wait.
        fresh.onMessageWait = [&](std::size_t wait) {
            if (wait == 3) testing_support::FinishJob(job);
        };
        RecordingView shown;
        shown.window = c.window;
        bool cancelled = false;
        // A temporary job is enough, since only the fake system and the view are inspected
        // afterwards.
        ShredJob(fresh, bound, job, cancelled, shown).HandOverAndPoll({"C:\\Ordner\\a.txt"}, 2, {"C:\\Ordner"});

        EXPECT_FALSE(fresh.Exists("C:\\Ordner\\a.txt"));
        // All three scripted polls are processed in every case.
        EXPECT_EQ(shown.processCalls, 3);
        const auto& waits = fresh.MessageWaits();
        if (c.exported && c.window != 0) {
            EXPECT_TRUE(fresh.SleepCalls().empty());
            // Two refreshes while it works, then the end wakes the third wait at once.
            ASSERT_EQ(waits.size(), 3u);
            // Only the first wait's length is checked: 50 ms.
            EXPECT_EQ(waits[0].milliseconds, 50u);
            EXPECT_FALSE(waits[0].woken);
            EXPECT_FALSE(waits[1].woken);
            EXPECT_TRUE(waits[2].woken);
            // Registered for the job's window, withdrawn after it.
            EXPECT_THAT(CallsStartingWith("meldeende_"),
                        ElementsAre("meldeende_ 1 " + std::to_string(c.window) + " " + std::to_string(0x8020),
                                    "meldeende_ 1 0 0"));
        } else {
            EXPECT_TRUE(waits.empty());
            // Without a posted end the loop sleeps 1 ms after each of the three polls and never
            // waits for messages.
            EXPECT_EQ(fresh.SleepCalls(), std::vector<std::uint32_t>(3, 1));
            EXPECT_TRUE(CallsStartingWith("meldeende_").empty());
        }
    }
}

// The cancel handler runs in the message processing after a wait (a click wakes it); the loop ends right
// there, without another wait.
TEST_F(ShredJobTest, ACancelDuringTheWaitEndsTheLoopAtOnce) {
    testing_support::Engine().script = {EnginePoll{}, EnginePoll{}, EnginePoll{}, EnginePoll{}};
    // A non-zero window lets the loop wait for messages instead of sleeping.
    view.window = 0x4711;
    view.onProcess = [&](int call) {
        if (call == 2) {
            cancel = true;
            (void)engine.Stop(context);  // as the cancel handler does: the engine posts its end
        }
    };
    ShredJob job = Job();
    job.HandOverAndPoll(files, 4, {"C:\\Ordner"});
    // The first poll is processed, one wait follows, the second processing sets cancel and the
    // loop stops, so no second wait.
    EXPECT_EQ(view.processCalls, 2);
    EXPECT_EQ(system.MessageWaits().size(), 1u);
}

// Only attributes that stand in the engine's way are cleared: resetting costs several calls per item, and an
// item the engine then cannot destroy keeps the rest of what it had.
TEST_F(ShredJobTest, AttributesThatStandInTheWayAreResetButNeverThroughALink) {
    // The temporary and not-content-indexed attribute bits, which the os constants do not name
    // here.
    constexpr std::uint32_t kNotContentIndexed = 0x2000, kTemporary = 0x100;
    const struct {
        const char* path;
        std::uint32_t attributes;
        bool reset;
    } cases[] = {
        {"C:\\Ordner\\schreibgeschuetzt.txt", os::kAttrReadOnly | os::kAttrArchive, true},
        {"C:\\Ordner\\versteckt.txt", os::kAttrHidden, true},
        {"C:\\Ordner\\system.txt", os::kAttrSystem | os::kAttrArchive, true},
        {"C:\\Ordner\\temporaer.txt", kTemporary, true},
        {"C:\\Ordner\\archiv.txt", os::kAttrArchive, false},
        {"C:\\Ordner\\normal.txt", os::kAttrNormal, false},
        {"C:\\Ordner\\unindiziert.txt", os::kAttrArchive | kNotContentIndexed, false},
    };
    // Only files whose attributes must be reset expect a SetAttributes call, each with 0x80 as the
    // new value.
    StringList paths;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        system.AddFile(c.path, "x", c.attributes);
        paths.push_back(c.path);
        if (c.reset) expected.push_back(std::string("SetAttributes ") + c.path + " 0x80");
    }
    // The link is not among the files; RemoveFolders receives it later and must not change its
    // attributes.
    system.AddLink("C:\\Ordner\\Verweis");
    testing_support::Engine().files = nullptr;  // only the job's own calls in the log
    system.ClearLog();
    ShredJob job = Job();
    // The count is the seven files plus the link.
    job.HandOverAndPoll(paths, paths.size() + 1, {"C:\\Ordner"});
    job.RemoveFolders({"C:\\Ordner\\Verweis"}, false);
    EXPECT_EQ(system.LogStartingWith("SetAttributes"), expected);
}

TEST_F(ShredJobTest, WhatSurvivesWhatTheEngineListsAndWhatCannotBeResolvedAreFailuresEachWithItsReason) {
    // bleibt.txt exists and stays, while weg.txt and gone.txt are never created, so they look
    // destroyed.
    system.AddFile("C:\\bleibt.txt", "noch da");
    system.AddFolder("C:\\Ordner\\Sub2");
    system.AddFile("C:\\Ordner\\Sub2\\gesperrt.txt", "g");
    // Looks gone to the existence test, but the engine says it did not destroy it.
    testing_support::Engine().failedItems = {"c:\\ordner\\WEG.txt", "C:\\Ordner\\Sub2\\gesperrt.txt"};
    testing_support::Engine().failedReasons = {ZV_REASON_ACCESS_DENIED, ZV_REASON_LOCKED};
    // unlesbar.txt exists but its attributes cannot be read, so the job cannot tell whether it
    // survived.
    system.AddFile("C:\\Ordner\\unlesbar.txt", "u");
    system.FailOperation(os::FsOp::GetAttributes, "C:\\Ordner\\unlesbar.txt", 123);  // ERROR_INVALID_NAME
    // Halb is an empty folder that still exists, Leer was never created, and Sub2 still holds
    // gesperrt.txt.
    system.AddFolder("C:\\Halb");

    const StringList all = {"C:\\gone.txt", "C:\\bleibt.txt", "C:\\Ordner\\weg.txt", "C:\\Ordner\\unlesbar.txt",
                            "C:\\Ordner\\Sub2\\gesperrt.txt"};
    // false means the job was not cancelled. Failures come out files before folders, each group in
    // reverse input order.
    const ShredOutcome outcome =
        TestFailures(system, all, {"C:\\Halb", "C:\\Leer", "C:\\Ordner\\Sub2"}, FailedItems(), false);

    // Only gone.txt counts as destroyed; weg.txt is absent too, but the engine's list, matched
    // regardless of case, names it with its own reason.
    EXPECT_THAT(outcome.deletedFiles, ElementsAre("C:\\gone.txt"));
    EXPECT_THAT(outcome.deletedFolders, ElementsAre("C:\\Leer"));
    // An existing file without an engine reason and the one whose attributes failed both get the
    // general reason; a folder still holding a file gets "Ordner nicht leer", an empty one that
    // remains the general reason.
    EXPECT_THAT(outcome.failures, ElementsAre(Failure{"C:\\Ordner\\Sub2\\gesperrt.txt", "gesperrt"},
                                              Failure{"C:\\Ordner\\unlesbar.txt", "Fehler beim Vernichten"},
                                              Failure{"C:\\Ordner\\weg.txt", "Zugriff verweigert"},
                                              Failure{"C:\\bleibt.txt", "Fehler beim Vernichten"},
                                              Failure{"C:\\Ordner\\Sub2", "Ordner nicht leer"},
                                              Failure{"C:\\Halb", "Fehler beim Vernichten"}));
}

// After a cancel the engine names the file it was in (partly overwritten) and those it did not reach;
// the folders were not touched at all.
TEST_F(ShredJobTest, ACancelledJobNamesThePartialFileAndLeavesTheRestUnchanged) {
    // The engine lists both files, the first partly overwritten, the second not reached.
    testing_support::Engine().failedItems = files;
    testing_support::Engine().failedReasons = {ZV_REASON_PARTIAL, ZV_REASON_NOT_REACHED};
    // true marks the job as cancelled.
    const ShredOutcome outcome = TestFailures(system, files, folders, FailedItems(), true);
    EXPECT_TRUE(outcome.deletedFiles.empty());
    // Existing folders of a cancelled job are reported unchanged; the order is reversed as before.
    EXPECT_THAT(outcome.failures,
                ElementsAre(Failure{"C:\\Ordner\\Sub\\b.txt", "unverändert"},
                            Failure{"C:\\Ordner\\a.txt", "teilweise überschrieben"},
                            Failure{"C:\\Ordner\\Sub", "unverändert"}, Failure{"C:\\Ordner", "unverändert"}));
}

// A file with more than one name shares its storage among them: overwriting it under one name destroys what
// the others show. It is handed over only when every name lies in what was named.
struct HardLinkCase {
    const char* name;
    std::vector<std::string> secondNames;  // further names of C:\Ordner\a.txt
    StringList named;
    // Whether the fake can list the further names of a file; when it cannot, only the name count
    // is known.
    bool namesListed;
    // Whether a.txt must reach the engine.
    bool handedOver;
};

class HardLinkTest : public ShredJobTest, public testing::WithParamInterface<HardLinkCase> {};

// A file held back must appear in LeftAlone, stay on disk and leave every other name showing its
// content "a"; b.txt has no further names and is always handed over.
TEST_P(HardLinkTest, AFileIsOverwrittenOnlyWhenEveryNameOfItWasNamed) {
    const HardLinkCase& c = GetParam();
    // C:\Verweis is a link into C:\Fremd; Anderer and Ordner2 are plain folders that hold second
    // names.
    system.AddFile("C:\\Fremd\\x.txt", "x");
    system.AddFolder("C:\\Anderer");
    system.AddFolder("C:\\Ordner2");
    system.AddLink("C:\\Verweis", "C:\\Fremd");
    for (const std::string& name : c.secondNames) system.AddHardLink(name, "C:\\Ordner\\a.txt");
    system.SetLinkNamesListed(c.namesListed);
    ShredJob job = Job();
    job.HandOverAndPoll(files, files.size(), c.named);

    const std::string a = "AddDelItemW_ 1 C:\\Ordner\\a.txt 16";
    const std::vector<std::string> handed = CallsStartingWith("AddDelItemW_");
    EXPECT_EQ(std::count(handed.begin(), handed.end(), a), c.handedOver ? 1 : 0) << c.name;
    EXPECT_EQ(job.LeftAlone(), c.handedOver ? StringList{} : StringList{"C:\\Ordner\\a.txt"}) << c.name;
    EXPECT_EQ(system.FileExists("C:\\Ordner\\a.txt"), !c.handedOver) << c.name;
    for (const std::string& name : c.secondNames) EXPECT_EQ(*system.FileContent(name), "a") << c.name;
    EXPECT_THAT(handed, testing::Contains("AddDelItemW_ 1 C:\\Ordner\\Sub\\b.txt 20")) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HardLinkTest,
    testing::Values(
        HardLinkCase{"one name", {}, {"C:\\Ordner"}, true, true},
        HardLinkCase{"a second name outside the named folder", {"C:\\Anderer\\a2.txt"}, {"C:\\Ordner"}, true, false},
        HardLinkCase{"a second name in a folder that starts like the named one",
                     {"C:\\Ordner2\\a2.txt"},
                     {"C:\\Ordner"},
                     true,
                     false},
        HardLinkCase{"a second name in the same folder", {"C:\\Ordner\\Sub\\a2.txt"}, {"C:\\Ordner"}, true, true},
        HardLinkCase{"a second name in another named folder",
                     {"C:\\Anderer\\a2.txt"},
                     {"C:\\Ordner", "C:\\Anderer\\"},
                     true,
                     true},
        HardLinkCase{"both names named as files",
                     {"C:\\Anderer\\a2.txt"},
                     {"C:\\Ordner\\a.txt", "c:\\anderer\\.\\A2.TXT", "C:\\Ordner\\Sub\\b.txt"},
                     true,
                     true},
        HardLinkCase{"the named file, another name beside it",
                     {"C:\\Ordner\\a2.txt"},
                     {"C:\\Ordner\\a.txt", "C:\\Ordner\\Sub"},
                     true,
                     false},
        HardLinkCase{"a second name behind a named link, which is never followed",
                     {"C:\\Fremd\\a2.txt"},
                     {"C:\\Ordner", "C:\\Verweis"},
                     true,
                     false},
        HardLinkCase{"names that cannot be listed: the count decides",
                     {"C:\\Ordner\\Sub\\a2.txt"},
                     {"C:\\Ordner"},
                     false,
                     false}),
    [](const testing::TestParamInfo<HardLinkCase>& info) { return "Case" + std::to_string(info.index); });

// A second drive letter for the named folder reaches the same names: they are inside it.
TEST_F(ShredJobTest, NamesAreInsideTheNamedFolderAlsoUnderAnotherDriveLetter) {
    // a.txt's second name lies in C:\Ordner\Sub, inside the folder V: stands for; b.txt's second
    // name C:\b2.txt lies outside it.
    system.AddHardLink("C:\\Ordner\\Sub\\a2.txt", "C:\\Ordner\\a.txt");
    system.AddHardLink("C:\\b2.txt", "C:\\Ordner\\Sub\\b.txt");
    system.AddDriveAlias('V', "C:\\Ordner");
    ShredJob job = Job();
    // Only V: paths are given, so the job must see that C:\Ordner\Sub\a2.txt lies under V:\.
    job.HandOverAndPoll({"V:\\a.txt", "V:\\Sub\\b.txt"}, 2, {"V:\\"});
    EXPECT_EQ(job.LeftAlone(), StringList{"V:\\Sub\\b.txt"});
    // V:\a.txt has 8 characters and is handed over with 9.
    EXPECT_THAT(CallsStartingWith("AddDelItemW_"), ElementsAre("AddDelItemW_ 1 V:\\a.txt 9"));
}

TEST_F(ShredJobTest, AFileLeftAloneForItsOtherNamesIsAFailureWithItsReasonEvenWhenThisNameIsGone) {
    // The last argument lists files left alone, matched regardless of case; C:\weg.txt is gone yet
    // still a failure, since it was held back.
    const ShredOutcome outcome =
        TestFailures(system, {"C:\\Ordner\\a.txt", "C:\\weg.txt"}, {}, {}, false, {"c:\\ordner\\A.TXT", "C:\\weg.txt"});
    EXPECT_TRUE(outcome.deletedFiles.empty());
    // Reverse input order again, both with kOtherHardLinks as reason.
    EXPECT_THAT(outcome.failures,
                ElementsAre(Failure{"C:\\weg.txt", kOtherHardLinks}, Failure{"C:\\Ordner\\a.txt", kOtherHardLinks}));
}

TEST_F(ShredJobTest, LogFileThatCannotBeWrittenCompletelyIsAFailure) {
    StringList lines = {"Zeile"};
    // 0 means written; the file holds the line, its CR LF, the separator and a closing empty line.
    EXPECT_EQ(WriteLogFile(system, "C:\\log.txt", false, lines), 0);
    EXPECT_EQ(*system.FileContent("C:\\log.txt"),
              "Zeile\r\n<---------------------------------------------------->\r\n\r\n");
    // A missing drive gives -1.
    EXPECT_EQ(WriteLogFile(system, "Q:\\fehlt\\log.txt", false, lines), -1);
}

}  // namespace
}  // namespace zelvar
