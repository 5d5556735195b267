// The split task on the main form: the wizard's choices reach the run, completed sources are shredded,
// the user sees the outcome, and the size list and folder button behave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/split/SplitTestSupport.h"
#include "tests/unit/support/StartupFixture.h"
#include "zelvar/split/SplitDescription.h"
#include "zelvar/split/SplitRun.h"

namespace zelvar {
namespace {

using testing::HasSubstr;
using testing_support::StartupFixture;

class SplitTaskTest : public testing::Test, public StartupFixture {
protected:
    void StartWith(const std::string& clipboard) {
        system.SetClipboard(clipboard);
        Start("/split/");
        ASSERT_TRUE(form);
    }
    void Next(int times) {
        for (int i = 0; i < times; ++i) Click("Button1");
    }
    std::vector<std::string> AddDelItems() const {
        std::vector<std::string> items;
        for (const std::string& call : testing_support::Engine().calls) {
            if (call.rfind("AddDelItemW_", 0) == 0) items.push_back(call);
        }
        return items;
    }
    const os::MessageBoxCall& LastBox() const { return system.MessageBoxes().back(); }
};

TEST_F(SplitTaskTest, SplitsWithTheCustomSizeShredsTheSourceAndShowsTheOutcome) {
    system.AddFile("C:\\Daten\\film.avi", split_test::Pattern(3000));
    StartWith("C:\\Daten\\film.avi");
    Click("CheckBox4");
    Next(1);
    Widget<ui::ComboBoxEx>("ComboBoxEx2").Select(7);
    EXPECT_TRUE(Widget("Edit10").Visible());
    EXPECT_TRUE(Widget("Label105").Visible());
    Widget("Edit10").SetText("1,5");
    Next(2);
    EXPECT_EQ(system.FileContent("C:\\Daten\\film.001"), split_test::Pattern(3000).substr(0, 1536));
    EXPECT_EQ(system.FileContent("C:\\Daten\\film.split"), split::FormatDescription("film.avi", 3000, 2));
    EXPECT_THAT(AddDelItems(), testing::ElementsAre(HasSubstr("C:\\Daten\\film.avi")));
    EXPECT_EQ(LastBox().caption, "Orvanta");
    EXPECT_EQ(LastBox().style, 0x43040u);
    EXPECT_EQ(LastBox().text, "C:\\Daten\\film.avi aufgespalten in 2 Dateien");
    EXPECT_EQ(Widget<ui::ProgressBar>("ProgressBar7").Position(), 1);
    EXPECT_EQ(system.ShellChangeNotifyCalls().size(), 1u);
    EXPECT_TRUE(application->Terminated());
}

TEST_F(SplitTaskTest, AFailedJoinDestroysNothingAndIsNamed) {
    system.AddFile("C:\\Teile\\film.001", "abc");
    system.AddFile("C:\\Teile\\film.split", split::FormatDescription("film.avi", 4, 1));
    system.AddFile("C:\\Teile\\ok.001", "xy");
    system.AddFile("C:\\Teile\\ok.split", split::FormatDescription("ok.txt", 2, 1));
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
    const auto& [clipboard, join] = GetParam();
    StartWith(clipboard);
    EXPECT_EQ(Widget<ui::RadioButton>("RadioButton2").Checked(), join);
    EXPECT_EQ(Widget<ui::RadioButton>("RadioButton1").Checked(), !join);
}

INSTANTIATE_TEST_SUITE_P(Selections, SplitTaskActionTest,
                         testing::Values(std::make_pair("C:\\Teile\\film.split\r\nC:\\Teile\\ok.SPLIT", true),
                                         std::make_pair("C:\\Teile\\film.split\r\nC:\\Teile\\film.avi", false),
                                         std::make_pair("C:\\Teile\\film.avi", false)));

// A cancel leaves every source alone, also one whose split was already complete.
TEST_F(SplitTaskTest, ACancelledRunShredsNoSourceEvenACompletedOne) {
    system.AddFile("C:\\Daten\\a.bin", split_test::Pattern(3000, 1));
    system.AddFile("C:\\Daten\\b.bin", split_test::Pattern(3000, 2));
    StartWith("C:\\Daten\\a.bin\r\nC:\\Daten\\b.bin");
    Click("CheckBox4");
    Next(1);
    Click("RadioButton13");  // two pieces each
    // The cancel button, pressed as soon as the second file is in work.
    bool pressed = false;
    for (int call = application->ProcessMessagesCalls() + 1; call < 100; ++call) {
        application->AtProcessMessages(call, [&] {
            if (pressed || Text("Memo6").find("b.bin") == std::string::npos) return;
            pressed = true;
            Click("Button2");
        });
    }
    Next(2);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(system.FileContent("C:\\Daten\\a.split"), split::FormatDescription("a.bin", 3000, 2));
    EXPECT_TRUE(AddDelItems().empty());
    EXPECT_TRUE(system.FileContent("C:\\Daten\\a.bin") == split_test::Pattern(3000, 1)) << "a.bin is gone";
    EXPECT_TRUE(system.FileContent("C:\\Daten\\b.bin") == split_test::Pattern(3000, 2)) << "b.bin is gone";
    EXPECT_THAT(LastBox().text, HasSubstr("Abbruch durch Benutzerwunsch"));
    EXPECT_EQ(LastBox().style, 0x43030u);
    EXPECT_TRUE(application->Terminated());
}

TEST_F(SplitTaskTest, SourcesTheEngineLeavesAreNamedInTheOutcome) {
    system.AddFile("C:\\Daten\\film.avi", split_test::Pattern(3000));
    testing_support::Engine().survivors.insert("C:\\DATEN\\FILM.AVI");
    StartWith("C:\\Daten\\film.avi");
    Click("CheckBox4");
    Next(1);
    Click("RadioButton13");
    Next(2);
    EXPECT_THAT(AddDelItems(), testing::ElementsAre(HasSubstr("C:\\Daten\\film.avi")));
    EXPECT_TRUE(system.FileExists("C:\\Daten\\film.avi"));
    EXPECT_EQ(LastBox().text, "C:\\Daten\\film.avi aufgespalten in 2 Dateien\nNicht vernichtet: C:\\Daten\\film.avi");
    EXPECT_EQ(LastBox().style, 0x43030u);
}

TEST_F(SplitTaskTest, BatchFileTakesTheAddressesFromTheSettings) {
    system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "batchweb", "example.org");
    system.AddFile("C:\\Daten\\a.bin", split::FormatDescription("x", 1, 1));
    StartWith("C:\\Daten\\a.bin");
    Next(1);
    Click("RadioButton13");
    Click("CheckBox3");
    Next(2);
    const std::string batch = system.FileContent("C:\\Daten\\a.bat").value_or("");
    EXPECT_THAT(batch, HasSubstr("echo WEB   : example.org\r\necho E-Mail : info@orvanta.de \r\n"));
    EXPECT_THAT(batch, HasSubstr("copy /b \"a.001\"+\"a.002\"  \"a.bin\"\r\n"));
}

TEST_F(SplitTaskTest, TheSizeListShowsTheFieldOnlyForCustomEntries) {
    system.AddFile("C:\\Daten\\a.bin", "x");
    StartWith("C:\\Daten\\a.bin");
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
    system.QueueBrowseAnswer(std::nullopt);
    Click("Button5");
    EXPECT_EQ(Text("Edit4"), "");
}

}  // namespace
}  // namespace zelvar
