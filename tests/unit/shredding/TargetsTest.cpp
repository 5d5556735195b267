// Collecting files and folders and the confirmation sentence, on a fake tree.
#include "platform/os/fake/FakeOs.h"
#include "zelvar/shredding/Targets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/Encoding.h"
#include "tests/unit/support/U8.h"

namespace zelvar {
namespace {

using testing::ElementsAre;
using testing_support::U8;

// Every test starts from the same fake tree. Drive C has Daten holding a.txt, the hidden read-only
// Unter\b.txt, the empty folder Leer and z.txt. Drive D is formatted FAT32. Tests add whatever
// else they need before collecting.
class TargetsTest : public testing::Test {
protected:
    TargetsTest() {
        system.AddDrive('C');
        system.AddDrive('D', os::DriveType::Fixed, "FAT32");
        system.AddFile("C:\\Daten\\a.txt", "a");
        // The hidden and read-only attributes do not keep b.txt out of the collected files (see
        // the first test).
        system.AddFile("C:\\Daten\\Unter\\b.txt", "b", os::kAttrHidden | os::kAttrReadOnly);
        system.AddFolder("C:\\Daten\\Leer");
        system.AddFile("C:\\Daten\\z.txt", "z");
    }
    // The cancel flag is handed over by pointer, so a test that sets cancel before calling Collect
    // sees the scan stop. The second member is the flag that the recycle-bin test sets to true
    // when it calls Scan_Files. Missing names are not gathered here.
    void Collect(const StringList& objects) { CollectTargets(system, objects, files, folders, {&cancel, false}); }

    os::FakeOs system;
    StringList files;
    StringList folders;
    bool cancel = false;
};

// The named folder is listed first. Its subfolders follow in name order (Leer, then Unter). Files
// come out depth-first in the order they are met: a.txt, then Unter\b.txt, then z.txt.
TEST_F(TargetsTest, FolderComesBeforeItsContentsDepthFirst) {
    Collect({"C:\\Daten"});
    EXPECT_THAT(files, ElementsAre("C:\\Daten\\a.txt", "C:\\Daten\\Unter\\b.txt", "C:\\Daten\\z.txt"));
    EXPECT_THAT(folders, ElementsAre("C:\\Daten", "C:\\Daten\\Leer", "C:\\Daten\\Unter"));
}

// The named folder keeps the spelling it was given, trailing backslash included. Paths built below
// it join with a single backslash, giving Unter\b.txt and not Unter\\b.txt.
TEST_F(TargetsTest, TrailingBackslashIsKeptInTheListButNotDoubledBelowIt) {
    Collect({"C:\\Daten\\Unter\\"});
    EXPECT_THAT(folders, ElementsAre("C:\\Daten\\Unter\\"));
    EXPECT_THAT(files, ElementsAre("C:\\Daten\\Unter\\b.txt"));
}

// Results keep the order of the clipboard lines: the file before the folder's contents. The
// missing C:\fehlt.txt adds nothing. The quoted repeat of C:\x.bin adds no second entry.
TEST_F(TargetsTest, FileThenFolderInClipboardOrder) {
    system.AddFile("C:\\x.bin");
    Collect({"C:\\x.bin", "C:\\Daten\\Unter", "C:\\fehlt.txt", "\"C:\\x.bin\""});
    EXPECT_THAT(files, ElementsAre("C:\\x.bin", "C:\\Daten\\Unter\\b.txt"));
    EXPECT_THAT(folders, ElementsAre("C:\\Daten\\Unter"));
}

TEST_F(TargetsTest, DriveRootIsScannedButNeverListedAndRecycleBinsAreLeftOut) {
    system.AddFile("C:\\RECYCLED\\Dc1.txt");
    system.AddFile("C:\\recycler\\S-1\\Dc2.txt");
    system.AddFile("C:\\Daten\\RECYCLER\\c.txt");
    Collect({"C:\\"});
    for (const std::string& folder : folders) EXPECT_NE(folder, "C:\\");
    // This substring check is case-sensitive, so it only proves that the upper-case RECYCLED
    // folder's file is gone.
    for (const std::string& file : files) EXPECT_EQ(file.find("RECYCLED"), std::string::npos) << file;
    // A RECYCLER folder below the root is an ordinary folder, so its file stays.
    EXPECT_NE(std::find(files.begin(), files.end(), "C:\\Daten\\RECYCLER\\c.txt"), files.end());
    // The lower-case recycler at the root is still left out, which shows that the bin-name match
    // ignores case.
    EXPECT_EQ(std::find(files.begin(), files.end(), "C:\\recycler\\S-1\\Dc2.txt"), files.end());
}

// A folder named RECYCLED or RECYCLER that the user names is the folder it is: it is shredded with its contents,
// never dropped in silence. Only a scan of the drive's root leaves the drive's bins out.
TEST_F(TargetsTest, NamedRecycleBinFolderIsShreddedAsTheFolderItIs) {
    system.AddFile("C:\\RECYCLED\\Dc1.txt");
    system.AddFile("C:\\Recycler\\S-1\\Dc2.txt");
    system.AddFile("C:\\$Recycle.Bin\\Fotos\\bild.jpg");
    StringList missing;
    // The names are spelt differently from how the folders were created (Recycled versus
    // RECYCLED). The collected paths follow the spelling that was given. Passing the missing list
    // proves that none of the three is reported as a failure.
    CollectTargets(system, {"C:\\Recycled", "C:\\Recycler\\", "C:\\$Recycle.Bin"}, files, folders, {&cancel, false},
                   &missing);
    EXPECT_THAT(
        files, ElementsAre("C:\\Recycled\\Dc1.txt", "C:\\Recycler\\S-1\\Dc2.txt", "C:\\$Recycle.Bin\\Fotos\\bild.jpg"));
    EXPECT_THAT(folders, ElementsAre("C:\\Recycled", "C:\\Recycler\\", "C:\\Recycler\\S-1", "C:\\$Recycle.Bin",
                                     "C:\\$Recycle.Bin\\Fotos"));
    EXPECT_TRUE(missing.empty());
}

// Empty strings are skipped by both calls. They are neither collected nor reported missing.
TEST_F(TargetsTest, EmptyLinesNameNothingAndAreNoFailures) {
    StringList missing;
    CollectTargets(system, {"", "C:\\Daten\\a.txt", ""}, files, folders, {&cancel, false}, &missing);
    EXPECT_THAT(files, ElementsAre("C:\\Daten\\a.txt"));
    EXPECT_TRUE(missing.empty());
    // ConfirmationSentence returns UTF-8, and the expected literal is Windows-1252 text, so the
    // result is converted before comparing. The empty lines do not make this a many-object
    // sentence: the single file is named.
    EXPECT_EQ(text::Utf8ToWindows1252(ConfirmationSentence(system, {"", "C:\\Daten\\a.txt", ""}, 1, "M")),
              "Sind Sie sicher, dass Sie die Datei  \"C:\\Daten\\a.txt\" mit der Methode \"M\" endgültig löschen "
              "wollen?");
}

// The link is added with no target here. It is listed as a folder, but nothing under its name may
// show up among the files.
TEST_F(TargetsTest, LinkedFolderIsCollectedButNeverEntered) {
    system.AddFile("D:\\Fremd\\wichtig.txt", "bleibt");
    system.AddLink("C:\\Daten\\Verweis");
    system.AddFile("C:\\Daten\\Verweis\\wichtig.txt", "hinter dem Link");
    Collect({"C:\\Daten"});
    EXPECT_NE(std::find(folders.begin(), folders.end(), "C:\\Daten\\Verweis"), folders.end());
    for (const std::string& file : files) EXPECT_EQ(file.find("Verweis\\"), std::string::npos) << file;

    files.clear();
    folders.clear();
    // Naming the link directly yields only the link itself: it is not entered even when it is the
    // named object.
    Collect({"C:\\Daten\\Verweis"});
    EXPECT_THAT(folders, ElementsAre("C:\\Daten\\Verweis"));
    EXPECT_TRUE(files.empty());
}

// With a trailing backslash the system opens what a link leads to: the link is taken under its own name.
TEST_F(TargetsTest, NamedLinkIsCollectedUnderItsOwnNameWithOrWithoutTrailingBackslash) {
    system.AddFile("D:\\Fremd\\wichtig.txt", "bleibt");
    system.AddLink("C:\\Daten\\Verweis", "D:\\Fremd");
    // All three spellings (plain, trailing backslash, forward slashes) end up as the single
    // canonical name with no trailing separator. This differs from an ordinary folder, which keeps
    // its trailing backslash. D:\Fremd\wichtig.txt behind the link is never collected.
    for (const char* named : {"C:\\Daten\\Verweis", "C:\\Daten\\Verweis\\", "C:/Daten/Verweis/"}) {
        files.clear();
        folders.clear();
        Collect({named});
        EXPECT_THAT(folders, ElementsAre("C:\\Daten\\Verweis")) << named;
        EXPECT_TRUE(files.empty()) << named;
    }
}

// This calls Scan_Files directly with the bin flag set. Unlike CollectTargets, the scanned folder
// S itself is not listed; only what lies below it is.
TEST_F(TargetsTest, RecycleBinScanLeavesOutIndexFilesAndDesktopIni) {
    system.AddFile("C:\\RECYCLER\\S\\INFO2");
    system.AddFile("C:\\RECYCLER\\S\\desktop.ini");
    system.AddFile("C:\\RECYCLER\\S\\Dc1.doc");
    system.AddFile("C:\\RECYCLER\\S\\myinfo.txt");
    system.AddFile("C:\\RECYCLER\\S\\Dc2\\x.txt");
    Scan_Files(system, "C:\\RECYCLER\\S", files, folders, {&cancel, true});
    // Only Dc1.doc and Dc2\x.txt survive. INFO2, desktop.ini and myinfo.txt are all absent from
    // the expected list.
    EXPECT_THAT(files, ElementsAre("C:\\RECYCLER\\S\\Dc1.doc", "C:\\RECYCLER\\S\\Dc2\\x.txt"));
    EXPECT_THAT(folders, ElementsAre("C:\\RECYCLER\\S\\Dc2"));
}

// The flag is already set before collecting starts. The named folder is still recorded, but
// nothing below it is read.
TEST_F(TargetsTest, CancelStopsTheScanAndUnlistableFolderGivesNothing) {
    cancel = true;
    Collect({"C:\\Daten"});
    EXPECT_TRUE(files.empty());
    EXPECT_THAT(folders, ElementsAre("C:\\Daten"));
    folders.clear();
    cancel = false;
    // Listing Unter fails. The folder is still collected, and since no files are found, the
    // failure is not turned into anything else.
    system.FailListing("C:\\Daten\\Unter");
    Collect({"C:\\Daten\\Unter"});
    EXPECT_TRUE(files.empty());
    EXPECT_THAT(folders, ElementsAre("C:\\Daten\\Unter"));
}

TEST_F(TargetsTest, ExistenceTestsRestoreTheErrorModeAndShowNoErrorBox) {
    system.AddDrive('E', os::DriveType::Removable);
    system.SetDrivePresent('E', false);
    (void)system.SetErrorMode(0);
    // Drive E is removable and absent. Both tests answer false without raising the system's
    // critical-error box.
    EXPECT_FALSE(TestFileExists(system, "E:\\a.txt"));
    EXPECT_FALSE(TestDirectoryExists(system, "E:\\"));
    EXPECT_EQ(system.CriticalErrorBoxes(), 0);
    EXPECT_EQ(system.ErrorMode(), 0u);
    // The path match ignores case. A folder is not a file, but a folder named with a trailing
    // backslash passes the directory test.
    EXPECT_TRUE(TestFileExists(system, "c:\\daten\\A.TXT"));
    EXPECT_FALSE(TestFileExists(system, "C:\\Daten"));
    EXPECT_TRUE(TestDirectoryExists(system, "C:\\Daten\\"));
}

TEST_F(TargetsTest, ObjectsThatAreNotFullPathsAreDroppedLikeMissingOnes) {
    StringList missing;
    // Every entry that is not a full path is refused: ".", the bare drive "C:", the
    // rooted-but-driveless "\", a bare name, the drive-relative "C:Daten", and "C:\..", which
    // climbs above the root. They land in missing in input order, next to the really absent
    // C:\fehlt.
    CollectTargets(system, {".", "C:", "\\", "Daten", "C:Daten", "C:\\..", "C:\\fehlt", "C:\\Daten\\a.txt"}, files,
                   folders, {&cancel, false}, &missing);
    EXPECT_THAT(files, ElementsAre("C:\\Daten\\a.txt"));
    EXPECT_TRUE(folders.empty());
    EXPECT_THAT(missing, ElementsAre(".", "C:", "\\", "Daten", "C:Daten", "C:\\..", "C:\\fehlt"));
}

TEST_F(TargetsTest, DotComponentsAreResolvedAndADriveRootIsNeverAFolder) {
    // C:\. resolves to the root, which is scanned but never listed. C:\Daten\Leer\..\Unter
    // resolves to C:\Daten\Unter.
    Collect({"C:\\.", "C:\\Daten\\Leer\\..\\Unter"});
    EXPECT_EQ(std::count(folders.begin(), folders.end(), "C:\\"), 0);
    // The count is 2 because lists are not deduplicated across clipboard entries: the root scan
    // finds Unter, and the second entry names it again.
    EXPECT_EQ(std::count(folders.begin(), folders.end(), "C:\\Daten\\Unter"), 2);  // below the root and named
}

TEST_F(TargetsTest, OnlyTheRecycleBinComponentItselfIsLeftOut) {
    system.AddFile("C:\\RecycledFotos\\bild.jpg");
    system.AddFile("C:\\RECYCLERalt.txt");
    system.AddFile("C:\\RECYCLED\\Dc1.txt");
    Collect({"C:\\RecycledFotos", "C:\\"});
    EXPECT_THAT(folders, testing::Contains("C:\\RecycledFotos"));
    EXPECT_THAT(files, testing::Contains("C:\\RecycledFotos\\bild.jpg"));
    EXPECT_THAT(files, testing::Contains("C:\\RECYCLERalt.txt"));
    EXPECT_THAT(files, testing::Not(testing::Contains("C:\\RECYCLED\\Dc1.txt")));
}

// U+FF3C fullwidth reverse solidus and U+FF0F fullwidth solidus, in UTF-8.
const std::string kWideBackslash = "\xEF\xBC\xBC";
const std::string kWideSlash = "\xEF\xBC\x8F";

// A listing that hands back what the ANSI calls make of look-alike characters: a name that holds
// a real separator.
class LookAlikeOs : public os::FakeOs {
public:
    // Wraps the fake listing and rewrites two entry names, so that the names handed back contain a
    // real backslash or slash.
    std::unique_ptr<os::DirListing> ListDirectory(const std::string& pattern) override {
        struct Listing : os::DirListing {
            std::unique_ptr<os::DirListing> inner;
            bool Next(os::FindData& entry) override {
                if (!inner->Next(entry)) return false;
                // Joined to the folder, "..\keep" would resolve to M:\keep, outside the folder
                // being scanned.
                if (entry.name == ".." + kWideBackslash + "keep") entry.name = "..\\keep";
                if (entry.name == "x" + kWideSlash + "y") entry.name = "x/y";
                return true;
            }
        };
        auto listing = std::make_unique<Listing>();
        listing->inner = FakeOs::ListDirectory(pattern);
        // A failed inner listing stays a failure (null) instead of becoming an empty wrapper.
        if (!listing->inner) return nullptr;
        return listing;
    }
};

TEST(TargetsLookAlikeTest, NamesThatWouldLeadOutsideTheFolderAreRefusedNotCollected) {
    LookAlikeOs system;
    system.AddDrive('M');
    system.AddFile("M:\\keep\\wichtig.doc", "bleibt");
    system.AddFolder("M:\\target\\.." + kWideBackslash + "keep");
    system.AddFile("M:\\target\\x" + kWideSlash + "y", "y");
    system.AddFile("M:\\target\\a.txt", "a");
    StringList files, folders, refused;
    bool cancel = false;
    // The third member collects the names that were refused. Neither of the two rewritten names
    // may be collected, and M:\keep\wichtig.doc must never be reached.
    CollectTargets(system, {"M:\\target"}, files, folders, {&cancel, false, &refused});
    EXPECT_THAT(files, ElementsAre("M:\\target\\a.txt"));
    EXPECT_THAT(folders, ElementsAre("M:\\target"));
    // Refused names are recorded as the joined paths would read, with the rewritten name as it
    // stands.
    EXPECT_THAT(refused, ElementsAre("M:\\target\\..\\keep", "M:\\target\\x/y"));
}

// A share root answers only with its trailing backslash, as the system's attribute call does.
class ShareOs : public os::FakeOs {
public:
    // Only the exact share root with a trailing backslash answers, as a directory. Every other
    // path starting with "\\" is invalid. Drive paths fall through to the base fake.
    std::uint32_t GetAttributes(const std::string& path) override {
        if (path == "\\\\srv\\share\\") return os::kAttrDirectory;
        return path.rfind("\\\\", 0) == 0 ? os::kInvalidAttributes : FakeOs::GetAttributes(path);
    }
    // Every pattern asked for is recorded. Share listings return null, so the record is the only
    // proof that a share root was scanned.
    std::unique_ptr<os::DirListing> ListDirectory(const std::string& pattern) override {
        listed.push_back(pattern);
        return pattern.rfind("\\\\", 0) == 0 ? nullptr : FakeOs::ListDirectory(pattern);
    }
    std::vector<std::string> listed;
};

// A share's root named on the clipboard is taken as a drive's root is: its contents are collected, the root
// itself never; one that does not answer is a failure, never a silent success.
TEST(TargetsShareTest, AShareRootIsHandledAsADriveRootOrListedAsMissing) {
    ShareOs system;
    bool cancel = false;
    StringList files, folders, missing;
    CollectTargets(system, {"\\\\srv\\share", "\\\\?\\UNC\\srv\\share\\", "\\\\srv\\fehlt"}, files, folders,
                   {&cancel, false}, &missing);
    EXPECT_TRUE(folders.empty());
    EXPECT_THAT(system.listed, ElementsAre("\\\\srv\\share\\*.*", "\\\\srv\\share\\*.*"));
    EXPECT_THAT(missing, ElementsAre("\\\\srv\\fehlt"));
    // With 0 collected, an answering share root still gets the drive wording with "leeren". Only
    // the silent share gets the cannot-delete text.
    EXPECT_EQ(text::Utf8ToWindows1252(ConfirmationSentence(system, {"\\\\srv\\share"}, 0, "M")),
              "Sind Sie sicher, dass Sie das Laufwerk  \"\\\\srv\\share\" mit der Methode \"M\" endgültig leeren "
              "wollen?");
    EXPECT_EQ(text::Utf8ToWindows1252(ConfirmationSentence(system, {"\\\\srv\\fehlt"}, 0, "M")), kCannotDelete);
}

TEST(TargetsPathTest, WorkingPathsAndContainment) {
    const struct {
        const char* named;
        const char* working;  // "" = refused
    } cases[] = {
        {"C:\\a\\.\\b", "C:\\a\\b"},
        {"c:/a/b/", "C:\\a\\b\\"},
        {"C:\\a\\..\\..", ""},
        {"\\\\srv\\share\\x", "\\\\srv\\share\\x"},
        {"\\\\srv\\\\share", "\\\\srv\\share"},
        {"\\\\srv", ""},
        {"\\\\srv\\share\\..", ""},
        {"\\\\?\\C:\\x", "C:\\x"},
        {"\\\\?\\UNC\\srv\\share\\x", "\\\\srv\\share\\x"},
        {"\\\\?\\UNC\\srv", ""},
        {"//?/C:\\x", ""},
        {"\\\\?/C:\\x", ""},
        {"\\\\.\\C:\\x", ""},
        {"M:", ""},
        {"\\x", ""},
    };
    for (const auto& c : cases) {
        // value_or("") turns a refused path (std::nullopt) into "", so one column covers both
        // outcomes.
        const std::optional<std::string> working = WorkingPath(c.named);
        EXPECT_EQ(working.value_or(""), c.working) << c.named;
    }
    // Both forms are roots once normalized: the doubled backslash collapses, and "\." resolves
    // away.
    EXPECT_TRUE(IsRootPath("\\\\srv\\\\share"));
    EXPECT_TRUE(IsRootPath("M:\\."));
    // Containment ignores case and accepts a trailing backslash on the folder.
    EXPECT_TRUE(LiesInside("M:\\target\\a", "M:\\TARGET\\"));
    // ".." is resolved before comparing, so this path ends at M:\keep.
    EXPECT_FALSE(LiesInside("M:\\target\\..\\keep", "M:\\target"));
    // A shared prefix is not enough; the match must end at a component boundary. A folder does not
    // lie inside itself.
    EXPECT_FALSE(LiesInside("M:\\targetx", "M:\\target"));
    EXPECT_FALSE(LiesInside("M:\\target", "M:\\target"));
}

struct SentenceCase {
    std::vector<std::string> objects;
    // The number of collected objects passed to ConfirmationSentence. Only the many-object wording
    // shows it (22 below), and 0 yields the cannot-delete text.
    std::size_t collected;
    const char* sentence;
};

class SentenceTest : public testing::TestWithParam<SentenceCase> {};

// The tree holds a file, a folder and a folder named RECYCLED, so each wording can be reached.
TEST_P(SentenceTest, NamesWhatWillBeDestroyed) {
    os::FakeOs system;
    system.AddDrive('C');
    system.AddFile("C:\\a.txt");
    system.AddFolder("C:\\Ordner");
    system.AddFolder("C:\\RECYCLED");
    const SentenceCase& c = GetParam();
    // The table's literals are Windows-1252 and are converted to UTF-8 before being compared with
    // the result.
    EXPECT_EQ(ConfirmationSentence(system, c.objects, c.collected, "M"), text::Windows1252ToUtf8(c.sentence));
}

// The program's words are converted, the name is shown as it is spelt.
TEST(SentenceTest, NamesTheObjectAsItIsSpelt) {
    os::FakeOs system;
    system.AddDrive('C');
    const std::string folder = U8(u8"C:\\Привет Ωμέγα 报告 😀");
    system.AddFolder(folder);
    // Only the program's own words need conversion. The folder name is copied byte for byte
    // between the quotes.
    EXPECT_EQ(ConfirmationSentence(system, {folder}, 1, "M"),
              U8(u8"Sind Sie sicher, dass Sie den Ordner  \"") + folder +
                  U8(u8"\" mit der Methode \"M\" endgültig löschen wollen?"));
}

// The wording follows what the single name is (file, folder or drive root). Several names give the
// count, whatever they are. C:\RecycledFotos does not exist in this tree, so it cannot be deleted.
INSTANTIATE_TEST_SUITE_P(
    Table, SentenceTest,
    testing::Values(
        // A named RECYCLED folder is a folder, not the drive's bin.
        SentenceCase{{"C:\\RECYCLED"},
                     1,
                     "Sind Sie sicher, dass Sie den Ordner  \"C:\\RECYCLED\" mit der Methode \"M\" endgültig "
                     "löschen wollen?"},
        SentenceCase{{"C:\\Fehlt\\RECYCLED"}, 0, "Objekte können nicht gelöscht werden"},
        SentenceCase{{"C:\\a.txt"},
                     1,
                     "Sind Sie sicher, dass Sie die Datei  \"C:\\a.txt\" mit der Methode \"M\" endgültig löschen "
                     "wollen?"},
        SentenceCase{{"C:\\Ordner\\"},
                     1,
                     "Sind Sie sicher, dass Sie den Ordner  \"C:\\Ordner\\\" mit der Methode \"M\" endgültig "
                     "löschen wollen?"},
        SentenceCase{{"C:\\"},
                     9,
                     "Sind Sie sicher, dass Sie das Laufwerk  \"C:\\\" mit der Methode \"M\" endgültig leeren "
                     "wollen?"},
        SentenceCase{{"C:\\fehlt"}, 0, "Objekte können nicht gelöscht werden"},
        SentenceCase{{"C:\\a.txt", "C:\\Ordner"},
                     22,
                     "Sind Sie sicher, dass Sie die ausgewählten 22 Objekte mit der Methode \"M\" endgültig "
                     "löschen wollen?"},
        // Nothing collected: nothing can be deleted, whatever was named.
        SentenceCase{{}, 0, "Objekte können nicht gelöscht werden"},
        SentenceCase{{"C:\\fehlt", "D:\\auch"}, 0, "Objekte können nicht gelöscht werden"},
        // Names that are not full paths name nothing: they would mean the current folder or drive.
        SentenceCase{{"."}, 0, "Objekte können nicht gelöscht werden"},
        SentenceCase{{"C:"}, 0, "Objekte können nicht gelöscht werden"},
        SentenceCase{{"\\"}, 0, "Objekte können nicht gelöscht werden"},
        SentenceCase{{"C:Ordner"}, 0, "Objekte können nicht gelöscht werden"},
        SentenceCase{{"Ordner"}, 0, "Objekte können nicht gelöscht werden"},
        // "C:\." is the drive root, not a folder; ".." is resolved before anything is tested.
        SentenceCase{{"C:\\."},
                     9,
                     "Sind Sie sicher, dass Sie das Laufwerk  \"C:\\\" mit der Methode \"M\" endgültig leeren "
                     "wollen?"},
        SentenceCase{{"C:\\Ordner\\..\\a.txt"},
                     1,
                     "Sind Sie sicher, dass Sie die Datei  \"C:\\a.txt\" mit der Methode \"M\" endgültig löschen "
                     "wollen?"},
        SentenceCase{{"C:\\RecycledFotos"}, 0, "Objekte können nicht gelöscht werden"}));

}  // namespace
}  // namespace zelvar
