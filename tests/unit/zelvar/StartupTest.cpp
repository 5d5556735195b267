// Zelvar's start-up on a fake machine: engine, task, clipboard intake, first page and messages.
#include "tests/unit/support/StartupFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/text/Encoding.h"
#include "tests/unit/support/U8.h"

namespace zelvar {
namespace {

using testing::ElementsAre;
using testing_support::Engine;
using testing_support::StartupFixture;

// The style expected on every fatal box and notice box these tests check.
constexpr std::uint32_t kNoticeStyle = 0x1030;

class StartupTest : public testing::Test, public StartupFixture {
protected:
    // Records a test failure unless exactly one box was shown, then returns the first box.
    const os::MessageBoxCall& OnlyBox() {
        EXPECT_EQ(system.MessageBoxes().size(), 1u);
        return system.MessageBoxes().front();
    }
};

// An unknown switch still creates the form but ends the program at once. No box is shown and the
// clipboard is left as it was, whereas the task switches empty it.
TEST_F(StartupTest, WithoutSwitchTheProgramEndsSilently) {
    system.SetClipboard("C:\\a.txt");
    Start("/something");
    ASSERT_TRUE(form);
    EXPECT_TRUE(application->Terminated());
    EXPECT_TRUE(system.MessageBoxes().empty());
    EXPECT_EQ(system.Clipboard(), "C:\\a.txt");  // untouched
}

TEST_F(StartupTest, MissingEngineIsFatalBeforeAnyWindow) {
    // With the engine file gone from its expected place, the start fails with exit code 1 and a
    // single fatal box.
    ASSERT_TRUE(system.DeleteFile(testing_support::kEnginePath));
    Start("/TweakShredder/");
    EXPECT_EQ(exitCode, 1u);
    const os::MessageBoxCall& box = OnlyBox();
    EXPECT_EQ(box.caption, "Zelvar - Schwerer Fehler  ");
    EXPECT_EQ(box.text,
              "Installationsordner kann nicht gefunden werden. Neuinstallation könnte das Problem lösen!\n"
              "Programm wird beeendet.");
    EXPECT_EQ(box.style, kNoticeStyle);
}

TEST_F(StartupTest, EngineThatCannotBeLoadedIsFatal) {
    // InstallLocation in the family key redirects the engine lookup to C:\Anders. The file exists
    // there but holds no program, so the start fails at loading rather than at finding.
    system.SetRegString(os::RegRoot::CurrentUser, kFamilyOptionsKey, "InstallLocation", "C:\\Anders");
    system.AddFile("C:\\Anders\\zelvar.dll", "kein Programm");
    Start("/TweakShredder/");
    EXPECT_EQ(exitCode, 1u);
    EXPECT_EQ(OnlyBox().text,
              "Datei 'C:\\Anders\\zelvar.dll' kann nicht geladen werden. Neuinstallation könnte das Problem "
              "lösen!\nProgramm wird beeendet.");
    EXPECT_EQ(OnlyBox().caption, "Zelvar - Schwerer Fehler  ");
}

// A per-user installation lies in the profile: the box names its folder as it is, whatever the script.
TEST_F(StartupTest, AnEngineThatCannotBeLoadedIsNamedExactly) {
    // The folder holds Cyrillic letters, which SetRegText stores whole. The box text is checked in
    // its UTF-8 form, with the fixed German part converted from Windows-1252.
    const std::string folder = testing_support::U8(u8"C:\\Users\\Дмитрий\\Orvanta");
    system.SetRegText(os::RegRoot::CurrentUser, kFamilyOptionsKey, "InstallLocation", folder);
    system.AddFile(folder + "\\zelvar.dll", "kein Programm");
    Start("/TweakShredder/");
    EXPECT_EQ(exitCode, 1u);
    EXPECT_EQ(OnlyBox().textUtf8, "Datei '" + folder + "\\zelvar.dll' kann nicht geladen werden. " +
                                      text::Windows1252ToUtf8("Neuinstallation könnte das Problem lösen!") +
                                      "\nProgramm wird beeendet.");
}

TEST_F(StartupTest, EngineIsInitialisedAndTheLogContextBuilt) {
    system.SetClipboard("C:\\Programme\\Orvanta\\zelvar.dll");
    Start("/TweakShredder/");
    ASSERT_TRUE(form);
    // Init_ comes first, then the build of the log context, whose handle 1 the form keeps. No wipe
    // context exists yet, so it stays 0.
    ASSERT_GE(Engine().calls.size(), 2u);
    EXPECT_EQ(Engine().calls[0], "Init_");
    EXPECT_EQ(Engine().calls[1], "build_Ex 4 1 0");
    EXPECT_EQ(form->State().LogShredContext, 1u);
    EXPECT_EQ(form->State().WipeContext, 0u);
}

// The two clipboard objects become three files and two folders, five objects in all. That is the
// count the question names.
TEST_F(StartupTest, ShredTaskCollectsAndAsks) {
    system.AddFile("C:\\Akte.doc", "x");
    system.AddFile("C:\\Ordner\\b.txt", "b");
    system.AddFile("C:\\Ordner\\Sub\\c.txt", "c");
    // The trailing CR LF adds no empty object.
    system.SetClipboard("C:\\Akte.doc\r\nC:\\Ordner\r\n");
    system.SetCursorPos({1000, 700});
    Start("/TweakShredder/");
    ASSERT_TRUE(form);
    EXPECT_FALSE(application->Terminated());
    EXPECT_THAT(form->State().ObjectList, ElementsAre("C:\\Akte.doc", "C:\\Ordner"));
    EXPECT_THAT(form->State().FileList, ElementsAre("C:\\Akte.doc", "C:\\Ordner\\b.txt", "C:\\Ordner\\Sub\\c.txt"));
    EXPECT_THAT(form->State().FolderList, ElementsAre("C:\\Ordner", "C:\\Ordner\\Sub"));
    EXPECT_EQ(Text("Memo1"),
              "Sind Sie sicher, dass Sie die ausgewählten 5 Objekte mit der Methode \"US DoD 5220.22-M (8-306. / E) "
              "- 3 Durchgänge\" endgültig löschen wollen?");
    EXPECT_EQ(form->Caption(), "US DoD 5220.22-M (8-306. / E) - 3 Durchgänge");
    EXPECT_EQ(ActivePage(), "TabSheet1");
    EXPECT_EQ(Widget("Button1").Caption(), "&Ja");
    EXPECT_EQ(Widget("Button2").Caption(), "&Nein");
    // Reading the task's objects empties the clipboard.
    EXPECT_EQ(system.Clipboard(), std::nullopt);
    EXPECT_TRUE(system.MessageBoxes().empty());
    // Placed at the pointer, then kept on the 1024 x 768 screen.
    EXPECT_EQ(form->Left() + form->OuterWidth(), 1024);
    EXPECT_EQ(form->Top() + form->OuterHeight(), 768 - 100);
    EXPECT_FALSE(form->CloseCommandEnabled());
    EXPECT_TRUE(Widget<ui::Animate>("Animate1").Active());
    EXPECT_EQ(Widget<ui::Animate>("Animate1").ClipName(), "RES_DELETE");
}

// Where the form fits, its top-left corner is the pointer position, here 100,100.
TEST_F(StartupTest, WindowOpensAtThePointerWhenItFits) {
    system.SetClipboard("C:\\x");
    Start("/TweakShredder/");
    EXPECT_EQ(form->Left(), 100);
    EXPECT_EQ(form->Top(), 100);
}

TEST_F(StartupTest, StoredMethodNamesTheCustomPassCount) {
    // Method 1 gives engine method code 4 and takes its pass count from PassesPseudoFiles. The
    // mask "010" sets only file option 0x02, which is 010 read as binary.
    system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "FileShredMethod", "1");
    system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "PassesPseudoFiles", "12");
    system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "maskfile", "010");
    system.SetClipboard("C:\\Programme\\Orvanta\\zelvar.dll");
    Start("/TweakShredder/");
    EXPECT_EQ(form->Caption(), "Benutzerdefiniertes Löschen, 12 Durchgänge");
    EXPECT_EQ(form->State().Method.EngineMethodCode, 4);
    EXPECT_EQ(form->State().Method.PassCount, 12);
    EXPECT_EQ(form->State().Options.FileOptionFlags, 0x02);
    EXPECT_EQ(form->State().Options.WipeOptionFlags, 0xE0);
}

TEST_F(StartupTest, OutOfRangeMethodAtStartLeavesAnEmptyCaption) {
    // A stored method beyond the known range names no method: the caption is empty, and the method
    // code and pass count are 0.
    system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "FileShredMethod", "7");
    system.SetClipboard("C:\\Programme\\Orvanta\\zelvar.dll");
    Start("/TweakShredder/");
    EXPECT_EQ(form->Caption(), "");
    EXPECT_EQ(form->State().Method.EngineMethodCode, 0);
    EXPECT_EQ(form->State().Method.PassCount, 0);
}

// One notice row: the switches to start with, the clipboard text or none, and the expected box
// text.
struct NoticeCase {
    const char* switches;
    std::optional<std::string> clipboard;
    const char* text;
};

class StartupNoticeTest : public testing::TestWithParam<NoticeCase>, public StartupFixture {};

// Each case starts a task with nothing usable on the clipboard. A form is made, one notice owned
// by the application is shown, and the program ends with the clipboard emptied.
TEST_P(StartupNoticeTest, ShowsItsNoticeAndEnds) {
    system.AddFolder("C:\\Nur\\Ordner");
    system.SetClipboard(GetParam().clipboard);
    Start(GetParam().switches);
    ASSERT_TRUE(form);
    EXPECT_TRUE(application->Terminated());
    ASSERT_EQ(system.MessageBoxes().size(), 1u);
    const os::MessageBoxCall& box = system.MessageBoxes().front();
    EXPECT_EQ(box.text, GetParam().text);
    EXPECT_EQ(box.caption, "Hinweis  ");
    EXPECT_EQ(box.style, kNoticeStyle);
    EXPECT_EQ(box.owner, application->Handle());
    EXPECT_EQ(system.Clipboard(), std::nullopt);
}

// The /decrypt/ switch yields the encryption text and /encrypt/ the decryption text, matching the
// pages those switches open further down. For /split/, a folder and a missing file leave no file
// to split, and an empty recycle bin gets its own notice.
INSTANTIATE_TEST_SUITE_P(
    Table, StartupNoticeTest,
    testing::Values(NoticeCase{"/TweakShredder/", std::nullopt,
                               "Löschvorgang kann nicht initialisert werden! Programm wird beendet."},
                    NoticeCase{"/decrypt/", std::nullopt,
                               "Verschlüsselungsvorgang kann nicht initialisert werden! Programm wird beendet."},
                    NoticeCase{"/encrypt/", std::nullopt,
                               "Entschlüsselungsvorgang kann nicht initialisert werden! Programm wird beendet."},
                    NoticeCase{"/split/", std::nullopt,
                               "Splittvorgang kann nicht initialisert werden! Programm wird beendet."},
                    NoticeCase{"/split/", std::string("C:\\Nur\\Ordner\r\nC:\\fehlt.txt"),
                               "Keine Dateien zum Splitten / Zusammensetzen ausgewählt ! Programm wird beendet."},
                    NoticeCase{"/recyclebin", std::nullopt, "Papierkorb ist leer"}));

// Only fixed drives count: C and D give 3 + 2 = 5 items, and the RAM disk's 7 are left out. This
// task does not read the clipboard, so the clipboard stays as it was.
TEST_F(StartupTest, RecycleBinTaskCountsTheFixedDrivesOnly) {
    system.AddDrive('D');
    system.AddDrive('R', os::DriveType::RamDisk);
    system.SetRecycleBin('C', os::RecycleBinInfo{3, 300});
    system.SetRecycleBin('D', os::RecycleBinInfo{2, 200});
    system.SetRecycleBin('R', os::RecycleBinInfo{7, 700});
    system.SetClipboard("C:\\bleibt");
    Start("/recyclebin");
    ASSERT_TRUE(form);
    EXPECT_EQ(Text("Memo1"),
              "Sind Sie sicher, dass Sie den Papierkorb (Inhalt 5 Elemente) mit der Methode \"US DoD 5220.22-M "
              "(8-306. / E) - 3 Durchgänge\" leeren wollen?");
    EXPECT_EQ(system.Clipboard(), "C:\\bleibt");
}

// Without the closing slash the switch still opens the task's first page, but no objects are read,
// so Memo1 stays empty.
TEST_F(StartupTest, SwitchWithoutClosingSlashOpensAnEmptyFirstPage) {
    system.SetClipboard("C:\\Programme\\Orvanta\\zelvar.dll");
    Start("/TweakShredder");
    EXPECT_FALSE(application->Terminated());
    EXPECT_EQ(Text("Memo1"), "");
    EXPECT_EQ(Widget("Button1").Caption(), "&Ja");
    EXPECT_TRUE(form->State().ObjectList.empty());

    StartupFixture split;
    split.Start("/split");
    EXPECT_FALSE(split.application->Terminated());
    EXPECT_EQ(split.Widget("Button1").Caption(), "Weiter");
    EXPECT_EQ(split.Widget("Button2").Caption(), "Abbrechen");
    EXPECT_EQ(split.ActivePage(), "TabSheet1");
}

// /decrypt/ opens the encryption page even with a recycle-bin switch behind it. The folder given
// with a trailing backslash contributes the file inside it.
TEST_F(StartupTest, CryptTasksOpenTheirPages) {
    system.AddFile("C:\\Brief.doc");
    system.AddFile("C:\\Mappe\\a.doc");
    system.SetClipboard("C:\\Brief.doc\r\nC:\\Mappe\\");
    Start("/decrypt/ /recyclebin");
    ASSERT_TRUE(form);
    EXPECT_EQ(ActivePage(), "TabSheet3");
    EXPECT_EQ(form->Caption(), "Orvanta-Dateien verschlüsseln");
    EXPECT_EQ(Widget("Button3").Caption(), "Hilfe");
    EXPECT_FALSE(Widget("Button4").Visible());
    EXPECT_THAT(form->State().FileList, ElementsAre("C:\\Brief.doc", "C:\\Mappe\\a.doc"));
    EXPECT_TRUE(Widget<ui::Animate>("Animate2").Active());
    EXPECT_EQ(Widget<ui::Animate>("Animate2").ClipName(), "RES_TRANSFORM");

    StartupFixture decrypt;
    // /encrypt/ opens the decryption page, visible and with Edit3 focused.
    decrypt.system.AddFile("C:\\Brief.doc.orv");
    decrypt.system.SetClipboard("C:\\Brief.doc.orv");
    decrypt.Start("/encrypt/");
    ASSERT_TRUE(decrypt.form);
    EXPECT_EQ(decrypt.ActivePage(), "TabSheet6");
    EXPECT_EQ(decrypt.form->Caption(), "Orvanta-Dateien entschlüsseln");
    EXPECT_TRUE(decrypt.form->Visible());
    EXPECT_TRUE(decrypt.Widget("Edit3").Focused());
    EXPECT_TRUE(decrypt.Widget<ui::Animate>("Animate3").Active());
    EXPECT_EQ(decrypt.Widget<ui::Animate>("Animate3").ClipName(), "RES_TRANSFORM");
}

TEST_F(StartupTest, SplitTaskTakesFilesOnly) {
    system.AddFile("C:\\Film.avi");
    system.AddFolder("C:\\Ordner");
    system.SetClipboard("C:\\Film.avi\r\nC:\\Ordner");
    // Here the split page opens although the shred switch comes first. The folder is dropped
    // because this task keeps files only.
    Start("/TweakShredder/ /split/");
    ASSERT_TRUE(form);
    EXPECT_THAT(form->State().FileList, ElementsAre("C:\\Film.avi"));
    EXPECT_EQ(Text("Memo7"), "Die Datei C:\\Film.avi bearbeiten. Bestimmen Sie zunächst die Aktion:");
    EXPECT_EQ(ActivePage(), "TabSheet8");
    EXPECT_EQ(form->Caption(), "Orvanta-Dateien splitten");
    EXPECT_EQ(Widget<ui::ComboBoxEx>("ComboBoxEx2").ItemIndex(), 0);
    EXPECT_FALSE(Widget<ui::Animate>("Animate4").ClipOpen());

    StartupFixture two;
    two.system.AddFile("C:\\a");
    two.system.AddFile("C:\\b");
    // A bare LF separates clipboard lines as well.
    two.system.SetClipboard("C:\\a\nC:\\b");
    two.Start("/split/");
    EXPECT_EQ(two.Text("Memo7"), "Ausgewählte 2 Objekte bearbeiten? Bestimmen Sie zunächst die Aktion:");
}

// The file named behind the switch survives the start and is deleted only in FormDestroy.
TEST_F(StartupTest, FileNamedBehindTheSwitchIsDeletedAtTheEnd) {
    system.AddFile("C:\\Temp\\liste.tmp", "C:\\a");
    system.SetClipboard("C:\\Programme\\Orvanta\\zelvar.dll");
    Start("/TweakShredder/C:\\Temp\\liste.tmp");
    EXPECT_EQ(form->State().SwitchArgument, "C:\\Temp\\liste.tmp");
    EXPECT_TRUE(system.FileExists("C:\\Temp\\liste.tmp"));
    form->FormDestroy();
    EXPECT_FALSE(system.FileExists("C:\\Temp\\liste.tmp"));
}

// The drive after the wipe switch goes to AddDelItem_ in context 2 as "D:\", 3 units plus one. The
// clipboard is never emptied for this task.
TEST_F(StartupTest, FreeSpaceTaskHandsOnTheDrive) {
    Start("/wipethedrive/D:\\");
    ASSERT_TRUE(form);
    EXPECT_NE(std::find(Engine().calls.begin(), Engine().calls.end(), "AddDelItem_ 2 D:\\ 4"), Engine().calls.end());
    EXPECT_EQ(system.ClipboardEmptyCount(), 0);
}

}  // namespace
}  // namespace zelvar
