// The free-space task through the main form and TForm5, on the fake machine with the scripted engine.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/support/StartupFixture.h"
#include "zelvar/freespace/RestoreWarning.h"
#include "zelvar/freespace/Wipespace.h"
#include "zelvar/shell/FreeSpaceTask.h"
#include "zelvar/settings/ShredderOptions.h"
#include "zelvar/shredding/Report.h"

namespace zelvar {
namespace {

using testing_support::Engine;
using testing_support::EnginePoll;
using testing_support::StartupFixture;

// Decimal gigabytes, so 10 * kGb is exactly 10,000,000,000 bytes of free space.
constexpr std::int64_t kGb = 1'000'000'000;
constexpr const char* kStatus = "Überschreibe freien Speicher";
constexpr const char* kTempFile = "D:\\ZelvarFreiraum.tmp\\zv000001.tmp";

// What the dialog and the application title show in one cycle. position stays -1 until Snapshot
// fills it.
struct Shown {
    std::string label1, memo2, label8, title;
    int position = -1;
};

// Stands in for the engine's "nichterfolgreich_" entry. It writes 1 through the out pointer when
// that pointer is not null and returns 0; the tests then expect the message that the space could
// not be fully overwritten.
int32_t ZV_ENGINE_CALL ReportsNotDone(ZvContext, uint8_t* out) {
    if (out) *out = 1;
    return 0;
}

// One run of the task on a machine with drive D: (10 GB free) and Shell32.dll.
struct FreeSpaceRun {
    // Drive D: is fixed and NTFS, with 20 GB in all and 10 GB free. Progress is measured against
    // those 10 GB. The clock starts at 1,000,000 ms, so a later SetTickCount can move time forward
    // by an exact amount.
    FreeSpaceRun() {
        f.system.AddDrive('D', os::DriveType::Fixed, "NTFS", 20 * kGb, 10 * kGb);
        f.system.RegisterLibrary("Shell32.dll", {});
        f.system.SetTickCount(1'000'000);
    }

    // Starts Zelvar on `drive`; `during[n]` runs in the n-th cycle's message processing (from 1).
    void Start(const std::string& drive) {
        // The actions for each cycle must be registered before TForm1 is built. Constructing the
        // form runs the whole task, and the tests check its results as soon as Start returns.
        f.system.SetCommandLine("\"C:\\Programme\\Orvanta\\Zelvar.exe\" /wipethedrive/" + drive);
        f.application = std::make_unique<ui::Application>(f.system);
        for (auto& [call, action] : during) f.application->AtProcessMessages(call, action);
        f.form = std::make_unique<TForm1>(*f.application, f.system);
    }
    void During(int call, std::function<void()> action) { during.emplace_back(call, std::move(action)); }
    // Fills the script with `count` identical polls: status, item, pass 1 of 3 and 60 seconds
    // left. Each cycle uses one poll.
    void Polls(int count) { Engine().script.assign(count, EnginePoll{kStatus, kTempFile, 0, 1, 3, 60}); }

    TForm1& Main() { return *static_cast<TForm1*>(f.application->MainForm()); }
    // Gives null when the task never opened its dialog, as in the tests where nothing is wiped.
    TForm5* ShownDialog() { return dynamic_cast<FreeSpaceTask&>(Main().Task()).Dialog(); }
    TForm5& Dialog() { return *ShownDialog(); }
    Shown Snapshot() {
        return {Dialog().Label1->Caption(), Dialog().Memo2->Text(), Dialog().Label8->Caption(), f.application->Title(),
                Dialog().ProgressBar1->Position()};
    }
    // rfind with position 0 only matches at the start, so "beginne_" matches "beginne_ 2".
    bool Called(const std::string& prefix) {
        return std::any_of(Engine().calls.begin(), Engine().calls.end(),
                           [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
    }
    std::vector<std::uint32_t> ExitFlags() {
        std::vector<std::uint32_t> flags;
        for (const os::ExitWindowsCall& call : f.system.ExitWindowsCalls()) flags.push_back(call.flags);
        return flags;
    }
    std::vector<os::MessageBoxCall> BoxesWith(const std::string& text) {
        std::vector<os::MessageBoxCall> found;
        for (const os::MessageBoxCall& box : f.system.MessageBoxes()) {
            if (box.text.find(text) != std::string::npos) found.push_back(box);
        }
        return found;
    }

    StartupFixture f;
    // Pairs of a cycle number, counted from 1, and the action to run in that cycle.
    std::vector<std::pair<int, std::function<void()>>> during;
};

class FreeSpaceTaskTest : public testing::Test, public FreeSpaceRun {};

// Only an exact stored "0" hides the warning; "00" and the empty string still show it. No keeps
// the wipe going and stores "0", Yes changes nothing, and Cancel ends without wiping. In every
// case the application ends.
TEST_F(FreeSpaceTaskTest, RestoreWarningAnswersAndTheSetting) {
    struct Case {
        std::optional<std::string> stored;
        int answer;
        bool shown;
        std::string storedAfter;
        bool wipes;
    };
    const Case cases[] = {
        {std::nullopt, os::kIdYes, true, "", true}, {"1", os::kIdNo, true, "0", true},
        {"", os::kIdCancel, true, "", false},       {"0", os::kIdCancel, false, "0", true},
        {"00", os::kIdYes, true, "00", true},
    };
    for (const Case& c : cases) {
        FreeSpaceRun run;
        StartupFixture& fixture = run.f;
        if (c.stored)
            fixture.system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, kShowRestoreWarning, *c.stored);
        fixture.system.QueueAnswer(c.answer);
        run.Start("D:\\");
        ASSERT_TRUE(fixture.form);
        std::vector<os::MessageBoxCall> warnings;
        for (const os::MessageBoxCall& box : fixture.system.MessageBoxes()) {
            if (box.text.rfind("ACHTUNG: Dies wird auf dem Systemlaufwerk", 0) == 0) warnings.push_back(box);
        }
        ASSERT_EQ(warnings.size(), c.shown ? 1u : 0u) << c.answer;
        if (c.shown) {
            EXPECT_EQ(warnings[0].text,
                      "ACHTUNG: Dies wird auf dem Systemlaufwerk die Systemwiederherstellungspunkte löschen!.\nSoll "
                      "dieser Hinweis wieder angezeigt werden?\n\nUm den Vorgang abzubrechen, klicken Sie "
                      "'Abbrechen',\num den Hinweis nicht mehr anzuzeigen, klicken sie auf 'Nein'\nund um den "
                      "Vorgang fortzusetzen, klicken Sie auf 'Ja'");
            EXPECT_EQ(warnings[0].caption, "Orvanta");
            EXPECT_EQ(warnings[0].style, 0x43043u);
            EXPECT_EQ(warnings[0].owner, 0u);
        }
        EXPECT_EQ(ReadOption(fixture.system, kShowRestoreWarning), c.storedAfter) << c.answer;
        EXPECT_EQ(run.ShownDialog() != nullptr, c.wipes);
        const auto& calls = testing_support::Engine().calls;
        // Exactly one start call to the engine when the wipe goes ahead, and none after Cancel.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "beginne_ 2"), c.wipes ? 1 : 0) << c.answer;
        EXPECT_TRUE(fixture.application->Terminated());
    }
}

// All three stored settings are in place before Start. The four engine calls must come in this
// order and directly one after another, starting from the first build call.
TEST_F(FreeSpaceTaskTest, FreeSpaceMethodAndWipeFlagsGoToTheEngine) {
    f.system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "FileShredMethod", "4");
    f.system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "WipeShredMethod", "1");
    f.system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "PassesPseudoWipe", "12");
    Start("D:\\");
    const std::vector<std::string> expected = {"build_Ex 4 12 224", "setdataaction_ 2 0", "AddDelItem_ 2 D:\\ 4",
                                               "beginne_ 2"};
    auto first = std::find(Engine().calls.begin(), Engine().calls.end(), expected[0]);
    ASSERT_NE(first, Engine().calls.end());
    EXPECT_EQ(std::vector<std::string>(first, first + 4), expected);
    EXPECT_TRUE(Main().State().FreeSpaceMethod);
    EXPECT_EQ(Dialog().Label4->Caption(), "Löschmethode: Benutzerdefiniertes Löschen, 12 Durchgänge");
}

TEST_F(FreeSpaceTaskTest, DialogAsDesignedAndTheMainFormNeverShown) {
    Polls(2);
    bool mainVisible = true, dialogVisible = false;
    // Visibility is read during the first cycle, because the dialog is hidden again once the run
    // is over.
    During(1, [&] {
        mainVisible = Main().Visible();
        dialogVisible = Dialog().Visible();
    });
    Start("D:\\");
    EXPECT_FALSE(mainVisible);
    EXPECT_TRUE(dialogVisible);
    EXPECT_FALSE(f.application->ShowMainForm());
    TForm5& dialog = Dialog();
    EXPECT_EQ(dialog.Caption(), "Freien Speicher auf Laufwerk D:\\ überschreiben");
    EXPECT_EQ(dialog.ComboBox2->Items(),
              (std::vector<std::string>{"Programm beenden", "PC neu starten", "PC ausschalten", "Abmelden"}));
    EXPECT_EQ(dialog.ComboBox2->ItemIndex(), 0);
    EXPECT_EQ(dialog.ClientWidth(), 438);
    EXPECT_EQ(dialog.ClientHeight(), 234);
    EXPECT_EQ(dialog.DefaultButton(), dialog.Button1.get());
    EXPECT_EQ(dialog.CancelButton(), dialog.Button1.get());
    EXPECT_EQ(dialog.Button1->Caption(), "&Abbrechen");
    EXPECT_EQ(dialog.Label3->Caption(), "Aktion nach Beenden der Reinigung");
    ASSERT_TRUE(dialog.Animate1);
    EXPECT_EQ(dialog.Animate1->ClipId(), 165);
    EXPECT_TRUE(dialog.Animate1->Active());
    EXPECT_EQ(dialog.Animate1->Bounds(), (ui::Rect{60, 5, 300, 60}));
    EXPECT_TRUE(f.application->Terminated());
    EXPECT_TRUE(ExitFlags().empty());
}

TEST_F(FreeSpaceTaskTest, EveryCycleShowsStatusItemProgressTitleAndTimes) {
    // Remaining times of 90000, 86400 and 3600 seconds are expected as "001:01:00:00" (one day and
    // one hour), "24:00:00" and "01:00:00"; the day field appears only above 24 hours.
    Engine().script = {EnginePoll{kStatus, kTempFile, 0, 1, 3, 90000}, EnginePoll{kStatus, kTempFile, 0, 2, 3, 86400},
                       EnginePoll{kStatus, kTempFile, 0, 3, 3, 3600}};
    std::vector<Shown> shown;
    During(1, [&] {
        shown.push_back(Snapshot());
        // Changes made here show in the next cycle. Free space falling from 10 GB to 9 GB is 1 of
        // 10 GB, so 10 %; 3,600,000 ms later the elapsed time reads 01:00:00.
        f.system.SetDriveFreeBytes('D', 9 * kGb);
        f.system.SetTickCount(1'000'000 + 3'600'000);
    });
    During(2, [&] {
        shown.push_back(Snapshot());
        // Free space rising above its starting 10 GB is shown as 0 %, not as a negative value.
        f.system.SetDriveFreeBytes('D', 11 * kGb);
    });
    During(3, [&] { shown.push_back(Snapshot()); });
    Start("D:\\");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].label1, "Aktion: Überschreibe freien Speicher");
    EXPECT_EQ(shown[0].memo2.rfind("Objekt: ", 0), 0u);
    EXPECT_NE(shown[0].memo2.find("zv000001.tmp"), std::string::npos);
    EXPECT_EQ(shown[0].position, 0);
    EXPECT_EQ(shown[0].title, "Zelvar- D:\\ 0 %");
    EXPECT_EQ(shown[0].label8, "Durchgang 1 von 3, Dauer: 00:00:00, Restdauer: 001:01:00:00");
    EXPECT_EQ(shown[1].position, 10);
    EXPECT_EQ(shown[1].title, "Zelvar- D:\\ 10 %");
    EXPECT_EQ(shown[1].label8, "Durchgang 2 von 3, Dauer: 01:00:00, Restdauer: 24:00:00");
    EXPECT_EQ(shown[2].position, 0);
    EXPECT_EQ(shown[2].title, "Zelvar- D:\\ 0 %");
    EXPECT_EQ(shown[2].label8, "Durchgang 3 von 3, Dauer: 01:00:00, Restdauer: 01:00:00");
}

TEST_F(FreeSpaceTaskTest, ProgressFollowsTheDriveLetterInUpperCase) {
    // The title keeps the drive text as typed, but "d:\\" still measures drive D: and shows 10 %.
    // A letter the machine lacks, X:, shows 100 %.
    const std::pair<std::string, std::string> cases[] = {{"d:\\", "Zelvar- d:\\ 10 %"}, {"X:\\", "Zelvar- X:\\ 100 %"}};
    for (const auto& [drive, title] : cases) {
        FreeSpaceRun test;
        test.Polls(2);
        test.During(1, [&] { test.f.system.SetDriveFreeBytes('D', 9 * kGb); });
        test.Start(drive);
        EXPECT_EQ(test.f.application->Title(), title) << drive;
    }
}

TEST_F(FreeSpaceTaskTest, CancelByButtonEnterOrEscapeStopsWithoutAfterWorkAction) {
    // Button1 is both the default and the cancel button, so Enter and Escape must cancel just as a
    // click does.
    const std::function<void(TForm5&)> cancels[] = {[](TForm5& d) { d.Button1->Click(); },
                                                    [](TForm5& d) { d.DialogKey(ui::kKeyEnter); },
                                                    [](TForm5& d) { d.DialogKey(ui::kKeyEscape); }};
    for (const auto& cancel : cancels) {
        FreeSpaceRun test;
        test.Polls(6);
        // A shutdown is chosen before the cancel, to show that cancelling skips the action after
        // the work.
        test.During(1, [&] { test.Dialog().ComboBox2->Select(2); });  // "PC ausschalten"
        test.During(2, [&] { cancel(test.Dialog()); });
        test.Start("D:\\");
        EXPECT_TRUE(test.Called("ende_ 2"));
        EXPECT_EQ(Engine().nextPoll, 1u);  // stopped inside the second cycle, before its istaktiv_
        EXPECT_TRUE(test.ExitFlags().empty());
        EXPECT_FALSE(test.f.system.ShutdownPrivilegeEnabled());
        EXPECT_TRUE(test.Main().State().CancelRequested);
        EXPECT_FALSE(test.Dialog().Visible());
        EXPECT_TRUE(test.f.application->Terminated());
        EXPECT_TRUE(test.BoxesWith("konnte nicht").empty());
    }
}

TEST_F(FreeSpaceTaskTest, ClosingTheDialogLetsTheJobFinishAndRunsTheActionReadAtTheEnd) {
    Polls(5);
    // Picks the restart first. Closing the dialog in cycle 2 only hides it: all five polls still
    // run and the engine is never stopped.
    During(1, [&] { Dialog().ComboBox2->Select(1); });
    During(2, [&] { Dialog().Close(); });
    During(4, [&] { Dialog().ComboBox2->Select(3); });  // changed while the job runs unseen: "Abmelden"
    Start("D:\\");
    EXPECT_FALSE(Called("ende_"));
    EXPECT_EQ(Engine().nextPoll, 5u);
    EXPECT_FALSE(Dialog().Visible());
    EXPECT_FALSE(Main().State().CancelRequested);
    EXPECT_EQ(Main().State().Options.ActionAfterWork, 3);
    // The action is read when the job ends, so the logoff chosen in cycle 4 wins over the restart
    // chosen earlier and gives one exit call.
    EXPECT_EQ(ExitFlags(), (std::vector<std::uint32_t>{0x14}));
    EXPECT_TRUE(f.application->Terminated());
}

TEST_F(FreeSpaceTaskTest, EngineFailuresAreShownInTheDialog) {
    {
        FreeSpaceRun test;
        // A nonzero result from the start call gives one failure box, and Label1 shows the same
        // text. No poll is used, since the job never ran.
        Engine().results["beginne_"] = 3;
        test.Polls(2);
        test.Start("D:\\");
        const auto boxes = test.BoxesWith("konnte nicht überschrieben werden");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Orvanta");
        EXPECT_EQ(test.Dialog().Label1->Caption(), "Aktion: " + boxes[0].text);
        EXPECT_EQ(Engine().nextPoll, 0u);
        EXPECT_TRUE(test.f.application->Terminated());
    }
    {
        FreeSpaceRun test;
        auto table = testing_support::EngineEntryPoints();
        table["nichterfolgreich_"] = os::FakeOs::Fn(&ReportsNotDone);
        test.f.system.RegisterLibrary(testing_support::kEnginePath, table, true);
        test.Polls(2);
        test.Start("D:\\");
        EXPECT_EQ(test.BoxesWith("Der freie Speicher auf Laufwerk D:\\ konnte nicht vollständig überschrieben werden.")
                      .size(),
                  1u);
        EXPECT_TRUE(test.f.application->Terminated());
    }
    {
        FreeSpaceRun test;
        // This result still lets the wipe begin; the test expects one box that contains
        // "ZELVAR_OK".
        Engine().results["setdataaction_"] = 2;
        test.Start("D:\\");
        EXPECT_EQ(test.BoxesWith("ZELVAR_OK").size(), 1u);
        EXPECT_TRUE(test.Called("beginne_ 2"));
    }
}

// A wipe of a flash drive ends with the note on what overwriting cannot reach, once: in its own message
// after a finished wipe that just ends the program (an action that ends the session is not held up by
// it), in the failure's message otherwise. Other drives get no note.
TEST_F(FreeSpaceTaskTest, AFlashDriveEndsWithItsNoteOnce) {
    const std::string note = FlashDriveNote({"D:"});
    const auto notes = [&](FreeSpaceRun& test) {
        std::size_t count = 0;
        for (const os::MessageBoxCall& box : test.f.system.MessageBoxes()) {
            if (box.text.find("Secure Erase") != std::string::npos) ++count;
        }
        return count;
    };
    const struct {
        std::optional<os::DriveMedia> media;
        int action;
        bool notDone;
        std::size_t notes;
    } cases[] = {
        {os::DriveMedia{true}, 0, false, 1},  {os::DriveMedia{true}, 2, false, 0}, {os::DriveMedia{true}, 0, true, 1},
        {os::DriveMedia{false}, 0, false, 0}, {std::nullopt, 0, false, 0},         {os::DriveMedia{false}, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.media ? c.media->flash : -1) + " " + std::to_string(c.action) + " " +
                     std::to_string(c.notDone));
        FreeSpaceRun test;
        test.f.system.SetDriveMedia('D', c.media);
        if (c.notDone) {
            auto table = testing_support::EngineEntryPoints();
            table["nichterfolgreich_"] = os::FakeOs::Fn(&ReportsNotDone);
            test.f.system.RegisterLibrary(testing_support::kEnginePath, table, true);
        }
        test.Polls(2);
        test.During(1, [&] { test.Dialog().ComboBox2->Select(c.action); });
        test.Start("D:\\");
        EXPECT_EQ(notes(test), c.notes);
        // The last box is the failure message, with the note after a blank line when one is due,
        // or else the note on its own.
        const os::MessageBoxCall& last = test.f.system.MessageBoxes().back();
        if (c.notDone) {
            EXPECT_EQ(last.text, "Der freie Speicher auf Laufwerk D:\\ konnte nicht vollständig überschrieben werden." +
                                     (c.notes ? "\n\n" + note : std::string()));
            EXPECT_EQ(test.Dialog().Label1->Caption(),
                      "Aktion: Der freie Speicher auf Laufwerk D:\\ konnte nicht vollständig überschrieben werden.");
        } else if (c.notes) {
            EXPECT_EQ(last.text, note);
            EXPECT_EQ(last.caption, "Orvanta");
        }
        // Only action 2, the shutdown, calls ExitWindows. That is the case where the flash drive
        // gets no note of its own.
        EXPECT_EQ(test.ExitFlags().size(), c.action == 2 ? 1u : 0u);
        EXPECT_TRUE(test.f.application->Terminated());
    }
}

TEST_F(FreeSpaceTaskTest, EmptyDriveTextEndsWithAClearMessage) {
    // An empty drive text ends with one box and the application closes. The engine is never
    // started and no dialog is made.
    Start("");
    ASSERT_EQ(f.system.MessageBoxes().size(), 1u);
    EXPECT_EQ(f.system.MessageBoxes()[0].text, "Kein Laufwerk angegeben: der freie Speicher wird nicht überschrieben.");
    EXPECT_FALSE(Called("beginne_"));
    EXPECT_EQ(ShownDialog(), nullptr);
    EXPECT_TRUE(f.application->Terminated());
}

TEST_F(FreeSpaceTaskTest, WithoutShell32TheJobRunsWithoutAnimation) {
    // A fresh fixture is used here because FreeSpaceRun registers Shell32.dll.
    StartupFixture fixture;
    fixture.system.AddDrive('D');
    fixture.Start("/wipethedrive/D:\\");
    const auto& boxes = fixture.system.MessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);  // the restore-point warning, then the animation's notice
    EXPECT_EQ(boxes[1].text, "Unable to load library.");
    EXPECT_EQ(boxes[1].caption, "ANI");
    EXPECT_EQ(boxes[1].kind, os::MessageBoxKind::MessageBox);
    // The missing library only costs the animation: the start call is still the last engine call.
    EXPECT_EQ(testing_support::Engine().calls.back(), "beginne_ 2");
    EXPECT_TRUE(fixture.application->Terminated());
}

}  // namespace
}  // namespace zelvar
