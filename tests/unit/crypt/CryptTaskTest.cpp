// The encryption and decryption tasks on the main form: question, pages, cancel, shredding of the
// completed sources and the summary, headless with the fake machine and engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/crypt/CryptTestSupport.h"
#include "tests/unit/support/StartupFixture.h"

namespace zelvar {
namespace {

using crypt_test::Pattern;
using testing::HasSubstr;
using testing::StartsWith;
using testing_support::Engine;
using testing_support::StartupFixture;

class CryptTaskTest : public testing::Test, public StartupFixture {
protected:
    void StartEncryption(const std::string& clipboard) {
        system.SetClipboard(clipboard);
        Start("/decrypt/");
        ASSERT_TRUE(form);
        Click("Button1");
        Widget("Edit1").SetText("geheim");
        Widget("Edit2").SetText("geheim");
    }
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
    StartEncryption("C:\\w\\eins.txt\r\nC:\\w\\zwei.txt\r\nC:\\w\\schon.txt\r\nC:\\w\\ordner");
    Widget<ui::CheckBox>("CheckBox5").SetChecked(true);
    bool runningSeen = false;
    application->AtProcessMessages(1, [&] {
        runningSeen = form->JobRunning() && !Widget("Button1").Enabled() && Widget("Button2").Caption() == "&Abbrechen";
    });
    Click("Button1");

    EXPECT_TRUE(runningSeen);
    EXPECT_FALSE(form->JobRunning());
    EXPECT_EQ(Widget<ui::ProgressBar>("ProgressBar3").Max(), 4);
    EXPECT_EQ(Widget<ui::ProgressBar>("ProgressBar3").Position(), 3);
    for (const char* target : {"C:\\w\\eins.txt.orv", "C:\\w\\zwei.txt.orv", "C:\\w\\ordner\\drei.txt.orv"}) {
        EXPECT_TRUE(system.FileExists(target)) << target;
    }
    EXPECT_EQ(system.FileContent("C:\\w\\schon.txt.orv"), "an earlier encryption");
    EXPECT_THAT(ShreddedItems(), testing::ElementsAre(HasSubstr("C:\\w\\eins.txt "), HasSubstr("C:\\w\\zwei.txt "),
                                                      HasSubstr("C:\\w\\ordner\\drei.txt ")));
    EXPECT_FALSE(system.FileExists("C:\\w\\eins.txt"));
    EXPECT_TRUE(system.FileExists("C:\\w\\schon.txt"));
    ASSERT_GE(system.MessageBoxes().size(), 1u);
    const std::string& summary = system.MessageBoxes()[0].text;
    EXPECT_THAT(summary,
                StartsWith("Verschlüsselung beendet.\n\nVerschlüsselt: 3\nÜbersprungen: 1\nFehlgeschlagen: 0"));
    EXPECT_THAT(summary, HasSubstr("C:\\w\\schon.txt: Zieldatei existiert bereits"));
    EXPECT_EQ(system.MessageBoxes()[0].caption, "Orvanta");
    EXPECT_EQ(Text("Edit1"), "");
    EXPECT_TRUE(application->Terminated());
}

TEST_F(CryptTaskTest, SourcesTheEngineLeavesAreNamedToTheUser) {
    system.AddFile("C:\\w\\eins.txt", Pattern(100));
    Engine().survivors.insert("C:\\W\\EINS.TXT");
    StartEncryption("C:\\w\\eins.txt");
    Widget<ui::CheckBox>("CheckBox5").SetChecked(true);
    Click("Button1");
    ASSERT_EQ(system.MessageBoxes().size(), 2u);
    EXPECT_EQ(system.MessageBoxes()[1].text,
              "Folgende Originaldateien konnten nicht vernichtet werden:\nC:\\w\\eins.txt");
}

TEST_F(CryptTaskTest, CancelDuringTheJobShredsNothing) {
    for (const char* name : {"C:\\w\\1.bin", "C:\\w\\2.bin", "C:\\w\\3.bin"}) system.AddFile(name, Pattern(40 * 12000));
    StartEncryption("C:\\w");
    Widget<ui::CheckBox>("CheckBox5").SetChecked(true);
    // Queued messages at every check: at the start of each file, after each group of 32 chunks, and
    // at the start and after each group of the read-back that proves a target before its source is
    // shredded. The eighth time is after the first group of the second file.
    system.SetTickStep(20);
    application->AtProcessMessages(application->ProcessMessagesCalls() + 8, [&] { Click("Button2"); });
    Click("Button1");
    EXPECT_TRUE(form->State().CancelRequested);
    EXPECT_FALSE(form->JobRunning());
    EXPECT_TRUE(ShreddedItems().empty());
    EXPECT_TRUE(system.FileExists("C:\\w\\1.bin.orv"));
    EXPECT_FALSE(system.FileExists("C:\\w\\2.bin.orv"));
    EXPECT_FALSE(system.FileExists("C:\\w\\3.bin.orv"));
    ASSERT_EQ(system.MessageBoxes().size(), 1u);
    EXPECT_THAT(system.MessageBoxes()[0].text, StartsWith("Verschlüsselung abgebrochen."));
    EXPECT_THAT(system.MessageBoxes()[0].text, HasSubstr("Nicht bearbeitet: 1"));
    EXPECT_TRUE(application->Terminated());
}

TEST_F(CryptTaskTest, DecryptionShowsItsOwnPageAndNeverShreds) {
    system.AddFile("C:\\w\\a.txt", Pattern(777));
    StartEncryption("C:\\w\\a.txt");
    Click("Button1");
    ASSERT_TRUE(system.DeleteFile("C:\\w\\a.txt"));

    StartupFixture decrypt;
    decrypt.system.AddFile("C:\\w\\a.txt.orv", *system.FileContent("C:\\w\\a.txt.orv"));
    decrypt.system.SetClipboard("C:\\w\\a.txt.orv");
    decrypt.Start("/encrypt/");
    decrypt.Widget("Edit3").SetText("geheim");
    decrypt.Click("Button1");
    EXPECT_EQ(decrypt.ActivePage(), "TabSheet7");
    EXPECT_EQ(decrypt.system.FileContent("C:\\w\\a.txt"), Pattern(777));
    EXPECT_EQ(decrypt.Widget<ui::ProgressBar>("ProgressBar5").Position(), 1);
    EXPECT_TRUE(decrypt.system.FileExists("C:\\w\\a.txt.orv"));
    EXPECT_THAT(decrypt.system.MessageBoxes().at(0).text, StartsWith("Entschlüsselung beendet.\n\nEntschlüsselt: 1"));
}

}  // namespace
}  // namespace zelvar
