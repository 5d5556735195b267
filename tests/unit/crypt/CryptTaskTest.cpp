// The encryption and decryption tasks on the main form: question, pages, cancel, shredding of the
// completed sources and the summary, headless with the fake machine and engine.
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/crypt/CryptTestSupport.h"
#include "tests/unit/support/StartupFixture.h"
#include "tests/unit/support/U8.h"
#include "platform/text/Encoding.h"
#include "zelvar/shredding/Report.h"

namespace zelvar {
namespace {

using crypt_test::Pattern;
using testing::HasSubstr;
using testing::StartsWith;
using testing_support::Engine;
using testing_support::StartupFixture;

class CryptTaskTest : public testing::Test, public StartupFixture {
protected:
    // Starts the program with "/decrypt/", which in these tests opens the encryption question for
    // the clipboard's paths. It answers the question with Button1 and types the same password into
    // both fields; the test itself then starts the job with a further click on Button1.
    void StartEncryption(const std::string& clipboard) {
        system.SetClipboard(clipboard);
        Start("/decrypt/");
        ASSERT_TRUE(form);
        Click("Button1");
        Widget("Edit1").SetText("geheim");
        Widget("Edit2").SetText("geheim");
    }
    // Collects the fake engine's calls that begin with "AddDelItemW_" (rfind at position 0 is a
    // prefix test); each match is one source handed over for shredding.
    std::vector<std::string> ShreddedItems() const {
        std::vector<std::string> items;
        for (const std::string& call : Engine().calls) {
            if (call.rfind("AddDelItemW_", 0) == 0) items.push_back(call);
        }
        return items;
    }
};

TEST_F(CryptTaskTest, QuestionNamesOneObjectOrCountsThem) {
    system.AddFile("C:\\a.txt");
    StartEncryption("C:\\a.txt");
    EXPECT_EQ(Text("Memo3"),
              "Die Datei C:\\a.txt mit 256 Bit AES verschlüsseln? Falls Sie das Passwort vergessen, gibt es keine "
              "Möglichkeit die Datei wieder zu entschlüsseln!");
    // A second fixture gives a fresh machine. Only one of its two clipboard lines exists, yet the
    // question still counts both.
    StartupFixture many;
    many.system.AddFile("C:\\a.txt");
    many.system.SetClipboard("C:\\a.txt\r\nC:\\gibtsnicht\r\n");
    many.Start("/decrypt/");
    EXPECT_THAT(many.Text("Memo3"), StartsWith("Ausgewählte 2 Objekte mit 256 Bit AES verschlüsseln?"));
}

TEST_F(CryptTaskTest, EncryptsFilesAndAFolderThenShredsOnlyTheCompletedSources) {
    system.AddFile("C:\\w\\eins.txt", Pattern(30000, 1));
    system.AddFile("C:\\w\\zwei.txt", Pattern(5, 2));
    system.AddFile("C:\\w\\ordner\\drei.txt", Pattern(12000, 3));
    system.AddFile("C:\\w\\schon.txt", "x");
    system.AddFile("C:\\w\\schon.txt.orv", "an earlier encryption");
    // The folder "ordner" is scanned, so the job covers four files: eins, zwei and drei are
    // encrypted, and schon already has a target and is skipped.
    StartEncryption("C:\\w\\eins.txt\r\nC:\\w\\zwei.txt\r\nC:\\w\\schon.txt\r\nC:\\w\\ordner");
    // CheckBox5 turns on the shredding of the sources after encryption.
    Widget<ui::CheckBox>("CheckBox5").SetChecked(true);
    // On Windows a pending quit closes a message box the moment it opens.
    std::vector<bool> endedBeforeBox;
    std::vector<std::size_t> shreddedBeforeBox;
    system.SetMessageBoxHandler([&](const os::MessageBoxCall&) {
        endedBeforeBox.push_back(application->Terminated());
        shreddedBeforeBox.push_back(ShreddedItems().size());
        return os::kIdOk;
    });
    bool runningSeen = false;
    // At the job's first message pump, the form must show the job as running: Button1 disabled and
    // Button2 relabelled to cancel.
    application->AtProcessMessages(1, [&] {
        runningSeen = form->JobRunning() && !Widget("Button1").Enabled() && Widget("Button2").Caption() == "&Abbrechen";
    });
    Click("Button1");

    EXPECT_TRUE(runningSeen);
    EXPECT_FALSE(form->JobRunning());
    // Four files in all and three encrypted, so the bar ends at 3 of 4.
    EXPECT_EQ(Widget<ui::ProgressBar>("ProgressBar3").Max(), 4);
    EXPECT_EQ(Widget<ui::ProgressBar>("ProgressBar3").Position(), 3);
    for (const char* target : {"C:\\w\\eins.txt.orv", "C:\\w\\zwei.txt.orv", "C:\\w\\ordner\\drei.txt.orv"}) {
        EXPECT_TRUE(system.FileExists(target)) << target;
    }
    // The earlier target is neither overwritten nor removed.
    EXPECT_EQ(system.FileContent("C:\\w\\schon.txt.orv"), "an earlier encryption");
    EXPECT_THAT(ShreddedItems(), testing::ElementsAre(HasSubstr("C:\\w\\eins.txt "), HasSubstr("C:\\w\\zwei.txt "),
                                                      HasSubstr("C:\\w\\ordner\\drei.txt ")));
    EXPECT_FALSE(system.FileExists("C:\\w\\eins.txt"));
    // Only completed sources reach the engine, so schon.txt stays on disk.
    EXPECT_TRUE(system.FileExists("C:\\w\\schon.txt"));
    ASSERT_GE(system.MessageBoxes().size(), 1u);
    const std::string& summary = system.MessageBoxes()[0].text;
    // Three encrypted, one skipped and none failed; the skipped file is named with its reason
    // below.
    EXPECT_THAT(summary,
                StartsWith("Verschlüsselung beendet.\n\nVerschlüsselt: 3\nÜbersprungen: 1\nFehlgeschlagen: 0"));
    EXPECT_THAT(summary, HasSubstr("C:\\w\\schon.txt: Zieldatei existiert bereits"));
    // One summary of both, after the shredding and before the after-work action ends the program.
    EXPECT_THAT(summary, testing::EndsWith("\n\nOriginaldateien vernichtet: 3"));
    EXPECT_EQ(system.MessageBoxes().size(), 1u);
    // When the only box opened, the program had not yet ended and all three sources had already
    // been handed to the engine.
    EXPECT_THAT(endedBeforeBox, testing::ElementsAre(false));
    EXPECT_THAT(shreddedBeforeBox, testing::ElementsAre(3u));
    EXPECT_EQ(system.MessageBoxes()[0].caption, "Orvanta");
    // The password field is emptied once the job is done.
    EXPECT_EQ(Text("Edit1"), "");
    EXPECT_TRUE(application->Terminated());
}

TEST_F(CryptTaskTest, SourcesTheEngineLeavesAreNamedToTheUser) {
    system.AddFile("C:\\w\\eins.txt", Pattern(100));
    // Marks this source as one the fake engine leaves in place. The set holds upper-case paths,
    // yet the summary shows the path as the user gave it.
    Engine().survivors.insert("C:\\W\\EINS.TXT");
    StartEncryption("C:\\w\\eins.txt");
    Widget<ui::CheckBox>("CheckBox5").SetChecked(true);
    Click("Button1");
    ASSERT_EQ(system.MessageBoxes().size(), 1u);
    EXPECT_THAT(system.MessageBoxes()[0].text,
                testing::EndsWith("\n\nOriginaldateien vernichtet: 0\nOriginaldateien nicht vernichtet: 1\n"
                                  "C:\\w\\eins.txt (Fehler beim Vernichten)"));
    // A source left behind turns the summary into a warning.
    EXPECT_EQ(system.MessageBoxes()[0].style & os::kMbIconWarning, os::kMbIconWarning);
    EXPECT_TRUE(application->Terminated());
}

// The summary names every file as it is, whatever its script: a skipped one with its reason, a source the
// engine left; the program's words around them read right, and a flash drive adds its note once.
TEST(CryptTaskNamesTest, TheSummaryNamesEveryFileExactlyAndNotesAFlashDrive) {
    using testing_support::U8;
    // Both names hold characters outside Windows-1252, so the box must be the UTF-8 kind and show
    // them byte for byte.
    const std::string left = U8(u8"C:\\w\\Отчёт 😀.txt");
    const std::string skipped = U8(u8"C:\\w\\Αρχείο 文件.txt");
    // Each pass uses its own fixture; only the drive's media type differs between the two.
    for (const bool flash : {false, true}) {
        SCOPED_TRACE(flash);
        StartupFixture run;
        run.system.SetDriveMedia('C', os::DriveMedia{flash});
        run.system.AddFile(left, Pattern(100));
        run.system.AddFile(skipped, "x");
        run.system.AddFile(skipped + ".orv", "an earlier encryption");
        // The engine's set takes the upper-case form of the name, built with UpperAnsi.
        Engine().survivors.insert(UpperAnsi(left));
        run.system.SetClipboard(left + "\r\n" + skipped);
        run.Start("/decrypt/");
        run.Click("Button1");
        run.Widget("Edit1").SetText("geheim");
        run.Widget("Edit2").SetText("geheim");
        run.Widget<ui::CheckBox>("CheckBox5").SetChecked(true);
        run.Click("Button1");
        ASSERT_EQ(run.system.MessageBoxes().size(), 1u);
        const os::MessageBoxCall& box = run.system.MessageBoxes()[0];
        EXPECT_EQ(box.kind, os::MessageBoxKind::MessageBoxExUtf8);
        // The note for drive C is made in Windows-1252 and converted, since the box text is UTF-8.
        // It follows the shredding lines only on the flash-drive pass.
        const std::string note = text::Windows1252ToUtf8(FlashDriveNote({"C:"}));
        EXPECT_EQ(box.textUtf8,
                  U8(u8"Verschlüsselung beendet.\n\nVerschlüsselt: 1\nÜbersprungen: 1\nFehlgeschlagen: 0\n\n"
                     u8"Übersprungen:\n") +
                      skipped + U8(u8": Zieldatei existiert bereits und wird nicht überschrieben") +
                      "\n\nOriginaldateien vernichtet: 0\nOriginaldateien nicht vernichtet: 1\n" + left +
                      " (Fehler beim Vernichten)" + (flash ? "\n\n" + note : std::string()));
        // The source the engine left is still on disk.
        EXPECT_TRUE(run.system.FileExists(left));
    }
}

// The shredding of the sources stops at "&Abbrechen" like any shredding job: the engine is told, no
// after-work action follows, and the summary says what became of each source.
TEST_F(CryptTaskTest, CancelWhileTheSourcesAreShreddedStopsTheEngine) {
    system.AddFile("C:\\w\\eins.txt", Pattern(100, 1));
    system.AddFile("C:\\w\\zwei.txt", Pattern(100, 2));
    // Sets an after-work action in the options key; the empty ExitWindowsCalls below shows it is
    // not carried out after a cancel.
    system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "ActionAfterWork", "3");
    // The fake engine's scripted answers: one progress poll on eins.txt, then an empty poll.
    Engine().script = {testing_support::EnginePoll{"Überschreibe", "C:\\w\\eins.txt", 10, 1, 3, 9},
                       testing_support::EnginePoll{}};
    StartEncryption("C:\\w");
    Widget<ui::CheckBox>("CheckBox5").SetChecked(true);
    bool pressed = false;
    // Registers a hook on every later pump up to 199. The first hook that finds TabSheet2 active
    // presses Button2, and the flag keeps every later hook from pressing again.
    for (int call = application->ProcessMessagesCalls() + 1; call < 200; ++call) {
        application->AtProcessMessages(call, [&] {
            if (pressed || ActivePage() != "TabSheet2") return;
            pressed = true;
            Click("Button2");
        });
    }
    Click("Button1");
    ASSERT_TRUE(pressed);
    // Exactly one "ende_" call, so the engine is told to stop once.
    EXPECT_EQ(std::count_if(Engine().calls.begin(), Engine().calls.end(),
                            [](const std::string& call) { return call.rfind("ende_", 0) == 0; }),
              1);
    EXPECT_TRUE(system.ExitWindowsCalls().empty());
    ASSERT_EQ(system.MessageBoxes().size(), 1u);
    EXPECT_THAT(system.MessageBoxes()[0].text,
                testing::EndsWith("\n\nOriginaldateien vernichtet: 0\nVernichten der Originaldateien abgebrochen.\n"
                                  "Originaldateien nicht vernichtet: 2\nC:\\w\\eins.txt (Fehler beim Vernichten)\n"
                                  "C:\\w\\zwei.txt (Fehler beim Vernichten)"));
    // The press came before any source was shredded, so eins.txt remains.
    EXPECT_TRUE(system.FileExists("C:\\w\\eins.txt"));
    EXPECT_TRUE(application->Terminated());
}

TEST_F(CryptTaskTest, CancelDuringTheJobShredsNothing) {
    // Each file is 40 * 12000 = 480000 bytes, so encrypting one spans several of the checks
    // described below.
    for (const char* name : {"C:\\w\\1.bin", "C:\\w\\2.bin", "C:\\w\\3.bin"}) system.AddFile(name, Pattern(40 * 12000));
    StartEncryption("C:\\w");
    Widget<ui::CheckBox>("CheckBox5").SetChecked(true);
    // Queued messages at every check: at the start of each file, after each group of 32 chunks, and
    // at the start and after each group of the read-back that proves a target before its source is
    // shredded. The eighth time is after the first group of the second file.
    system.SetTickStep(20);
    // The count starts from the pumps already made during setup, so the hook fires at the job's
    // eighth check.
    application->AtProcessMessages(application->ProcessMessagesCalls() + 8, [&] { Click("Button2"); });
    Click("Button1");
    // The cancel is recorded in the form state, and the job has ended.
    EXPECT_TRUE(form->State().CancelRequested);
    EXPECT_FALSE(form->JobRunning());
    EXPECT_TRUE(ShreddedItems().empty());
    // The first file finished before the press and keeps its target; neither of the other two has
    // one.
    EXPECT_TRUE(system.FileExists("C:\\w\\1.bin.orv"));
    EXPECT_FALSE(system.FileExists("C:\\w\\2.bin.orv"));
    EXPECT_FALSE(system.FileExists("C:\\w\\3.bin.orv"));
    ASSERT_EQ(system.MessageBoxes().size(), 1u);
    EXPECT_THAT(system.MessageBoxes()[0].text, StartsWith("Verschlüsselung abgebrochen."));
    EXPECT_THAT(system.MessageBoxes()[0].text, HasSubstr("Nicht bearbeitet: 1"));
    // Even the finished first source is not shredded after a cancel.
    EXPECT_THAT(system.MessageBoxes()[0].text,
                testing::EndsWith("\n\nOriginaldateien nicht vernichtet: Abbruch durch Benutzerwunsch"));
    EXPECT_TRUE(application->Terminated());
}

TEST_F(CryptTaskTest, DecryptionShowsItsOwnPageAndNeverShreds) {
    system.AddFile("C:\\w\\a.txt", Pattern(777));
    StartEncryption("C:\\w\\a.txt");
    // CheckBox5 stays off, so the source is kept. The test deletes it so that decryption can write
    // the file anew, and the assertion proves it was still there.
    Click("Button1");
    ASSERT_TRUE(system.DeleteFile("C:\\w\\a.txt"));

    // The decryption runs on a fresh machine that holds only a copy of the encrypted file.
    StartupFixture decrypt;
    decrypt.system.AddFile("C:\\w\\a.txt.orv", *system.FileContent("C:\\w\\a.txt.orv"));
    decrypt.system.SetClipboard("C:\\w\\a.txt.orv");
    // "/encrypt/" opens the decryption side here, which has a single password field, Edit3.
    decrypt.Start("/encrypt/");
    decrypt.Widget("Edit3").SetText("geheim");
    decrypt.Click("Button1");
    EXPECT_EQ(decrypt.ActivePage(), "TabSheet7");
    EXPECT_EQ(decrypt.system.FileContent("C:\\w\\a.txt"), Pattern(777));
    EXPECT_EQ(decrypt.Widget<ui::ProgressBar>("ProgressBar5").Position(), 1);
    // The encrypted file is kept after decryption.
    EXPECT_TRUE(decrypt.system.FileExists("C:\\w\\a.txt.orv"));
    EXPECT_THAT(decrypt.system.MessageBoxes().at(0).text, StartsWith("Entschlüsselung beendet.\n\nEntschlüsselt: 1"));
}

// A wrong password shows where the target's type has a signature: the PDF does not begin as a PDF.
TEST_F(CryptTaskTest, DecryptingWithAWrongPasswordNamesTheTargetsThatDoNotFitTheirType) {
    // Only the PDF has a signature to test; the text file counts as not checkable in both passes.
    const std::string pdf = "%PDF-1.7\n" + Pattern(20000, 5);
    system.AddFile("C:\\w\\bericht.pdf", pdf);
    system.AddFile("C:\\w\\notiz.txt", Pattern(50, 6));
    StartEncryption("C:\\w");
    Click("Button1");
    const std::string encryptedPdf = *system.FileContent("C:\\w\\bericht.pdf.orv");
    const std::string encryptedText = *system.FileContent("C:\\w\\notiz.txt.orv");

    // "Geheim" differs from the right password only in the case of its first letter.
    for (const auto& [password, suspicious] : {std::pair<std::string, bool>{"geheim", false}, {"Geheim", true}}) {
        SCOPED_TRACE(password);
        StartupFixture decrypt;
        decrypt.system.AddFile("C:\\w\\bericht.pdf.orv", encryptedPdf);
        decrypt.system.AddFile("C:\\w\\notiz.txt.orv", encryptedText);
        decrypt.system.SetClipboard("C:\\w\\bericht.pdf.orv\r\nC:\\w\\notiz.txt.orv");
        decrypt.Start("/encrypt/");
        decrypt.Widget("Edit3").SetText(password);
        decrypt.Click("Button1");
        ASSERT_EQ(decrypt.system.MessageBoxes().size(), 1u);
        const os::MessageBoxCall& box = decrypt.system.MessageBoxes()[0];
        // With the wrong password, the PDF's decrypted start lacks its header. It is counted and
        // named as suspicious instead of decrypted, while the text file still counts as decrypted.
        if (suspicious) {
            EXPECT_THAT(box.text, StartsWith("Entschlüsselung beendet.\n\nEntschlüsselt: 1\nDavon nicht prüfbar: 1\n"
                                             "Passwort vermutlich falsch: 1\nÜbersprungen: 0\nFehlgeschlagen: 0"));
            EXPECT_THAT(box.text, HasSubstr("\n\nPasswort vermutlich falsch (der Anfang der Datei passt nicht zu "
                                            "ihrem Dateityp; die Datei wurde behalten):\nC:\\w\\bericht.pdf"));
            EXPECT_EQ(box.style & os::kMbIconWarning, os::kMbIconWarning);
            // The target stays, as the format cannot say for sure.
            EXPECT_EQ(decrypt.system.FileContent("C:\\w\\bericht.pdf")->size(), pdf.size());
        } else {
            EXPECT_THAT(box.text, StartsWith("Entschlüsselung beendet.\n\nEntschlüsselt: 2\nDavon nicht prüfbar: 1\n"
                                             "Passwort vermutlich falsch: 0\n"));
            // A clean run shows no warning icon and restores the PDF byte for byte.
            EXPECT_EQ(box.style & os::kMbIconWarning, 0u);
            EXPECT_EQ(decrypt.system.FileContent("C:\\w\\bericht.pdf"), pdf);
        }
    }
}

}  // namespace
}  // namespace zelvar
