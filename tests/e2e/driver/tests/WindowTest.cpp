// Finding windows and controls of another process, reading them and operating them.
#include <windows.h>

#include <commctrl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/driver/tests/SampleFixture.h"

namespace e2e::testing {
namespace {

// Exercises the window helpers against the sample program. It finds top-level windows by process,
// class and title, and controls beneath nested panels. It reads texts, states, combo boxes,
// progress bars and list views, and operates controls by click, text, check state, selection and
// key. WindowTest starts a fresh sample in SetUp, while the WindowLookup tests start their own
// with the hidden or late argument. Results the sample shows only after an action returns are
// polled with WaitForStatus; results of sent actions are read at once with Status. The last test
// kills the program and checks that the helpers it uses then fail or return empty.
constexpr DWORD kShortMs = 200;  // for lookups that must fail: the window is already there or never comes

class WindowTest : public SampleFixture {
protected:
    // Each test gets its own running sample; the fixture's Process ends it when destroyed.
    void SetUp() override { StartSample(); }
};

TEST_F(WindowTest, TopLevelLookupMatchesClassAndTitle) {
    EXPECT_EQ(FindTopLevelWindow(app_.Pid(), sample::kWindowClass, {}), window_);
    // A piece of the title is enough to find the window, while a title with extra text finds
    // nothing.
    EXPECT_EQ(FindTopLevelWindow(app_.Pid(), {}, "E2E Beisp"), window_);
    EXPECT_EQ(FindTopLevelWindow(app_.Pid(), "zelvare2esample", {}), window_) << "class names ignore case";
    // The sample has no top-level window of this class, so the short wait ends with nothing.
    EXPECT_EQ(FindTopLevelWindow(app_.Pid(), "#32770", {}, kShortMs), nullptr);
    EXPECT_EQ(FindTopLevelWindow(app_.Pid(), {}, "Zelvar E2E Beispiel!", kShortMs), nullptr);
    // The test's own process has no window of the sample's class.
    EXPECT_EQ(FindTopLevelWindow(GetCurrentProcessId(), sample::kWindowClass, {}, kShortMs), nullptr);
    // By default only the one visible main window is listed.
    EXPECT_EQ(TopLevelWindows(app_.Pid()), std::vector<HWND>{window_});
    EXPECT_EQ(FindTopLevelWindow(0, sample::kWindowClass, {}), window_) << "pid 0: any process";
}

TEST_F(WindowTest, ControlsAreFoundThroughNestedPanels) {
    HWND listView = FindControl(window_, sample::kListView);
    ASSERT_NE(listView, nullptr);
    // GetDlgItem sees direct children only, whereas FindControl searches the whole tree below the
    // window.
    EXPECT_EQ(GetDlgItem(window_, sample::kListView), nullptr) << "the list view is not a direct child";
    // The list view sits in an inner panel, and that panel's parent is the outer panel.
    EXPECT_EQ(GetParent(GetParent(listView)), FindControl(window_, sample::kOuterPanel));
    EXPECT_EQ(FindControl(window_, 4711), nullptr);

    HWND paste = FindControlByClass(window_, "Button", "Einfügen");
    ASSERT_NE(paste, nullptr);
    EXPECT_EQ(GetDlgCtrlID(paste), sample::kPasteButton);
    EXPECT_EQ(GetDlgCtrlID(FindControlByClass(window_, WC_LISTVIEWA)), sample::kListView);
    // The text must match exactly: without the umlaut, nothing is found.
    EXPECT_EQ(FindControlByClass(window_, "Button", "Einfugen"), nullptr);
    EXPECT_EQ(WaitForControlByClass(window_, "ComboBoxEx32"), FindControl(window_, sample::kComboEx));
}

TEST(WindowLookup, HiddenWindowsAreFoundOnlyWhenAskedFor) {
    Process app;
    ASSERT_TRUE(app.Start(HelperProgram("e2e_sample_app.exe"), sample::kHiddenArgument)) << app.Error();
    // Visibility::Any is needed because the hidden argument keeps the window from being shown.
    HWND hidden = FindTopLevelWindow(app.Pid(), sample::kWindowClass, {}, kDefaultTimeoutMs, Visibility::Any);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(IsVisible(hidden));
    // The default lookup skips hidden windows, so it finds nothing.
    EXPECT_EQ(FindTopLevelWindow(app.Pid(), sample::kWindowClass, {}, kShortMs), nullptr);
    EXPECT_TRUE(TopLevelWindows(app.Pid()).empty());
    std::vector<std::string> classes;
    for (HWND window : TopLevelWindows(app.Pid(), Visibility::Any)) classes.push_back(ClassName(window));
    // The combo boxes' drop-down lists are hidden top-level windows too.
    EXPECT_THAT(classes, ::testing::Contains(sample::kWindowClass));
    EXPECT_THAT(classes, ::testing::Contains("ComboLBox"));
    EXPECT_THAT(classes, ::testing::Not(::testing::Contains("IME")));
}

TEST(WindowLookup, ControlsCreatedAfterTheWindowAreWaitedFor) {
    Process app;
    ASSERT_TRUE(app.Start(HelperProgram("e2e_sample_app.exe"), sample::kLateArgument)) << app.Error();
    HWND window = FindTopLevelWindow(app.Pid(), sample::kWindowClass, {});
    ASSERT_NE(window, nullptr);
    // The window exists before its controls, so WaitForControl polls until the list view appears.
    HWND listView = WaitForControl(window, sample::kListView);
    ASSERT_NE(listView, nullptr);
    EXPECT_EQ(ListViewItemCount(listView), 3);
    EXPECT_NE(WaitForControlByClass(window, "Button", "Beenden"), nullptr);
}

TEST_F(WindowTest, ReadsStateAndTextInWindows1252) {
    EXPECT_EQ(WindowText(window_), sample::kTitle);
    EXPECT_EQ(WindowText(Control(sample::kEdit)), "Änderungen.txt");
    EXPECT_EQ(WindowText(Control(sample::kPasteButton)), "Einfügen");
    EXPECT_TRUE(IsVisible(Control(sample::kNextButton)));
    EXPECT_FALSE(IsVisible(Control(sample::kHiddenButton)));
    EXPECT_TRUE(IsEnabled(Control(sample::kNextButton)));
    EXPECT_FALSE(IsEnabled(Control(sample::kDisabledButton)));
    EXPECT_FALSE(IsChecked(Control(sample::kCheckBox)));
    EXPECT_EQ(ProgressPosition(Control(sample::kProgress)), 40);
    ProgressRange range = ProgressBarRange(Control(sample::kProgress));
    EXPECT_EQ(range.low, 0);
    EXPECT_EQ(range.high, 200);
}

TEST_F(WindowTest, ReadsComboItemsAndSelection) {
    HWND combo = Control(sample::kCombo);
    EXPECT_EQ(ComboItems(combo), (std::vector<std::string>{"Schnelles Löschen mit einem Durchgang",
                                                           "US DoD 5220.22-M (8-306. / E) - 3 Durchgänge",
                                                           "Peter Gutmann Methode - 35 Durchgänge"}));
    EXPECT_EQ(ComboSelection(combo), 0);
    EXPECT_EQ(ComboSelectedText(combo), "Schnelles Löschen mit einem Durchgang");

    HWND comboEx = Control(sample::kComboEx);
    EXPECT_EQ(ComboItems(comboEx), (std::vector<std::string>{"Größe in KB", "Anzahl der Teile"}));
    // When nothing is selected, the selection is CB_ERR and the selected text is empty.
    EXPECT_EQ(ComboSelection(comboEx), CB_ERR);
    EXPECT_EQ(ComboSelectedText(comboEx), "");
}

TEST_F(WindowTest, SelectingAComboItemNotifiesTheProgram) {
    HWND combo = Control(sample::kCombo);
    ASSERT_TRUE(SelectComboItem(combo, "Peter Gutmann Methode - 35 Durchgänge"));
    EXPECT_EQ(Status(), "Auswahl: Peter Gutmann Methode - 35 Durchgänge") << "sent, so done on return";
    EXPECT_EQ(ComboSelection(combo), 2);
    // Partial text selects nothing, and index 3 lies past the last of the three items (0 to 2).
    EXPECT_FALSE(SelectComboItem(combo, "Gutmann"));
    EXPECT_FALSE(SelectComboItem(combo, 3));
    EXPECT_EQ(ComboSelection(combo), 2) << "a failed selection changes nothing";

    HWND comboEx = Control(sample::kComboEx);
    ASSERT_TRUE(SelectComboItem(comboEx, "Anzahl der Teile"));
    // The extended combo's handler reports the index rather than the text.
    EXPECT_EQ(Status(), "AuswahlEx: 1");
    EXPECT_EQ(ComboSelectedText(comboEx), "Anzahl der Teile");
}

TEST_F(WindowTest, ReadsReportListView) {
    HWND listView = Control(sample::kListView);
    EXPECT_EQ(ListViewColumnCount(listView), 3);
    EXPECT_EQ(ListViewItemCount(listView), 3);
    EXPECT_EQ(ListViewItemText(listView, 1, 2), "übersprungen");
    // Item 7 does not exist, which gives empty text rather than a failure.
    EXPECT_EQ(ListViewItemText(listView, 7, 0), "") << "no such item";
    EXPECT_EQ(ListViewRows(listView), (std::vector<std::vector<std::string>>{{"Bericht.doc", "12 KB", "gelöscht"},
                                                                             {"Änderungen.txt", "3 KB", "übersprungen"},
                                                                             {"Foto.jpg", "2048 KB", "Fehler"}}));
}

TEST_F(WindowTest, ClickPressesButtonsAndToggles) {
    ASSERT_TRUE(Click(Control(sample::kNextButton)));
    // The status changes after Click returns, so it is waited for. Next moves the progress from 40
    // to 50.
    EXPECT_TRUE(WaitForStatus("Fortschritt: 50")) << Status();
    EXPECT_EQ(ProgressPosition(Control(sample::kProgress)), 50);

    HWND checkBox = Control(sample::kCheckBox);
    ASSERT_TRUE(Click(checkBox));
    EXPECT_TRUE(WaitForStatus("Haken: an")) << Status();
    EXPECT_TRUE(IsChecked(checkBox));
}

TEST_F(WindowTest, SetTextAndSetCheckChangeStateWithoutClickNotification) {
    HWND edit = Control(sample::kEdit);
    ASSERT_TRUE(SetText(edit, "C:\\Daten\\Größe.txt"));
    EXPECT_EQ(WindowText(edit), "C:\\Daten\\Größe.txt");
    ASSERT_TRUE(SetText(edit, ""));
    EXPECT_EQ(WindowText(edit), "");

    HWND checkBox = Control(sample::kCheckBox);
    ASSERT_TRUE(SetCheck(checkBox, true));
    EXPECT_TRUE(IsChecked(checkBox));
    ASSERT_TRUE(SetCheck(checkBox, false));
    EXPECT_FALSE(IsChecked(checkBox));
    // The status still reads "Bereit", so neither SetText nor SetCheck caused a notification that
    // the sample reports.
    EXPECT_EQ(Status(), "Bereit");
}

// Each case holds a label, the virtual-key code sent to the edit field, and the status the sample
// then shows.
struct KeyCase {
    const char* name;
    UINT vk;
    const char* status;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// Deriving from WindowTest gives every key case a freshly started sample.
class PressKeyTest : public WindowTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PressKeyTest, KeyReachesTheControl) {
    ASSERT_TRUE(PressKey(Control(sample::kEdit), GetParam().vk));
    EXPECT_TRUE(WaitForStatus(GetParam().status)) << Status();
}

INSTANTIATE_TEST_SUITE_P(Keys, PressKeyTest,
                         ::testing::Values(KeyCase{"Enter", VK_RETURN, "Taste: Enter"},
                                           KeyCase{"Escape", VK_ESCAPE, "Taste: Escape"}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(WindowTest, ActionsOnAVanishedWindowFail) {
    HWND edit = Control(sample::kEdit);
    // The edit handle is taken before the kill. Afterwards, every action on it must fail and every
    // read must come back empty.
    app_.Kill();
    ASSERT_TRUE(WaitForWindowGone(window_));
    EXPECT_FALSE(Click(edit));
    EXPECT_FALSE(SetText(edit, "x"));
    EXPECT_FALSE(PressKey(edit, VK_RETURN));
    EXPECT_FALSE(e2e::CloseWindow(window_));
    EXPECT_EQ(WindowText(edit), "");
    EXPECT_TRUE(ComboItems(edit).empty());
}

}  // namespace
}  // namespace e2e::testing
