// The wizard's pages, buttons and password rules in every task, headless.
#include "tests/unit/support/StartupFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/text/Encoding.h"
#include "tests/unit/support/U8.h"

namespace zelvar {
namespace {

using testing_support::StartupFixture;
using testing_support::U8;

// Runs the application headless through the shared startup fixture, so tests move through pages
// with clicks and keys and read message boxes from the fake system.
class WizardTest : public testing::Test, public StartupFixture {
protected:
    // The clipboard holds the path of the single object to work on and is set before Start. The
    // assertion ends the test when no form was created.
    void StartWithFile(const std::string& switches) {
        system.AddFile("C:\\Daten\\brief.doc", "Brief");
        system.SetClipboard("C:\\Daten\\brief.doc");
        Start(switches);
        ASSERT_TRUE(form);
    }
    // Message box texts in the order they were shown, for comparison with ElementsAre.
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const os::MessageBoxCall& box : system.MessageBoxes()) texts.push_back(box.text);
        return texts;
    }
};

// The space before the period is part of the expected text.
constexpr const char* kTooShort = "Minimale Passwortlänge ist 4 .\nWiederholen Sie die Eingabe!";
constexpr const char* kMismatch = "Passwörter stimmen nicht überein.\nWiederholen Sie die Eingabe!";

// One row: the two entries typed on the password page, and the expected refusal, or null when the
// password must be accepted.
struct PasswordCase {
    const char8_t* first;  // as typed
    const char8_t* second;
    const char* message;  // nullptr: accepted
};

// Expected when both entries match and are long enough but contain a character outside
// Windows-1252.
constexpr const char* kNotWestern =
    "Das Passwort darf nur Zeichen des westeuropäischen Zeichensatzes enthalten: Buchstaben, Ziffern und "
    "Satzzeichen, auch Umlaute wie ä, ö und ü, ß und €, aber zum Beispiel keine kyrillischen, griechischen "
    "oder chinesischen Schriftzeichen.\nWiederholen Sie die Eingabe!";

class EncryptionPasswordTest : public testing::TestWithParam<PasswordCase>, public StartupFixture {};

// The first click leads to the two-field password page with the focus in the first field. After
// typing, the second click has two outcomes. Either it moves on and writes a .orv file beside the
// source, or it refuses, staying on the page with both fields emptied and the first one focused
// again.
TEST_P(EncryptionPasswordTest, AppliesTheRule) {
    system.AddFile("C:\\brief.doc", "Brief");
    system.SetClipboard("C:\\brief.doc");
    Start("/decrypt/");
    ASSERT_TRUE(form);
    Click("Button1");
    ASSERT_EQ(ActivePage(), "TabSheet4");
    EXPECT_TRUE(Widget("Edit1").Focused());
    Widget("Edit1").SetTextUtf8(U8(GetParam().first));
    Widget("Edit2").SetTextUtf8(U8(GetParam().second));
    // Clearing the log here means the checks below see only calls made by the second click, not
    // those made while starting up.
    system.ClearLog();
    Click("Button1");
    if (!GetParam().message) {
        EXPECT_EQ(ActivePage(), "TabSheet5");
        EXPECT_TRUE(system.FileExists("C:\\brief.doc.orv"));
        // No refusal: the only message is the job's summary.
        ASSERT_EQ(system.MessageBoxes().size(), 1u);
        EXPECT_THAT(system.MessageBoxes()[0].text, testing::StartsWith("Verschlüsselung beendet."));
        return;
    }
    EXPECT_EQ(ActivePage(), "TabSheet4");
    // A refused password touches no file: the source is not even opened.
    for (const char* call : {"OpenFile", "MoveFile", "DeleteFile", "SetAttributes", "CreateDirectory"}) {
        EXPECT_THAT(system.LogStartingWith(call), testing::IsEmpty());
    }
    EXPECT_FALSE(system.FileExists("C:\\brief.doc.orv"));
    EXPECT_EQ(system.FileContent("C:\\brief.doc"), "Brief");
    ASSERT_EQ(system.MessageBoxes().size(), 1u);
    EXPECT_EQ(system.MessageBoxes()[0].text, GetParam().message);
    EXPECT_EQ(system.MessageBoxes()[0].caption, "Orvanta");
    // Caption and style are compared exactly, so every refusal shows the same kind of box.
    EXPECT_EQ(system.MessageBoxes()[0].style, 0x1030u);
    EXPECT_EQ(Text("Edit1"), "");
    EXPECT_EQ(Text("Edit2"), "");
    EXPECT_TRUE(Widget("Edit1").Focused());
}

// Worked cases: abc is 3 characters and too short. abc against abcd is also refused as too short,
// so the first entry's length is checked before the two are compared. Case and a trailing space
// count as differences. äöü ß is 5 characters and accepted. äöü is 3 characters and refused,
// though it takes 6 bytes in UTF-8, so characters are counted, not bytes. Ā and the Cyrillic and
// Japanese entries are refused as not western.
INSTANTIATE_TEST_SUITE_P(
    Table, EncryptionPasswordTest,
    testing::Values(PasswordCase{u8"abc", u8"abc", kTooShort}, PasswordCase{u8"abcd", u8"abce", kMismatch},
                    PasswordCase{u8"abc", u8"abcd", kTooShort}, PasswordCase{u8"", u8"", kTooShort},
                    PasswordCase{u8"Abcd", u8"abcd", kMismatch}, PasswordCase{u8"abcd ", u8"abcd", kMismatch},
                    PasswordCase{u8"abcd", u8"abcd", nullptr}, PasswordCase{u8"äöü ß", u8"äöü ß", nullptr},
                    PasswordCase{u8"äöü", u8"äöü", kTooShort}, PasswordCase{u8"€ß«»", u8"€ß«»", nullptr},
                    PasswordCase{u8"пароль", u8"пароль", kNotWestern}, PasswordCase{u8"Ābcd", u8"Ābcd", kNotWestern},
                    PasswordCase{u8"日本語で", u8"日本語で", kNotWestern}));

// The /encrypt/ switch leads to the single-field page TabSheet6. A three-character entry is
// refused there and cleared. Four characters move on to TabSheet7, after which the application has
// terminated.
TEST_F(WizardTest, DecryptionPasswordNeedsFourCharacters) {
    StartWithFile("/encrypt/");
    Widget("Edit3").SetText("abc");
    Click("Button1");
    EXPECT_EQ(ActivePage(), "TabSheet6");
    EXPECT_THAT(Messages(), testing::ElementsAre(kTooShort));
    EXPECT_EQ(Text("Edit3"), "");
    Widget("Edit3").SetText("abcd");
    Click("Button1");
    EXPECT_EQ(ActivePage(), "TabSheet7");
    EXPECT_TRUE(application->Terminated());
}

// Unlike the two-field page, this page accepts Ā. The job runs and decrypts one file, and its
// summary reports that the password held characters outside the western set. Meanwhile äöü is
// still three characters and too short.
TEST_F(WizardTest, DecryptionPasswordCountsAndConvertsAsTheAnsiFieldDid) {
    StartWithFile("/encrypt/");
    // The password field holds what was typed, in UTF-8.
    Widget<ui::Edit>("Edit3").SetTextUtf8(U8(u8"äöü"));
    Click("Button1");
    EXPECT_THAT(Messages(), testing::ElementsAre(kTooShort));
    Widget<ui::Edit>("Edit3").SetTextUtf8(U8(u8"Ābcd"));
    Click("Button1");
    EXPECT_EQ(ActivePage(), "TabSheet7");
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_THAT(Messages()[1], testing::StartsWith("Entschlüsselung beendet.\n\nEntschlüsselt: 1\n"));
    EXPECT_THAT(Messages()[1], testing::HasSubstr("Das Passwort enthielt Zeichen außerhalb des westeuropäischen"));
}

// CheckBox1 unmasks and masks both fields of the two-field page together. A second, independent
// fixture, started with /encrypt/ on a .orv file, shows CheckBox2 doing the same for its single
// field Edit3.
TEST_F(WizardTest, PasswordMaskFollowsTheCheckBoxes) {
    StartWithFile("/decrypt/");
    EXPECT_EQ(Widget<ui::Edit>("Edit1").PasswordChar(), '*');
    Click("CheckBox1");
    EXPECT_EQ(Widget<ui::Edit>("Edit1").PasswordChar(), 0);
    EXPECT_EQ(Widget<ui::Edit>("Edit2").PasswordChar(), 0);
    Click("CheckBox1");
    EXPECT_EQ(Widget<ui::Edit>("Edit2").PasswordChar(), '*');

    StartupFixture decrypt;
    decrypt.system.AddFile("C:\\Daten\\brief.doc.orv", "Brief");
    decrypt.system.SetClipboard("C:\\Daten\\brief.doc.orv");
    decrypt.Start("/encrypt/");
    EXPECT_EQ(decrypt.Widget<ui::Edit>("Edit3").PasswordChar(), '*');
    decrypt.Click("CheckBox2");
    EXPECT_EQ(decrypt.Widget<ui::Edit>("Edit3").PasswordChar(), 0);
    decrypt.Click("CheckBox2");
    EXPECT_EQ(decrypt.Widget<ui::Edit>("Edit3").PasswordChar(), '*');
}

// Choosing RadioButton2 clears RadioButton1, and the first Next then skips TabSheet9 and goes
// straight to TabSheet10 with the joining caption. On the progress page TabSheet11, Button1 does
// nothing, and Button2 sets the cancel request and ends the application.
TEST_F(WizardTest, SplitFlowSkipsTheOptionsWhenJoining) {
    StartWithFile("/split/");
    Click("RadioButton2");
    EXPECT_FALSE(Widget<ui::RadioButton>("RadioButton1").Checked());
    Click("Button1");
    EXPECT_EQ(ActivePage(), "TabSheet10");
    EXPECT_EQ(Widget("Label23").Caption(), "Setze Dateien zusammen. Bitte warten...");
    Click("Button1");
    EXPECT_EQ(ActivePage(), "TabSheet11");
    Click("Button1");  // nothing on the progress page
    EXPECT_EQ(ActivePage(), "TabSheet11");
    Click("Button2");
    EXPECT_TRUE(form->State().CancelRequested);
    EXPECT_TRUE(application->Terminated());
}

// With the default choice, the first Next goes to the options page TabSheet9, and the caption
// speaks of splitting.
TEST_F(WizardTest, SplitFlowShowsTheOptionsWhenSplitting) {
    StartWithFile("/split/");
    Click("Button1");
    EXPECT_EQ(ActivePage(), "TabSheet9");
    EXPECT_EQ(Widget("Label23").Caption(), "Splitte Dateien. Bitte warten...");
    Click("Button1");
    EXPECT_EQ(ActivePage(), "TabSheet10");
}

// Escape on the first page terminates without running a job, and the clipboard file survives
// untouched.
TEST_F(WizardTest, NeinAndEscapeEndTheRunWithoutAJob) {
    StartWithFile("/TweakShredder/");
    form->DialogKey(ui::kKeyEscape);
    EXPECT_TRUE(application->Terminated());
    // The run ends at once: no pause, and the window is not hidden first (it goes with the process).
    EXPECT_THAT(system.SleepCalls(), testing::IsEmpty());
    EXPECT_EQ(testing_support::Engine().calls.size(), 2u);  // Init_ and the log context only
    EXPECT_TRUE(system.FileExists("C:\\Daten\\brief.doc"));
}

// After the form is shown, Enter acts as the first button in the decrypt flow and moves to
// TabSheet4, just as Button1 does.
TEST_F(WizardTest, EnterPressesTheDefaultButton) {
    StartWithFile("/decrypt/");
    form->ShowForm();
    form->DialogKey(ui::kKeyEnter);
    EXPECT_EQ(ActivePage(), "TabSheet4");
}

// Button4 reports the missing help file with its full expected path under the default folder; this
// caption ends with a space, unlike the password refusals. Once the file exists, a second click
// opens no further message box.
TEST_F(WizardTest, HelpNamesTheMissingFileOrCallsTheHelpLibrary) {
    StartWithFile("/TweakShredder/");
    Click("Button4");
    ASSERT_EQ(system.MessageBoxes().size(), 1u);
    EXPECT_EQ(system.MessageBoxes()[0].text,
              "Die Hilfedatei\nC:\\Programme\\Orvanta\\OrvantaHilfedatei.chm\nkann nicht gefunden werden. "
              "Neuinstallation könnte das Problem lösen!");
    EXPECT_EQ(system.MessageBoxes()[0].caption, "Orvanta ");
    system.AddFile("C:\\Programme\\Orvanta\\OrvantaHilfedatei.chm", "ITSF");
    Click("Button4");
    EXPECT_EQ(system.MessageBoxes().size(), 1u);
}

// Filled by RecordWideHelp, which the fake library calls through a plain function pointer with no
// state of its own; the test clears it before use.
std::vector<std::string> wideHelpCalls;

// Records each call as file, command and topic, reading the data argument as a UTF-16 string.
os::WindowId ZV_WINAPI RecordWideHelp(os::WindowId, const char16_t* file, unsigned command, std::uintptr_t data) {
    wideHelpCalls.push_back(text::Utf16ToUtf8(file) + " " + std::to_string(command) + " " +
                            text::Utf16ToUtf8(reinterpret_cast<const char16_t*>(data)));
    return 0;
}

// Any call to the ANSI entry fails the test, so help for this folder must go through the wide
// entry.
os::WindowId ZV_WINAPI RefuseAnsiHelp(os::WindowId, const char*, unsigned, std::uintptr_t) {
    ADD_FAILURE() << "the ANSI help call cannot reach this folder";
    return 0;
}

// A per-user installation lies in the user's profile, and the installer writes its folder through the wide
// calls: a name Windows-1252 cannot spell must still find the engine and the help file.
TEST_F(WizardTest, InstallationFolderOutsideWindows1252FindsTheEngineAndTheHelp) {
    // A Cyrillic folder name, which Windows-1252 cannot spell, is stored as the current user's
    // install location. The engine DLL is placed and registered there, so the wizard must load it
    // from that path.
    const std::string folder = testing_support::U8(u8"C:\\Users\\Дмитрий\\AppData\\Local\\Programs\\Orvanta\\Zelvar");
    system.SetRegText(os::RegRoot::CurrentUser, kFamilyOptionsKey, "InstallLocation", folder);
    system.AddFile(folder + "\\zelvar.dll", "MZ");
    system.RegisterLibrary(folder + "\\zelvar.dll", testing_support::EngineEntryPoints(), true);
    // Both help entries are offered, so the test shows which one the wizard picks.
    system.RegisterLibrary(
        "HHCTRL.OCX", {{"HtmlHelpA", os::FakeOs::Fn(&RefuseAnsiHelp)}, {"HtmlHelpW", os::FakeOs::Fn(&RecordWideHelp)}});
    StartWithFile("/TweakShredder/");
    ASSERT_TRUE(form);
    // The engine path is built from the registry folder with no characters lost on the way.
    EXPECT_EQ(form->State().EnginePath, folder + "\\zelvar.dll");

    Click("Button4");
    ASSERT_EQ(system.MessageBoxes().size(), 1u);
    // The message is compared in UTF-8, with the Cyrillic folder spliced between the fixed parts.
    // Any narrowing of the path to Windows-1252 would show up as a mismatch.
    EXPECT_EQ(system.MessageBoxes()[0].textUtf8,
              text::Windows1252ToUtf8("Die Hilfedatei\n") + folder +
                  text::Windows1252ToUtf8("\\OrvantaHilfedatei.chm\nkann nicht gefunden werden. Neuinstallation "
                                          "könnte das Problem lösen!"));
    wideHelpCalls.clear();
    system.AddFile(folder + "\\OrvantaHilfedatei.chm", "ITSF");
    // The help library is loaded at the first help request that can be answered, and only once.
    EXPECT_THAT(system.LoadLibraryCalls(), testing::Not(testing::Contains("HHCTRL.OCX")));
    Click("Button4");
    Click("Button4");
    EXPECT_THAT(system.LoadLibraryCalls(), testing::Contains("HHCTRL.OCX").Times(1));
    EXPECT_EQ(system.MessageBoxes().size(), 1u);
    // Both clicks reach the wide entry with command 0 and the topic intro.htm.
    EXPECT_THAT(wideHelpCalls, testing::ElementsAre(folder + "\\OrvantaHilfedatei.chm 0 intro.htm",
                                                    folder + "\\OrvantaHilfedatei.chm 0 intro.htm"));
}

// In the crypt tasks Button3 is the help button, so its click gives the missing-help message.
TEST_F(WizardTest, CryptTasksUseTheThirdButtonForHelp) {
    StartWithFile("/decrypt/");
    Click("Button3");
    EXPECT_NE(system.MessageBoxes().at(0).text.find("OrvantaHilfedatei.chm"), std::string::npos);
}

}  // namespace
}  // namespace zelvar
