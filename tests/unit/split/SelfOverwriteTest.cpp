// Outputs that would land on existing files: the source or a piece reached through another spelling of its
// folder, foreign files of an output's name, and what a failed run removes and a good one shreds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/split/SplitTestSupport.h"
#include "tests/unit/support/RecordingView.h"
#include "tests/unit/support/U8.h"
#include "zelvar/split/SplitDescription.h"
#include "zelvar/split/SplitNames.h"
#include "zelvar/split/SplitRun.h"

namespace zelvar::split {
namespace {

using split_test::FilesIn;
using split_test::Pattern;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing_support::Own;
using testing_support::RecordingView;

// Spellings of one folder: the plain one and those only the file system can tell to be the same.
struct Alias {
    // Label for this spelling; each test passes it to SCOPED_TRACE so a failure names the spelling
    // that let an output through.
    const char* what;
    // Each function gets the folder's plain path and returns the string the run receives as its
    // output folder.
    std::string (*spell)(const std::string& folder);  // the folder without a trailing backslash
};
// Seven spellings of the one folder. With "S:\sp", "doubled separators" gives "S:\\sp\\". "drive
// alias" and "folder link" ignore their argument and are only right after AddAliases has mapped T:
// and S:\link to that folder.
const Alias kAliases[] = {
    {"plain", [](const std::string& f) { return f; }},
    {"point", [](const std::string& f) { return f + "\\."; }},
    {"slashes",
     [](const std::string& f) {
         // Works on a copy, so "S:\sp" becomes "S:/sp" and the caller's string stays as it was.
         std::string s = f;
         for (char& c : s) c = c == '\\' ? '/' : c;
         return s;
     }},
    {"doubled separators", [](const std::string& f) { return f.substr(0, 3) + "\\" + f.substr(3) + "\\\\"; }},
    {"sub and back", [](const std::string& f) { return f + "\\sub\\.."; }},
    {"drive alias", [](const std::string&) { return std::string("T:\\"); }},
    {"folder link", [](const std::string&) { return std::string("S:\\link"); }},
};

// A machine with drive S, the folder, a drive letter T for it and a link S:\link to it.
void AddAliases(os::FakeOs& machine, const std::string& folder) {
    // "sub and back" ends in "\sub\..", so the sub folder has to exist for that spelling to
    // resolve to the folder itself.
    machine.AddFolder(folder + "\\sub");
    // Both the letter and the link point at the same folder. They only give a match if the run
    // resolves paths through the file system and does not compare the text.
    machine.AddDriveAlias('T', folder);
    machine.AddLink("S:\\link", folder);
}

// Entry 6 takes customSize as a byte count, so pieces are 10 bytes and a 25-byte source gives
// three. destroySources is set, so a good split would list the source in toDestroy; every test
// here expects that list to be empty.
SplitChoices SplitInto(const std::string& folder, bool batch) {
    SplitChoices choices;
    choices.sizeEntry = 6;
    choices.customSize = "10";
    choices.batchMode = batch;
    choices.destroySources = true;
    choices.chosenFolder = true;
    choices.folder = folder;
    return choices;
}

// No size is set, because joining takes the piece count and names from the description.
// destroySources lets a good join offer its pieces for shredding.
SplitChoices JoinInto(const std::string& folder) {
    SplitChoices choices;
    choices.join = true;
    choices.destroySources = true;
    choices.chosenFolder = true;
    choices.folder = folder;
    return choices;
}

// Each source name is itself one of the outputs: backup.001 is the first piece of base "backup",
// backup.split is the description, and with batch on backup.bat is the batch file.
TEST(SelfOverwriteTest, SplittingIntoTheSourcesOwnFolderUnderAnySpellingKeepsTheSource) {
    const struct {
        const char* name;
        bool batch;
    } sources[] = {{"backup.001", false}, {"backup.split", false}, {"backup.bat", true}};
    // That is 7 spellings times 3 names, 21 runs. Each run gets a fresh machine, so nothing a
    // refused run leaves behind reaches the next one.
    for (const Alias& alias : kAliases) {
        for (const auto& source : sources) {
            SCOPED_TRACE(std::string(alias.what) + " " + source.name);
            os::FakeOs machine;
            machine.AddDrive('S');
            const std::string path = std::string("S:\\sp\\") + source.name;
            machine.AddFile(path, Pattern(25));
            AddAliases(machine, "S:\\sp");
            // Comparing the listing afterwards also catches a piece that was created and then left
            // behind, not only changes to the source.
            const std::vector<std::string> before = FilesIn(machine, "S:\\sp");
            RecordingView view;
            const bool cancel = false;
            SplitRun run(machine, cancel, view);
            // The output folder is given in the alias's spelling, so the collision is only visible
            // once the path is resolved.
            const SplitRunResult result = run.Run({path}, SplitInto(alias.spell("S:\\sp"), source.batch));
            EXPECT_EQ(machine.FileContent(path), Pattern(25));
            EXPECT_EQ(FilesIn(machine, "S:\\sp"), before);
            // A refused source counts as a failure and is never offered for destroying.
            EXPECT_TRUE(result.toDestroy.empty());
            EXPECT_TRUE(result.anyFailure);
            EXPECT_THAT(SummaryText(result), HasSubstr(Own("ist die Quelldatei selbst und wird nicht überschrieben")));
            // The success line must be missing too, so the refusal isn't reported next to a
            // claimed split.
            EXPECT_THAT(SummaryText(result), Not(HasSubstr("aufgespalten in")));
        }
    }
}

// Unlike the split test, this covers the rebuilt file landing on an existing piece, under every
// spelling of the pieces' folder.
TEST(SelfOverwriteTest, JoiningIntoThePiecesOwnFolderUnderAnySpellingKeepsThePieces) {
    for (const Alias& alias : kAliases) {
        SCOPED_TRACE(alias.what);
        os::FakeOs machine;
        machine.AddDrive('S');
        // The two 10-byte halves of one 20-byte pattern, so a reordered or overwritten piece shows
        // in its content.
        machine.AddFile("S:\\sj\\in\\x.001", Pattern(20).substr(0, 10));
        machine.AddFile("S:\\sj\\in\\x.002", Pattern(20).substr(10));
        // The stored name is a piece's own: the rebuilt file would take the first piece's place.
        machine.AddFile("S:\\sj\\in\\x.split", FormatDescription("x.001", 20, 2));
        // The folder is "S:\sj\in" here, so the drive alias and the link point at the pieces'
        // folder.
        AddAliases(machine, "S:\\sj\\in");
        const std::vector<std::string> before = FilesIn(machine, "S:\\sj\\in");
        RecordingView view;
        const bool cancel = false;
        SplitRun run(machine, cancel, view);
        // The pieces are found through the description's folder. Only the output folder changes
        // spelling.
        const SplitRunResult result = run.Run({"S:\\sj\\in\\x.split"}, JoinInto(alias.spell("S:\\sj\\in")));
        EXPECT_EQ(machine.FileContent("S:\\sj\\in\\x.001"), Pattern(20).substr(0, 10));
        EXPECT_EQ(machine.FileContent("S:\\sj\\in\\x.002"), Pattern(20).substr(10));
        EXPECT_EQ(FilesIn(machine, "S:\\sj\\in"), before);
        EXPECT_TRUE(result.toDestroy.empty());
        // The error names the rebuilt file (x.001), not the description, and says it would also be
        // a piece.
        EXPECT_THAT(SummaryText(result), HasSubstr(Own("Fehler beim Zusammensetzen der Datei x.001: Die Zieldatei "
                                                       "wäre zugleich eine Teildatei und wird nicht überschrieben.")));
        // No success line may appear next to the refusal.
        EXPECT_THAT(SummaryText(result), Not(HasSubstr("zusammengesetzt")));
    }
}

// Each test starts from a 25-byte S:\v\video.avi. Split writes into that same folder with 10-byte
// pieces, so the planned outputs are video.001 to video.003 plus video.split, or video.bat in
// batch mode.
class ExistingOutputTest : public testing::Test {
protected:
    ExistingOutputTest() {
        system.AddDrive('S');
        system.AddFile("S:\\v\\video.avi", Pattern(25));
    }
    // batch picks the batch file instead of the description as the run's extra output.
    SplitRunResult Split(bool batch = false) {
        SplitRun run(system, cancel, view);
        return run.Run({"S:\\v\\video.avi"}, SplitInto("S:\\v", batch));
    }
    os::FakeOs system;
    bool cancel = false;
    RecordingView view;
};

// The last piece, video.003, shows that every planned name is checked and not only the first.
TEST_F(ExistingOutputTest, AFileOfAnOutputsNameRefusesTheSplitBeforeAnythingIsWritten) {
    // kHardLinkToSource makes video.002 a second name for the source's data. Writing that piece
    // would therefore change the source.
    enum Kind { kFile, kFolder, kHardLinkToSource };
    const struct {
        const char* what;
        const char* name;
        bool batch;
        Kind kind;
    } cases[] = {
        {"first piece", "video.001", false, kFile},
        {"last piece", "video.003", false, kFile},
        {"description", "video.split", false, kFile},
        {"batch file", "video.bat", true, kFile},
        {"a folder of a piece's name", "video.002", false, kFolder},
        {"a second name of the source", "video.002", false, kHardLinkToSource},
    };
    // Each case builds its own machine. Only the fixture's cancel flag is shared, and it stays
    // false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        os::FakeOs machine;
        machine.AddDrive('S');
        machine.AddFile("S:\\v\\video.avi", Pattern(25));
        const std::string taken = std::string("S:\\v\\") + c.name;
        // A folder of a piece's name must block the split just as a file does. It must also
        // survive the run: checked below through FolderExists.
        if (c.kind == kFolder) {
            machine.AddFolder(taken);
        } else if (c.kind == kHardLinkToSource) {
            machine.AddHardLink(taken, "S:\\v\\video.avi");
        } else {
            machine.AddFile(taken, "fremd");
            // Another program holds it open, but lets it be deleted.
            machine.FailOperation(os::FsOp::OpenFile, taken, 32);
        }
        // Snapshot taken after the foreign entry is added, so the comparison demands that the run
        // leaves the folder exactly as it found it.
        const std::vector<std::string> before = FilesIn(machine, "S:\\v");
        RecordingView caseView;
        SplitRun run(machine, cancel, caseView);
        const SplitRunResult result = run.Run({"S:\\v\\video.avi"}, SplitInto("S:\\v", c.batch));
        EXPECT_EQ(FilesIn(machine, "S:\\v"), before);
        EXPECT_EQ(machine.FileContent("S:\\v\\video.avi"), Pattern(25));
        // True only in the folder case; for the file and the hard link this just confirms the name
        // wasn't turned into a folder.
        EXPECT_EQ(machine.FolderExists(taken), c.kind == kFolder);
        EXPECT_TRUE(result.toDestroy.empty());
        if (c.kind == kFile) {
            // Only the plain foreign file is checked for content. A hard link's content is the
            // source, which is already compared above.
            EXPECT_EQ(machine.FileContent(taken), "fremd");
        }
        // A hard link is reported as the source itself. A plain file or a folder gets the "already
        // exists" wording.
        EXPECT_THAT(SummaryText(result), HasSubstr(c.kind == kHardLinkToSource
                                                       ? "Die Datei " + taken + " ist die Quelldatei selbst"
                                                       : "Die Zieldatei " + taken +
                                                             Own(" existiert bereits und wird nicht überschrieben.")));
    }
}

// Unlike the refusal test, the foreign file shows up only after writing has started, so the check
// must be made when each piece is created.
TEST_F(ExistingOutputTest, AFileThatComesMidwayIsNeitherWrittenOverNorRemoved) {
    // held adds an open-file failure, so the run can't rely on opening the foreign file to notice
    // it.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held open" : "not held");
        os::FakeOs machine;
        machine.AddDrive('S');
        machine.AddFile("S:\\v\\video.avi", Pattern(25));
        // Steps the fake clock by one pacer interval, so progress updates, and with them the
        // ProcessMessages calls counted below, come at a steady rate.
        machine.SetTickStep(ProgressPacer::kIntervalMs);
        RecordingView caseView;
        // A foreign video.002 comes once the first piece is written; another program may hold it open.
        caseView.onProcess = [&](int call) {
            // Only the third call acts; by the comment above, the first piece has been written by
            // then.
            if (call != 3) return;
            machine.AddFile("S:\\v\\video.002", "fremd");
            if (held) machine.FailOperation(os::FsOp::OpenFile, "S:\\v\\video.002", 32);
        };
        SplitRun run(machine, cancel, caseView);
        const SplitRunResult result = run.Run({"S:\\v\\video.avi"}, SplitInto("S:\\v", false));
        EXPECT_EQ(machine.FileContent("S:\\v\\video.002"), "fremd");
        // video.001, which the run wrote, is removed after the failure. video.003 never gets
        // written, so only the foreign file and the source remain.
        EXPECT_THAT(FilesIn(machine, "S:\\v"), ElementsAre("video.002", "video.avi"));
        EXPECT_EQ(machine.FileContent("S:\\v\\video.avi"), Pattern(25));
        // The failed split leaves the source out of toDestroy.
        EXPECT_TRUE(result.toDestroy.empty());
        EXPECT_THAT(SummaryText(result), HasSubstr("S:\\v\\video.002 existiert bereits"));
    }
}

// Cleanup after a failure must leave alone a file that took a piece's name after the run wrote
// that piece.
TEST_F(ExistingOutputTest, AFailedSplitLeavesAPieceThatWasReplacedMeanwhile) {
    // The first piece is deleted and another file takes its name; then the disk runs full.
    system.SetTickStep(ProgressPacer::kIntervalMs);
    // Drive S has only 25 bytes free, as much as the source, so a later write runs out of space.
    system.SetDriveFreeBytes('S', 25);
    view.onProcess = [&](int call) {
        if (call != 3) return;
        (void)system.DeleteFile("S:\\v\\video.001");
        system.AddFile("S:\\v\\video.001", "fremd");
    };
    const SplitRunResult result = Split();
    EXPECT_TRUE(result.anyFailure);
    // The run's own video.001 was deleted, and the file now under that name is someone else's;
    // removing it would lose foreign data.
    EXPECT_EQ(system.FileContent("S:\\v\\video.001"), "fremd");
    // The other pieces the run wrote are still cleaned up.
    EXPECT_THAT(FilesIn(system, "S:\\v"), ElementsAre("video.001", "video.avi"));
}

// Joins in one run can chain: the output of one is a piece of the next. That output must never be
// shredded as a piece.
TEST(JoinChainTest, AFileTheRunRebuiltIsNotShreddedAsALaterJoinsPiece) {
    os::FakeOs machine;
    machine.AddDrive('C');
    // The first join rebuilds b.002 from b.001; the second takes both as its pieces.
    machine.AddFile("C:\\p\\b.001", "01234");
    // The pieces are named from the stored file name's base, so j.split's piece is b.001, not
    // j.001.
    machine.AddFile("C:\\p\\j.split", FormatDescription("b.002", 5, 1));
    // The second join reads b.001 and the freshly built b.002. With two 5-byte pieces this gives
    // 10 bytes.
    machine.AddFile("C:\\p\\b.split", FormatDescription("b.txt", 10, 2));
    RecordingView view;
    const bool cancel = false;
    SplitRun run(machine, cancel, view);
    SplitChoices choices;
    choices.join = true;
    choices.destroySources = true;
    // chosenFolder is off, so each rebuilt file goes next to its description in C:\p.
    const SplitRunResult result = run.Run({"C:\\p\\j.split", "C:\\p\\b.split"}, choices);
    // Both halves are "01234", because b.002 is a copy of b.001.
    EXPECT_EQ(machine.FileContent("C:\\p\\b.txt"), "0123401234");
    // b.001, a piece of both joins, is named once.
    EXPECT_THAT(result.toDestroy, ElementsAre("C:\\p\\b.001", "C:\\p\\j.split", "C:\\p\\b.split"));
    // Withholding b.002 is reported by name and, as checked next, marks the run as failed.
    EXPECT_THAT(SummaryText(result), HasSubstr("Nicht vernichtet, da von diesem Lauf geschrieben: C:\\p\\b.002"));
    EXPECT_TRUE(result.anyFailure);

    // Without "Originaldateien vernichten" nothing is sifted and nothing said.
    os::FakeOs other;
    other.AddDrive('C');
    other.AddFile("C:\\p\\a.001", "0123456789");
    other.AddFile("C:\\p\\a.split", FormatDescription("a.txt", 10, 1));
    SplitRun plain(other, cancel, view);
    // The same choices with destroySources off. A run that destroys nothing must not mention
    // withheld files.
    choices.destroySources = false;
    EXPECT_THAT(SummaryText(plain.Run({"C:\\p\\a.split"}, choices)), Not(HasSubstr("Nicht vernichtet")));
}

}  // namespace
}  // namespace zelvar::split
