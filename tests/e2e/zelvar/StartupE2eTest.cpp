// Zelvar's start-up as the family's programs start it: switches, clipboard, engine, first pages.
#include "tests/e2e/zelvar/ZelvarFixture.h"

namespace zelvar_e2e {
namespace {

constexpr DWORD kExitTimeoutMs = 20000;

TEST_F(ZelvarTest, WithoutSwitchItEndsWithCodeZeroAndNoWindow) {
    // An unknown switch is treated like no switch at all.
    StartZelvar("/etwas");
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
    EXPECT_TRUE(e2e::TopLevelWindows(zelvar.Pid()).empty());
}

TEST_F(ZelvarTest, MissingEngineShowsTheFatalBoxAndEndsWithCodeOne) {
    // Deleting zelvar.dll from the test's install folder leaves the program without its engine.
    ASSERT_TRUE(DeleteFileA(install->PathOf("zelvar.dll").c_str()));
    StartZelvar("/TweakShredder/");
    const std::optional<e2e::MessageBoxInfo> box = e2e::WaitForMessageBox(zelvar.Pid());
    ASSERT_TRUE(box);
    // The exact match includes the two trailing blanks of the caption, and the text is matched
    // with its spelling exactly as shown.
    EXPECT_EQ(box->caption, "Zelvar - Schwerer Fehler  ");
    EXPECT_EQ(box->text,
              "Installationsordner kann nicht gefunden werden. Neuinstallation könnte das Problem lösen!\n"
              "Programm wird beeendet.");
    EXPECT_TRUE(box->topmost);
    EXPECT_EQ(MainWindow(500), nullptr);
    ASSERT_TRUE(e2e::Answer(*box, IDOK));
    // Exit code 1 sets this fatal case apart from the notices, which all end with 0.
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 1u);
}

TEST_F(ZelvarTest, ShredderTaskAsksWithTheSentenceAndTheMethodInTheCaption) {
    const std::string folder = DataFolder();
    const std::string a = WriteFile(folder + "\\a.txt", "eins");
    const std::string b = WriteFile(folder + "\\b.txt", "zwei");
    WriteFile(folder + "\\Ordner\\c.txt", "drei");
    WriteFile(folder + "\\Ordner\\Unter\\d.txt", "vier");
    // The count of 6 in the question is 2 files plus Ordner, c.txt, Unter and d.txt, so everything
    // inside the listed folder counts as well.
    PutOnClipboard({a, b, folder + "\\Ordner"});
    StartZelvar("/TweakShredder/");
    HWND window = MainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(e2e::WindowText(window), "US DoD 5220.22-M (8-306. / E) - 3 Durchgänge");
    EXPECT_TRUE(e2e::WaitForText(Control(window, kMemo1),
                                 "Sind Sie sicher, dass Sie die ausgewählten 6 Objekte mit der Methode \"US DoD "
                                 "5220.22-M (8-306. / E) - 3 Durchgänge\" endgültig löschen wollen?"));
    EXPECT_EQ(e2e::WindowText(Control(window, kButton1)), "&Ja");
    EXPECT_EQ(e2e::WindowText(Control(window, kButton2)), "&Nein");
    // The program takes the list off the clipboard and leaves it empty.
    EXPECT_TRUE(e2e::IsClipboardEmpty());
    KeepScreenshot(window, "frage");
    ASSERT_TRUE(e2e::Click(Control(window, kButton2)));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
    // Answering "&Nein" leaves everything in place, down to the deepest file.
    EXPECT_TRUE(FileExists(a));
    EXPECT_TRUE(FileExists(folder + "\\Ordner\\Unter\\d.txt"));
}

TEST_F(ZelvarTest, EscapeOnTheQuestionPageEndsWithoutAJob) {
    const std::string a = WriteFile(DataFolder() + "\\a.txt", "eins");
    PutOnClipboard({a});
    StartZelvar("/TweakShredder/");
    HWND window = MainWindow();
    ASSERT_NE(window, nullptr);
    // Escape on the question page ends the program the same way "&Nein" does, and no file is
    // touched.
    ASSERT_TRUE(e2e::PressKey(Control(window, kButton1), VK_ESCAPE));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
    EXPECT_TRUE(FileExists(a));
}

// switches is passed on the command line, withFile puts the data folder on the clipboard, text is
// the expected notice, and name becomes the test's suffix.
struct NoticeCase {
    const char* switches;
    bool withFile;
    const char* text;
    const char* name;
};

class StartupNoticeE2eTest : public ZelvarTest, public testing::WithParamInterface<NoticeCase> {};

TEST_P(StartupNoticeE2eTest, ShowsTheNoticeThenEnds) {
    // Without withFile the clipboard stays empty, and every task shows its own initialisation
    // notice.
    if (GetParam().withFile) PutOnClipboard({DataFolder()});
    StartZelvar(GetParam().switches);
    const std::optional<e2e::MessageBoxInfo> box = e2e::WaitForMessageBox(zelvar.Pid());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Hinweis  ");
    EXPECT_EQ(box->text, GetParam().text);
    ASSERT_TRUE(e2e::Answer(*box, IDOK));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
}

// The lambda turns each case's name into the test suffix, for example
// Tasks/StartupNoticeE2eTest.ShowsTheNoticeThenEnds/SplitWithoutFiles, so the names must be
// unique.
INSTANTIATE_TEST_SUITE_P(
    Tasks, StartupNoticeE2eTest,
    testing::Values(
        NoticeCase{"/TweakShredder/", false, "Löschvorgang kann nicht initialisert werden! Programm wird beendet.",
                   "Shred"},
        NoticeCase{"/decrypt/", false, "Verschlüsselungsvorgang kann nicht initialisert werden! Programm wird beendet.",
                   "Encrypt"},
        NoticeCase{"/encrypt/", false, "Entschlüsselungsvorgang kann nicht initialisert werden! Programm wird beendet.",
                   "Decrypt"},
        NoticeCase{"/split/", false, "Splittvorgang kann nicht initialisert werden! Programm wird beendet.", "Split"},
        NoticeCase{"/split/", true, "Keine Dateien zum Splitten / Zusammensetzen ausgewählt ! Programm wird beendet.",
                   "SplitWithoutFiles"}),
    [](const testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

// switches is passed on the command line, caption is the title the first page must show, and name
// is the test suffix.
struct PageCase {
    const char* switches;
    const char* caption;
    const char* name;
};

class FirstPageE2eTest : public ZelvarTest, public testing::WithParamInterface<PageCase> {};

TEST_P(FirstPageE2eTest, OpensItsFirstPage) {
    // One file on the clipboard is enough to get past the notices and reach the first page of the
    // task.
    PutOnClipboard({WriteFile(DataFolder() + "\\brief.doc", "Brief")});
    StartZelvar(GetParam().switches);
    HWND window = MainWindow();
    ASSERT_NE(window, nullptr);
    // The caption is waited for rather than read once, since it can change after the window
    // appears.
    EXPECT_TRUE(e2e::WaitForText(window, GetParam().caption));
    EXPECT_EQ(e2e::WindowText(Control(window, kButton1)), "Weiter");
    EXPECT_EQ(e2e::WindowText(Control(window, kButton2)), "Abbrechen");
    EXPECT_EQ(e2e::WindowText(Control(window, kButton3)), "Hilfe");
    // Only three buttons are shown on the first page; the fourth stays hidden.
    EXPECT_FALSE(e2e::IsVisible(Control(window, kButton4)));
    ASSERT_TRUE(e2e::Click(Control(window, kButton2)));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
}

INSTANTIATE_TEST_SUITE_P(Tasks, FirstPageE2eTest,
                         testing::Values(PageCase{"/decrypt/", "Orvanta-Dateien verschlüsseln", "Encrypt"},
                                         PageCase{"/encrypt/", "Orvanta-Dateien entschlüsseln", "Decrypt"},
                                         PageCase{"/split/", "Orvanta-Dateien splitten", "Split"}),
                         [](const testing::TestParamInfo<PageCase>& info) { return info.param.name; });

// The free-space task fills the drive it wipes: here it is stopped at its first question, so the
// work drive (a folder on this machine's disk) is never filled. The wipe itself is tested on a small
// drive of its own (tests/e2e/freespace).
TEST_F(ZelvarTest, FreeSpaceTaskLeavesTheClipboardAlone) {
    // Text put on the clipboard before the start has to be unchanged at the end, unlike the
    // shredder task, which empties it.
    ASSERT_TRUE(e2e::SetClipboardText("bleibt"));
    // The warning box is what stops the task before it fills the drive, so the option is set to
    // make sure the box appears.
    SetOption("showrestorewarning", "1");  // another test may have switched the question off
    // The drive to wipe follows the switch directly, with no blank between them.
    StartZelvar("/wipethedrive/" + WorkDrive());
    const std::optional<e2e::MessageBoxInfo> warning = e2e::WaitForMessageBox(zelvar.Pid());
    ASSERT_TRUE(warning);
    // The failure message shows the box text, in case a different box appeared.
    ASSERT_TRUE(warning->HasButton(IDCANCEL)) << warning->text;
    ASSERT_TRUE(e2e::Answer(*warning, IDCANCEL));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
    EXPECT_EQ(e2e::GetClipboardText(), "bleibt");
}

}  // namespace
}  // namespace zelvar_e2e
