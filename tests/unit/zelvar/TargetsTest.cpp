// Collecting files and folders and the confirmation sentence, on a fake tree.
#include "platform/os/fake/FakeOs.h"
#include "zelvar/shredding/Targets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace zelvar {
namespace {

using testing::ElementsAre;

// Builds one fake tree for every test: drive C holds Daten with a.txt, the hidden read-only
// Unter\b.txt, the empty folder Leer and z.txt, and drive D is a fixed FAT32 drive.
class TargetsTest : public testing::Test {
protected:
    TargetsTest() {
        system.AddDrive('C');
        system.AddDrive('D', os::DriveType::Fixed, "FAT32");
        system.AddFile("C:\\Daten\\a.txt", "a");
        system.AddFile("C:\\Daten\\Unter\\b.txt", "b", os::kAttrHidden | os::kAttrReadOnly);
        system.AddFolder("C:\\Daten\\Leer");
        system.AddFile("C:\\Daten\\z.txt", "z");
    }
    // Collects into the fixture's two lists, which tests clear themselves between calls. The
    // cancel flag goes in by address, so a test can set it before the call. The second flag stays
    // false here, unlike the recycle bin scan further down.
    void Collect(const StringList& objects) { CollectTargets(system, objects, files, folders, {&cancel, false}); }

    os::FakeOs system;
    StringList files;
    StringList folders;
    bool cancel = false;
};

// The walk is depth first in name order: a.txt, then the empty Leer, then Unter and its b.txt,
// then z.txt. The folder list holds each folder before anything inside it, so Daten comes first.
TEST_F(TargetsTest, FolderComesBeforeItsContentsDepthFirst) {
    Collect({"C:\\Daten"});
    EXPECT_THAT(files, ElementsAre("C:\\Daten\\a.txt", "C:\\Daten\\Unter\\b.txt", "C:\\Daten\\z.txt"));
    EXPECT_THAT(folders, ElementsAre("C:\\Daten", "C:\\Daten\\Leer", "C:\\Daten\\Unter"));
}

// The folder is listed exactly as given, with its backslash. The file below it is joined with a
// single backslash, giving Unter\b.txt and not two backslashes before b.txt.
TEST_F(TargetsTest, TrailingBackslashIsKeptInTheListButNotDoubledBelowIt) {
    Collect({"C:\\Daten\\Unter\\"});
    EXPECT_THAT(folders, ElementsAre("C:\\Daten\\Unter\\"));
    EXPECT_THAT(files, ElementsAre("C:\\Daten\\Unter\\b.txt"));
}

// Results follow the order of the given objects. The missing fehlt.txt adds nothing, and the
// quoted repeat of x.bin adds no second entry.
TEST_F(TargetsTest, FileThenFolderInClipboardOrder) {
    system.AddFile("C:\\x.bin");
    Collect({"C:\\x.bin", "C:\\Daten\\Unter", "C:\\fehlt.txt", "\"C:\\x.bin\""});
    EXPECT_THAT(files, ElementsAre("C:\\x.bin", "C:\\Daten\\Unter\\b.txt"));
    EXPECT_THAT(folders, ElementsAre("C:\\Daten\\Unter"));
}

// A whole drive is walked, yet the root itself never appears among the folders. Recycle bin
// folders at the root are skipped whatever their case. A folder named RECYCLER deeper down, here
// under Daten, is an ordinary folder, and its c.txt is kept.
TEST_F(TargetsTest, DriveRootIsScannedButNeverListedAndRecycleBinsAreLeftOut) {
    system.AddFile("C:\\RECYCLED\\Dc1.txt");
    system.AddFile("C:\\recycler\\S-1\\Dc2.txt");
    system.AddFile("C:\\Daten\\RECYCLER\\c.txt");
    Collect({"C:\\"});
    for (const std::string& folder : folders) EXPECT_NE(folder, "C:\\");
    for (const std::string& file : files) EXPECT_EQ(file.find("RECYCLED"), std::string::npos) << file;
    EXPECT_NE(std::find(files.begin(), files.end(), "C:\\Daten\\RECYCLER\\c.txt"), files.end());
    EXPECT_EQ(std::find(files.begin(), files.end(), "C:\\recycler\\S-1\\Dc2.txt"), files.end());
}

// Naming the recycle bin itself, even in another case than the folder on disk, yields empty lists
// rather than its contents.
TEST_F(TargetsTest, NamedRecycledFolderIsNeitherListedNorEntered) {
    system.AddFile("C:\\RECYCLED\\Dc1.txt");
    Collect({"C:\\Recycled"});
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(folders.empty());
}

// The link is listed as a folder, but nothing behind it is collected. The same holds when the link
// is the named object itself: one folder and no files.
TEST_F(TargetsTest, LinkedFolderIsCollectedButNeverEntered) {
    system.AddFile("D:\\Fremd\\wichtig.txt", "bleibt");
    system.AddLink("C:\\Daten\\Verweis");
    system.AddFile("C:\\Daten\\Verweis\\wichtig.txt", "hinter dem Link");
    Collect({"C:\\Daten"});
    EXPECT_NE(std::find(folders.begin(), folders.end(), "C:\\Daten\\Verweis"), folders.end());
    for (const std::string& file : files) EXPECT_EQ(file.find("Verweis\\"), std::string::npos) << file;

    files.clear();
    folders.clear();
    Collect({"C:\\Daten\\Verweis"});
    EXPECT_THAT(folders, ElementsAre("C:\\Daten\\Verweis"));
    EXPECT_TRUE(files.empty());
}

// With the second flag true, only Dc1.doc and the file under Dc2 are kept. INFO2, desktop.ini and
// myinfo.txt are all left out, while the subfolder Dc2 is still entered and listed.
TEST_F(TargetsTest, RecycleBinScanLeavesOutIndexFilesAndDesktopIni) {
    system.AddFile("C:\\RECYCLER\\S\\INFO2");
    system.AddFile("C:\\RECYCLER\\S\\desktop.ini");
    system.AddFile("C:\\RECYCLER\\S\\Dc1.doc");
    system.AddFile("C:\\RECYCLER\\S\\myinfo.txt");
    system.AddFile("C:\\RECYCLER\\S\\Dc2\\x.txt");
    Scan_Files(system, "C:\\RECYCLER\\S", files, folders, {&cancel, true});
    EXPECT_THAT(files, ElementsAre("C:\\RECYCLER\\S\\Dc1.doc", "C:\\RECYCLER\\S\\Dc2\\x.txt"));
    EXPECT_THAT(folders, ElementsAre("C:\\RECYCLER\\S\\Dc2"));
}

// A set cancel flag still lets the named folder itself be listed, but stops before any entry
// inside it. A folder whose listing fails behaves the same: it is listed, with nothing collected
// from it.
TEST_F(TargetsTest, CancelStopsTheScanAndUnlistableFolderGivesNothing) {
    cancel = true;
    Collect({"C:\\Daten"});
    EXPECT_TRUE(files.empty());
    EXPECT_THAT(folders, ElementsAre("C:\\Daten"));
    folders.clear();
    cancel = false;
    system.FailListing("C:\\Daten\\Unter");
    Collect({"C:\\Daten\\Unter"});
    EXPECT_TRUE(files.empty());
    EXPECT_THAT(folders, ElementsAre("C:\\Daten\\Unter"));
}

// E is a removable drive with no medium. Asking about it must neither raise a critical error box
// nor leave the error mode changed from the 0 set just before. The last three checks show that
// names match regardless of case, that a folder is not a file, and that a folder path with a
// trailing backslash still counts as a folder.
TEST_F(TargetsTest, ExistenceTestsRestoreTheErrorModeAndShowNoErrorBox) {
    system.AddDrive('E', os::DriveType::Removable);
    system.SetDrivePresent('E', false);
    (void)system.SetErrorMode(0);
    EXPECT_FALSE(TestFileExists(system, "E:\\a.txt"));
    EXPECT_FALSE(TestDirectoryExists(system, "E:\\"));
    EXPECT_EQ(system.CriticalErrorBoxes(), 0);
    EXPECT_EQ(system.ErrorMode(), 0u);
    EXPECT_TRUE(TestFileExists(system, "c:\\daten\\A.TXT"));
    EXPECT_FALSE(TestFileExists(system, "C:\\Daten"));
    EXPECT_TRUE(TestDirectoryExists(system, "C:\\Daten\\"));
}

// One row of the table: the objects as given, the count handed in as collected, and the exact
// sentence expected.
struct SentenceCase {
    std::vector<std::string> objects;
    std::size_t collected;
    const char* sentence;
};

class SentenceTest : public testing::TestWithParam<SentenceCase> {};

TEST_P(SentenceTest, NamesWhatWillBeDestroyed) {
    os::FakeOs system;
    system.AddDrive('C');
    system.AddFile("C:\\a.txt");
    system.AddFolder("C:\\Ordner");
    const SentenceCase& c = GetParam();
    EXPECT_EQ(ConfirmationSentence(system, c.objects, c.collected, "M"), c.sentence);
}

// The rows trace the choice of sentence. A recycle bin folder asks to empty that drive's bin. One
// file or one folder is named, keeping a trailing backslash. A drive root asks to empty the drive.
// One missing object with 0 collected says nothing can be deleted. Two objects with 22 collected
// print 22, so the number comes from the count, not the list. An empty list still gives the plural
// form with 0.
INSTANTIATE_TEST_SUITE_P(
    Table, SentenceTest,
    testing::Values(
        SentenceCase{{"C:\\RECYCLED"}, 0,
                     "Wollen Sie den Inhalt der Papierkorbs auf Laufwerk  \"C:\" mit der Methode \"M\" wirklich "
                     "endgültig leeren?"},
        SentenceCase{{"C:\\a.txt"}, 1,
                     "Sind Sie sicher, dass Sie die Datei  \"C:\\a.txt\" mit der Methode \"M\" endgültig löschen "
                     "wollen?"},
        SentenceCase{{"C:\\Ordner\\"}, 1,
                     "Sind Sie sicher, dass Sie den Ordner  \"C:\\Ordner\\\" mit der Methode \"M\" endgültig "
                     "löschen wollen?"},
        SentenceCase{{"C:\\"}, 9,
                     "Sind Sie sicher, dass Sie das Laufwerk  \"C:\\\" mit der Methode \"M\" endgültig leeren "
                     "wollen?"},
        SentenceCase{{"C:\\fehlt"}, 0, "Objekte können nicht gelöscht werden"},
        SentenceCase{{"C:\\a.txt", "C:\\Ordner"}, 22,
                     "Sind Sie sicher, dass Sie die ausgewählten 22 Objekte mit der Methode \"M\" endgültig "
                     "löschen wollen?"},
        SentenceCase{{}, 0,
                     "Sind Sie sicher, dass Sie die ausgewählten 0 Objekte mit der Methode \"M\" endgültig "
                     "löschen wollen?"}));

}  // namespace
}  // namespace zelvar
