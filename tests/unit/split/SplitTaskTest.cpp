// The split task on the main form: the wizard's choices reach the run, completed sources are shredded,
// the user sees the outcome, and the size list and folder button behave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/split/SplitTestSupport.h"
#include "tests/unit/support/StartupFixture.h"
#include "tests/unit/support/U8.h"
#include "platform/text/Encoding.h"
#include "zelvar/shredding/Report.h"
#include "zelvar/split/SplitDescription.h"
#include "zelvar/split/SplitRun.h"

namespace zelvar {
namespace {

using testing::HasSubstr;
using testing_support::StartupFixture;

class SplitTaskTest : public testing::Test, public StartupFixture {
protected:
    // Puts the given paths on the clipboard before starting with the split switch, so the task
    // opens with them as its selection; the assert stops the test at once when no form came up.
    void StartWith(const std::string& clipboard) {
        system.SetClipboard(clipboard);
        Start("/split/");
        ASSERT_TRUE(form);
    }
    // Each click on Button1 moves the wizard one page on; the tests use Next(1) to reach the size
    // page and two more clicks to run the task to its end.
    void Next(int times) {
        for (int i = 0; i < times; ++i) Click("Button1");
    }
    // Keeps only the fake engine's records of wide-path items, in call order, so a test sees
    // exactly which paths were handed over for shredding.
    std::vector<std::string> AddDelItems() const {
        std::vector<std::string> items;
        for (const std::string& call : testing_support::Engine().calls) {
            if (call.rfind("AddDelItemW_", 0) == 0) items.push_back(call);
        }
        return items;
    }
    // The outcome is the last message box; back() on an empty list is undefined, so callers rely
    // on at least one box having appeared.
    const os::MessageBoxCall& LastBox() const { return system.MessageBoxes().back(); }
    // Notes for every message box whether the program had already been asked to end: on Windows a
    // pending quit closes a box the moment it opens.
    void WatchBoxes() {
        // Answering every box with OK keeps the run from waiting on a user.
        system.SetMessageBoxHandler([this](const os::MessageBoxCall&) {
            endedBeforeBox.push_back(application->Terminated());
            return os::kIdOk;
        });
    }
    // One entry per box shown after WatchBoxes: true when the application was already terminated
    // as the box opened.
    std::vector<bool> endedBeforeBox;
};

TEST_F(SplitTaskTest, SplitsWithTheCustomSizeShredsTheSourceAndShowsTheOutcome) {
    system.AddFile("C:\\Daten\\film.avi", split_test::Pattern(3000));
    StartWith("C:\\Daten\\film.avi");
    WatchBoxes();
    Click("CheckBox4");
    Next(1);
    // Entries from index 6 on take a size typed into Edit10, as the size-list test shows; "1,5"
    // with its decimal comma then means 1536 bytes.
    Widget<ui::ComboBoxEx>("ComboBoxEx2").Select(7);
    EXPECT_TRUE(Widget("Edit10").Visible());
    EXPECT_TRUE(Widget("Label105").Visible());
    Widget("Edit10").SetText("1,5");
    Next(2);
    // 3000 bytes in pieces of 1536 give film.001 with bytes 0 to 1535 and a second piece of 1464,
    // hence a description counting 2 pieces.
    EXPECT_EQ(system.FileContent("C:\\Daten\\film.001"), split_test::Pattern(3000).substr(0, 1536));
    EXPECT_EQ(system.FileContent("C:\\Daten\\film.split"), split::FormatDescription("film.avi", 3000, 2));
    // The source alone goes to the engine, once; the fake's Finish then deletes it.
    EXPECT_THAT(AddDelItems(), testing::ElementsAre(HasSubstr("C:\\Daten\\film.avi")));
    EXPECT_EQ(LastBox().caption, "Orvanta");
    EXPECT_EQ(LastBox().style, 0x43040u);
    EXPECT_EQ(LastBox().text, "C:\\Daten\\film.avi aufgespalten in 2 Dateien\n\nOriginaldateien vernichtet: 1");
    EXPECT_EQ(Widget<ui::ProgressBar>("ProgressBar7").Position(), 1);
    EXPECT_EQ(system.ShellChangeNotifyCalls().size(), 1u);
    // The outcome is shown before the after-work action ("end the program" when nothing failed).
    EXPECT_THAT(endedBeforeBox, testing::ElementsAre(false));
    // With nothing failed, the configured after-work action ends the program, and it does so after
    // the box.
    EXPECT_TRUE(application->Terminated());
}

// The outcome names every file as it is, whatever its script, and the program's words around the names
// (umlauts and all) read right: the box gets the text in UTF-8. A name the description cannot spell is
// refused by name, and its source is kept.
TEST(SplitTaskNamesTest, TheOutcomeNamesEveryFileExactly) {
    using testing_support::U8;
    // The non-ASCII characters sit either in the folder or in the file name; only the file name is
    // written into the description, so only the last case is refused.
    const struct {
        std::string folder;
        std::string file;
        std::string outcome;  // after the path
    } cases[] = {
        {U8(u8"C:\\Отчёт 😀"), "film.avi", " aufgespalten in 2 Dateien\n\nOriginaldateien vernichtet: 1"},
        {U8(u8"C:\\Αρχείο"), "film.avi", " aufgespalten in 2 Dateien\n\nOriginaldateien vernichtet: 1"},
        {U8(u8"C:\\文件"), "film.avi", " aufgespalten in 2 Dateien\n\nOriginaldateien vernichtet: 1"},
        {"C:\\Daten", U8(u8"Отчёт 😀.avi"),
         U8(u8": Der Dateiname enthält Zeichen, die in der Split-Datei nicht geschrieben werden können.\n\n"
            u8"Originaldateien nicht vernichtet: keine Datei wurde vollständig bearbeitet")},
    };
    for (const auto& c : cases) {
        const std::string path = c.folder + "\\" + c.file;
        SCOPED_TRACE(path);
        // A fresh fixture per case, so the files and message boxes of one case cannot leak into
        // the next.
        StartupFixture run;
        run.system.AddFile(path, split_test::Pattern(3000));
        run.system.SetClipboard(path);
        run.Start("/split/");
        run.Click("CheckBox4");
        run.Click("Button1");
        run.Click("RadioButton13");  // two pieces
        run.Click("Button1");
        run.Click("Button1");
        ASSERT_EQ(run.system.MessageBoxes().size(), 1u);
        const os::MessageBoxCall& box = run.system.MessageBoxes()[0];
        // The box must take the UTF-8 entry so names in any script arrive unchanged.
        EXPECT_EQ(box.kind, os::MessageBoxKind::MessageBoxExUtf8);
        // Only a refusal's outcome starts with a colon; that choice sets both the expected prefix
        // and whether the source must still exist.
        const bool refused = c.outcome.front() == ':';
        EXPECT_EQ(box.textUtf8, (refused ? U8(u8"Fehler beim Aufspalten der Datei ") : "") + path + c.outcome);
        // A refused file is kept, while a split one is shredded by the fake engine and gone.
        EXPECT_EQ(run.system.FileExists(path), refused);
    }
}

// Sources shredded on a flash drive: the outcome ends with the note, once; elsewhere it has none.
TEST(SplitTaskNamesTest, SourcesOnAFlashDriveGetTheNoteOnce) {
    // Three drive answers: a flash drive, a drive known not to be one, and no media information at
    // all; only the first adds the note.
    for (const std::optional<os::DriveMedia> media :
         {std::optional<os::DriveMedia>{os::DriveMedia{true}}, std::optional<os::DriveMedia>{os::DriveMedia{false}},
          std::optional<os::DriveMedia>{}}) {
        const bool flash = media && media->flash;
        SCOPED_TRACE(flash);
        StartupFixture run;
        run.system.SetDriveMedia('C', media);
        run.system.AddFile("C:\\Daten\\a.avi", split_test::Pattern(3000));
        run.system.AddFile("C:\\Daten\\b.avi", split_test::Pattern(3000, 1));
        // Two sources on the same drive C: still give a single note.
        run.system.SetClipboard("C:\\Daten\\a.avi\r\nC:\\Daten\\b.avi");
        run.Start("/split/");
        run.Click("CheckBox4");
        run.Click("Button1");
        run.Click("RadioButton13");
        run.Click("Button1");
        run.Click("Button1");
        ASSERT_EQ(run.system.MessageBoxes().size(), 1u);
        const std::string& text = run.system.MessageBoxes()[0].textUtf8;
        // The note is built in Windows-1252 and converted, because the box text is compared as
        // UTF-8.
        const std::string note = text::Windows1252ToUtf8(FlashDriveNote({"C:"}));
        EXPECT_EQ(text,
                  "C:\\Daten\\a.avi aufgespalten in 2 Dateien\nC:\\Daten\\b.avi aufgespalten in 2 Dateien\n\n"
                  "Originaldateien vernichtet: 2" +
                      (flash ? "\n\n" + note : std::string()));
    }
}

// Every action after the shredding of the sources follows the outcome: a log-off after it, not before.
TEST_F(SplitTaskTest, TheAfterWorkActionFollowsTheOutcome) {
    // Actions are registry strings; for these single digits the string comparison with "2" makes
    // actions 2, 3 and 4 expect one ExitWindows call, and 0 and 1 none.
    for (const char* action : {"0", "1", "2", "3", "4"}) {
        SCOPED_TRACE(action);
        StartupFixture run;
        run.system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "ActionAfterWork", action);
        run.system.AddFile("C:\\Daten\\film.avi", split_test::Pattern(3000));
        run.system.SetClipboard("C:\\Daten\\film.avi");
        run.Start("/split/");
        std::vector<std::string> order;
        // Records, at the moment the box opens, whether the program had ended and how many
        // ExitWindows calls were made; "box", "exits:0" means both happen after the outcome.
        run.system.SetMessageBoxHandler([&](const os::MessageBoxCall&) {
            order.push_back(run.application->Terminated() ? "box after the end" : "box");
            order.push_back("exits:" + std::to_string(run.system.ExitWindowsCalls().size()));
            return os::kIdOk;
        });
        run.Click("CheckBox4");
        run.Click("Button1");
        run.Click("RadioButton13");
        run.Click("Button1");
        run.Click("Button1");
        EXPECT_THAT(order, testing::ElementsAre("box", "exits:0"));
        EXPECT_EQ(run.system.ExitWindowsCalls().size(), std::string(action) >= "2" ? 1u : 0u);
        // Every action, those that end the Windows session included, also terminates the
        // application.
        EXPECT_TRUE(run.application->Terminated());
    }
}

TEST_F(SplitTaskTest, AFailedJoinDestroysNothingAndIsNamed) {
    // One piece of 3 bytes against a description of 4 makes this join fail, while ok.001 matches
    // its description of 2 bytes.
    system.AddFile("C:\\Teile\\film.001", "abc");
    system.AddFile("C:\\Teile\\film.split", split::FormatDescription("film.avi", 4, 1));
    system.AddFile("C:\\Teile\\ok.001", "xy");
    system.AddFile("C:\\Teile\\ok.split", split::FormatDescription("ok.txt", 2, 1));
    // An existing target, which the failed join must leave as it is.
    system.AddFile("C:\\Teile\\film.avi", "alt");
    StartWith("C:\\Teile\\film.split\r\nC:\\Teile\\ok.split");
    Click("RadioButton2");
    Click("CheckBox4");
    Next(2);
    EXPECT_EQ(system.FileContent("C:\\Teile\\film.avi"), "alt");
    EXPECT_EQ(system.FileContent("C:\\Teile\\ok.txt"), "xy");
    // Only the good join's pieces and description are shredded.
    EXPECT_THAT(AddDelItems(), testing::ElementsAre(HasSubstr("C:\\Teile\\ok.001"), HasSubstr("C:\\Teile\\ok.split")));
    EXPECT_EQ(LastBox().style, 0x43030u);
    EXPECT_THAT(LastBox().text, HasSubstr("Fehler beim Zusammensetzen der Datei film.avi"));
    EXPECT_THAT(LastBox().text, HasSubstr("ok.txt zusammengesetzt"));
}

// Description files alone (a double-click on one) open on the join; any other file keeps the split.
class SplitTaskActionTest : public SplitTaskTest, public testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(SplitTaskActionTest, DescriptionFilesAloneOpenOnTheJoin) {
    system.AddFile("C:\\Teile\\film.split", split::FormatDescription("film.avi", 4, 1));
    system.AddFile("C:\\Teile\\ok.SPLIT", split::FormatDescription("ok.txt", 2, 1));
    system.AddFile("C:\\Teile\\film.avi", "alt");
    // The parameter pairs the clipboard text with whether the join radio button should be checked.
    const auto& [clipboard, join] = GetParam();
    StartWith(clipboard);
    EXPECT_EQ(Widget<ui::RadioButton>("RadioButton2").Checked(), join);
    EXPECT_EQ(Widget<ui::RadioButton>("RadioButton1").Checked(), !join);
}

// Two description files, one with an upper-case extension, open on the join; a mix with another
// file, or that file alone, keeps the split.
INSTANTIATE_TEST_SUITE_P(Selections, SplitTaskActionTest,
                         testing::Values(std::make_pair("C:\\Teile\\film.split\r\nC:\\Teile\\ok.SPLIT", true),
                                         std::make_pair("C:\\Teile\\film.split\r\nC:\\Teile\\film.avi", false),
                                         std::make_pair("C:\\Teile\\film.avi", false)));

// Pieces that do not add up to the size the description gives: the join fails on its size check, and
// neither its pieces nor its description are shredded.
TEST_F(SplitTaskTest, AJoinThatFailsItsSizeCheckShredsNothing) {
    // 3 bytes against 4: the size check fails, so nothing at all is handed to the engine.
    system.AddFile("C:\\Teile\\akte.001", "abc");
    system.AddFile("C:\\Teile\\akte.split", split::FormatDescription("akte.dat", 4, 1));
    StartWith("C:\\Teile\\akte.split");
    Click("RadioButton2");
    Click("CheckBox4");
    Next(2);
    EXPECT_TRUE(AddDelItems().empty());
    EXPECT_EQ(system.FileContent("C:\\Teile\\akte.001"), "abc");
    EXPECT_TRUE(system.FileExists("C:\\Teile\\akte.split"));
    EXPECT_THAT(LastBox().text, HasSubstr("Fehler beim Zusammensetzen der Datei akte.dat"));
    EXPECT_THAT(LastBox().text,
                HasSubstr("\n\nOriginaldateien nicht vernichtet: keine Datei wurde vollständig bearbeitet"));
}

// A cancel leaves every source alone, also one whose split was already complete.
TEST_F(SplitTaskTest, ACancelledRunShredsNoSourceEvenACompletedOne) {
    system.AddFile("C:\\Daten\\a.bin", split_test::Pattern(3000, 1));
    system.AddFile("C:\\Daten\\b.bin", split_test::Pattern(3000, 2));
    StartWith("C:\\Daten\\a.bin\r\nC:\\Daten\\b.bin");
    WatchBoxes();
    Click("CheckBox4");
    Next(1);
    Click("RadioButton13");  // two pieces each
    // The cancel button, pressed as soon as the second file is in work.
    bool pressed = false;
    // Hooks every ProcessMessages call from the next one up to 99; the first that finds b.bin in
    // Memo6 presses Button2, so the cancel lands while a.bin is already fully split.
    for (int call = application->ProcessMessagesCalls() + 1; call < 100; ++call) {
        application->AtProcessMessages(call, [&] {
            if (pressed || Text("Memo6").find("b.bin") == std::string::npos) return;
            pressed = true;
            Click("Button2");
        });
    }
    Next(2);
    ASSERT_TRUE(pressed);
    // a.bin's split was complete, description and all, yet a.bin is neither handed to the engine
    // nor deleted.
    EXPECT_EQ(system.FileContent("C:\\Daten\\a.split"), split::FormatDescription("a.bin", 3000, 2));
    EXPECT_TRUE(AddDelItems().empty());
    EXPECT_TRUE(system.FileContent("C:\\Daten\\a.bin") == split_test::Pattern(3000, 1)) << "a.bin is gone";
    EXPECT_TRUE(system.FileContent("C:\\Daten\\b.bin") == split_test::Pattern(3000, 2)) << "b.bin is gone";
    EXPECT_THAT(LastBox().text, HasSubstr("Abbruch durch Benutzerwunsch"));
    EXPECT_THAT(LastBox().text, HasSubstr("\n\nOriginaldateien nicht vernichtet: Abbruch durch Benutzerwunsch"));
    EXPECT_EQ(LastBox().style, 0x43030u);
    EXPECT_THAT(endedBeforeBox, testing::ElementsAre(false));
    EXPECT_TRUE(application->Terminated());
}

// A cancel during the second join keeps the first join's pieces too, complete as that join was.
TEST_F(SplitTaskTest, ACancelledJoinShredsNoPieceEvenOfACompletedJoin) {
    system.AddFile("C:\\Teile\\a.001", "aa");
    system.AddFile("C:\\Teile\\a.split", split::FormatDescription("a.txt", 2, 1));
    system.AddFile("C:\\Teile\\b.001", "bb");
    system.AddFile("C:\\Teile\\b.split", split::FormatDescription("b.txt", 2, 1));
    StartWith("C:\\Teile\\a.split\r\nC:\\Teile\\b.split");
    WatchBoxes();
    Click("RadioButton2");
    Click("CheckBox4");
    bool pressed = false;
    // The same hook as in the split cancel, here waiting for b.split in Memo6.
    for (int call = application->ProcessMessagesCalls() + 1; call < 100; ++call) {
        application->AtProcessMessages(call, [&] {
            if (pressed || Text("Memo6").find("b.split") == std::string::npos) return;
            pressed = true;
            Click("Button2");
        });
    }
    Next(2);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(system.FileContent("C:\\Teile\\a.txt"), "aa");
    EXPECT_TRUE(AddDelItems().empty());
    // Neither the completed join's piece and description nor the cancelled join's piece is
    // deleted.
    for (const char* piece : {"C:\\Teile\\a.001", "C:\\Teile\\a.split", "C:\\Teile\\b.001"}) {
        EXPECT_TRUE(system.FileExists(piece)) << piece;
    }
    EXPECT_THAT(LastBox().text, HasSubstr("a.txt zusammengesetzt"));
    EXPECT_THAT(LastBox().text, HasSubstr("Originaldateien nicht vernichtet: Abbruch durch Benutzerwunsch"));
    EXPECT_THAT(endedBeforeBox, testing::ElementsAre(false));
}

// A file the run left alone (too small for the piece size) is never shredded with the others.
TEST_F(SplitTaskTest, ASkippedSourceIsNotShredded) {
    system.AddFile("C:\\Daten\\gross.bin", split_test::Pattern(3000, 1));
    // 1000 bytes is less than one 1536-byte piece, so this file is left unsplit.
    system.AddFile("C:\\Daten\\klein.bin", split_test::Pattern(1000, 2));
    StartWith("C:\\Daten\\gross.bin\r\nC:\\Daten\\klein.bin");
    Click("CheckBox4");
    Next(1);
    Widget<ui::ComboBoxEx>("ComboBoxEx2").Select(7);
    Widget("Edit10").SetText("1,5");  // 1536 bytes: more than klein.bin holds
    Next(2);
    // Only gross.bin, split into 1536 and 1464 bytes, reaches the engine.
    EXPECT_THAT(AddDelItems(), testing::ElementsAre(HasSubstr("C:\\Daten\\gross.bin")));
    EXPECT_TRUE(system.FileContent("C:\\Daten\\klein.bin") == split_test::Pattern(1000, 2));
    EXPECT_THAT(LastBox().text, HasSubstr("Nicht aufgespalten: C:\\Daten\\klein.bin"));
    EXPECT_THAT(LastBox().text, HasSubstr("\n\nOriginaldateien vernichtet: 1"));
}

TEST_F(SplitTaskTest, SourcesTheEngineLeavesAreNamedInTheOutcome) {
    system.AddFile("C:\\Daten\\film.avi", split_test::Pattern(3000));
    // The fake matches survivors against the item's UpperAnsi form, so this upper-case path
    // matches the item the task hands over, and Finish skips its deletion.
    testing_support::Engine().survivors.insert("C:\\DATEN\\FILM.AVI");
    StartWith("C:\\Daten\\film.avi");
    Click("CheckBox4");
    Next(1);
    Click("RadioButton13");
    Next(2);
    EXPECT_THAT(AddDelItems(), testing::ElementsAre(HasSubstr("C:\\Daten\\film.avi")));
    EXPECT_TRUE(system.FileExists("C:\\Daten\\film.avi"));
    // The engine got the file but it still exists, so the outcome counts it as not shredded and
    // names it with its reason.
    EXPECT_EQ(LastBox().text,
              "C:\\Daten\\film.avi aufgespalten in 2 Dateien\n\nOriginaldateien vernichtet: 0\n"
              "Originaldateien nicht vernichtet: 1\nC:\\Daten\\film.avi (Fehler beim Vernichten)");
    EXPECT_EQ(LastBox().style, 0x43030u);
}

TEST_F(SplitTaskTest, BatchFileTakesTheAddressesFromTheSettings) {
    // The batchweb setting must appear on the WEB line of the batch file.
    system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "batchweb", "example.org");
    system.AddFile("C:\\Daten\\a.bin", split::FormatDescription("x", 1, 1));
    StartWith("C:\\Daten\\a.bin");
    Next(1);
    Click("RadioButton13");
    Click("CheckBox3");
    Next(2);
    const std::string batch = system.FileContent("C:\\Daten\\a.bat").value_or("");
    EXPECT_THAT(batch, HasSubstr("echo WEB   : example.org\r\necho E-Mail : info@orvanta.de \r\n"));
    // The batch joins the two pieces in order with copy /b back into the source's name.
    EXPECT_THAT(batch, HasSubstr("copy /b \"a.001\"+\"a.002\"  \"a.bin\"\r\n"));
}

TEST_F(SplitTaskTest, TheSizeListShowsTheFieldOnlyForCustomEntries) {
    system.AddFile("C:\\Daten\\a.bin", "x");
    StartWith("C:\\Daten\\a.bin");
    // The order switches between custom and fixed entries both ways, so the field is seen both
    // shown and hidden again.
    for (int index : {6, 8, 0, 5, 7}) {
        Widget<ui::ComboBoxEx>("ComboBoxEx2").Select(index);
        EXPECT_EQ(Widget("Edit10").Visible(), index >= 6) << index;
        EXPECT_EQ(Widget("Label105").Visible(), index >= 6) << index;
    }
}

TEST_F(SplitTaskTest, TheFolderButtonWritesTheChosenFolderOrEmptiesTheField) {
    system.AddFile("C:\\Daten\\a.bin", "x");
    StartWith("C:\\Daten\\a.bin");
    system.QueueBrowseAnswer("D:\\Ziel");
    Click("Button5");
    EXPECT_EQ(Text("Edit4"), "D:\\Ziel");
    EXPECT_EQ(system.BrowseForFolderCalls().back().title, "Ordner bestimmen");
    // A dialog that returns no folder empties Edit4 instead of keeping the last folder.
    system.QueueBrowseAnswer(std::nullopt);
    Click("Button5");
    EXPECT_EQ(Text("Edit4"), "");
}

}  // namespace
}  // namespace zelvar
