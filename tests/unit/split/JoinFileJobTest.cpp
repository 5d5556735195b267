// Joining pieces: the rebuilt file, renamed descriptions, damaged descriptions and pieces, an output
// name that already exists, cancelling, and what a good join leaves to destroy.
#include "zelvar/split/JoinFileJob.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/split/SplitTestSupport.h"
#include "tests/unit/support/RecordingView.h"
#include "tests/unit/support/U8.h"
#include "zelvar/split/SplitDescription.h"
#include "zelvar/split/SplitNames.h"

namespace zelvar::split {
namespace {

using split_test::FilesIn;
using split_test::Pattern;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::Own;
using testing_support::RecordingView;

// Each test starts from a 25-byte pattern split into pieces of 10, 10 and 5 bytes. A description
// names video.avi with size 25 and 3 pieces.
class JoinFileJobTest : public testing::Test {
protected:
    JoinFileJobTest() : source(Pattern(25)) {
        system.AddDrive('C');
        system.AddFile("C:\\p\\video.001", source.substr(0, 10));
        system.AddFile("C:\\p\\video.002", source.substr(10, 10));
        system.AddFile("C:\\p\\video.003", source.substr(20));
        system.AddFile("C:\\p\\video.split", FormatDescription("video.avi", 25, 3));
    }
    // The job takes the description's file name, the folder holding the pieces, and the
    // destination folder.
    JoinOutcome Join(const std::string& description = "video.split", const std::string& destination = "C:\\p\\") {
        JoinFileJob job(system, cancel, view);
        return job.Run({description, "C:\\p\\", destination});
    }
    std::string source;
    os::FakeOs system;
    bool cancel = false;
    RecordingView view;
};

// A piece that cannot be read to its end is a failed join that names the piece, not a short output.
TEST_F(JoinFileJobTest, APieceThatCannotBeReadFailsTheJoinAndNamesIt) {
    system.FailReadsFrom("C:\\p\\video.002", 4);
    const JoinOutcome outcome = Join();
    EXPECT_EQ(outcome.status, JobStatus::Failed);
    EXPECT_NE(outcome.problem.find("video.002 kann nicht gelesen werden"), std::string::npos) << outcome.problem;
    // The failed join consumes nothing and leaves no output file under the final name.
    EXPECT_TRUE(outcome.consumed.empty());
    EXPECT_FALSE(system.FileExists("C:\\p\\video.avi"));
}

TEST_F(JoinFileJobTest, RebuildsTheFileAndNamesWhatItConsumed) {
    const JoinOutcome outcome = Join();
    EXPECT_EQ(outcome.status, JobStatus::Completed);
    EXPECT_EQ(system.FileContent("C:\\p\\video.avi"), source);
    // Pieces are listed in number order, and the description comes last.
    EXPECT_THAT(outcome.consumed,
                ElementsAre("C:\\p\\video.001", "C:\\p\\video.002", "C:\\p\\video.003", "C:\\p\\video.split"));
    // The trace holds one "Working ..." line per piece, followed by the size check.
    EXPECT_EQ(view.trace,
              "\nNumber of files: 3\n\nWorking ...\nWorking ...\nWorking ...\n\nCompleted.\n\nChecking for the size of "
              "the files ...\n\nSize of the files are matching.");
    // Nothing but the rebuilt file is added: the temporary file has taken its name.
    EXPECT_THAT(FilesIn(system, "C:\\p"), testing::SizeIs(5));
}

TEST_F(JoinFileJobTest, NamesComeFromTheDescriptionNotFromItsFileName) {
    // The description's own file name (with an upper-case extension) plays no part. The output
    // name comes from its contents.
    system.AddFile("C:\\p\\other.SPLIT", FormatDescription("video.avi", 25, 3));
    system.AddFolder("C:\\ziel");
    EXPECT_EQ(Join("other.SPLIT", "C:\\ziel\\").status, JobStatus::Completed);
    EXPECT_EQ(system.FileContent("C:\\ziel\\video.avi"), source);
    // A folder part in the stored name is dropped.
    system.AddFile("C:\\p\\pfad.split", FormatDescription("..\\..\\Windows\\video.avi", 25, 3));
    system.AddFolder("C:\\ziel2");
    EXPECT_EQ(Join("pfad.split", "C:\\ziel2\\").status, JobStatus::Completed);
    EXPECT_EQ(system.FileContent("C:\\ziel2\\video.avi"), source);
    EXPECT_FALSE(system.Exists("C:\\Windows\\video.avi"));
}

// Each case builds a fresh drive that already holds a video.avi containing "alt". A failed join
// must leave that file and the whole listing exactly as they were.
TEST_F(JoinFileJobTest, BrokenSetsFailWithoutWritingAnything) {
    const struct {
        const char* what;
        std::function<void(os::FakeOs&)> damage;
        const char* problem;
    } cases[] = {
        {"count lower than the pieces",
         [](os::FakeOs& s) { s.AddFile("C:\\p\\video.split", FormatDescription("video.avi", 25, 2)); }, "Größe"},
        {"count higher than the pieces",
         [](os::FakeOs& s) { s.AddFile("C:\\p\\video.split", FormatDescription("video.avi", 25, 4)); },
         "video.004 fehlt"},
        {"a piece shortened", [](os::FakeOs& s) { s.AddFile("C:\\p\\video.002", "123456789"); }, "Größe"},
        {"a piece missing", [](os::FakeOs& s) { (void)s.DeleteFile("C:\\p\\video.002"); }, "video.002 fehlt"},
        {"size not a number",
         [](os::FakeOs& s) {
             // A hand-written description whose size line holds "2x5", so parsing fails with
             // "keine Zahl".
             s.AddFile("C:\\p\\video.split",
                       "x\r\n\r\nDateiname: video.avi\r\nGr\xF6\xDF"
                       "e (bytes): 2x5\r\nAnzahl Dateien: 3");
         },
         "keine Zahl"},
        {"a stream name",
         [](os::FakeOs& s) { s.AddFile("C:\\p\\video.split", FormatDescription("video.avi:geheim", 25, 3)); },
         "ungültig"},
        {"a drive-relative name",
         [](os::FakeOs& s) { s.AddFile("C:\\p\\video.split", FormatDescription("C:video.avi", 25, 3)); }, "ungültig"},
        {"the output is a piece",
         [](os::FakeOs& s) { s.AddFile("C:\\p\\video.split", FormatDescription("video.002", 25, 3)); }, "Teildatei"},
        {"the output is the description",
         [](os::FakeOs& s) { s.AddFile("C:\\p\\video.split", FormatDescription("video.split", 25, 3)); },
         "Split-Datei selbst"},
        {"the description missing", [](os::FakeOs& s) { (void)s.DeleteFile("C:\\p\\video.split"); }, "nicht geöffnet"},
    };
    for (const auto& c : cases) {
        os::FakeOs machine;
        machine.AddDrive('C');
        // Each literal is copied into a std::string, so the path can be built with "+".
        for (const std::string name : {"video.001", "video.002", "video.003"}) {
            machine.AddFile("C:\\p\\" + name, *system.FileContent("C:\\p\\" + name));
        }
        machine.AddFile("C:\\p\\video.split", FormatDescription("video.avi", 25, 3));
        machine.AddFile("C:\\p\\video.avi", "alt");
        c.damage(machine);
        const std::vector<std::string> before = FilesIn(machine, "C:\\p");
        RecordingView caseView;
        JoinFileJob job(machine, cancel, caseView);
        const JoinOutcome outcome = job.Run({"video.split", "C:\\p\\", "C:\\p\\"});
        EXPECT_EQ(outcome.status, JobStatus::Failed) << c.what;
        EXPECT_THAT(outcome.problem, HasSubstr(Own(c.problem))) << c.what;
        EXPECT_TRUE(outcome.consumed.empty()) << c.what;
        // An unchanged listing proves that no temporary file was left behind.
        EXPECT_EQ(FilesIn(machine, "C:\\p"), before) << c.what;
        EXPECT_EQ(machine.FileContent("C:\\p\\video.avi"), "alt") << c.what;
    }
}

TEST_F(JoinFileJobTest, AFailureWhileCopyingLeavesNothingBehind) {
    system.FailOperation(os::FsOp::OpenFile, "C:\\p\\video.003", 5);
    JoinOutcome outcome = Join();
    EXPECT_EQ(outcome.status, JobStatus::Failed);
    EXPECT_THAT(outcome.problem, HasSubstr("video.003"));
    // Four files remain (the three pieces and the description): the temporary output is removed.
    EXPECT_THAT(FilesIn(system, "C:\\p"), testing::SizeIs(4));

    // A full disk while copying.
    system.ClearFailures();
    // Drive E is set up so that the join reports it full. Nothing may remain on E.
    system.AddDrive('E', os::DriveType::Fixed, "NTFS", 1'000'000, 15);
    JoinFileJob job(system, cancel, view);
    outcome = job.Run({"video.split", "C:\\p\\", "E:\\"});
    EXPECT_EQ(outcome.status, JobStatus::Failed);
    EXPECT_THAT(outcome.problem, HasSubstr("voll"));
    EXPECT_TRUE(FilesIn(system, "E:").empty());
}

TEST_F(JoinFileJobTest, ACancelRemovesTheTemporaryFile) {
    // Cancelling at the second progress call stops the job mid-copy. The temporary file goes, and
    // nothing is consumed.
    view.onProcess = [&](int call) {
        if (call == 2) cancel = true;
    };
    const JoinOutcome outcome = Join();
    EXPECT_EQ(outcome.status, JobStatus::Cancelled);
    EXPECT_TRUE(outcome.consumed.empty());
    EXPECT_THAT(FilesIn(system, "C:\\p"), testing::SizeIs(4));
}

TEST_F(JoinFileJobTest, AnExistingFileOfTheOutputNameIsKeptAndTheJoinNotDone) {
    system.AddFile("C:\\p\\video.avi", "die alte Datei");
    const JoinOutcome outcome = Join();
    EXPECT_EQ(outcome.status, JobStatus::Failed);
    // The existing file is detected before any copying begins, so no "Working" line appears.
    EXPECT_EQ(outcome.problem, Own("Zieldatei existiert bereits und wird nicht überschrieben"));
    EXPECT_TRUE(outcome.consumed.empty());
    EXPECT_EQ(system.FileContent("C:\\p\\video.avi"), "die alte Datei");
    EXPECT_THAT(FilesIn(system, "C:\\p"), testing::SizeIs(5));
    EXPECT_THAT(view.trace, testing::Not(HasSubstr("Working")));

    // A file of that name that comes while the pieces are copied stays as well; the temporary file goes.
    (void)system.DeleteFile("C:\\p\\video.avi");
    system.SetTickStep(ProgressPacer::kIntervalMs);
    // The file appears partway through the copy. The job still refuses to overwrite it and removes
    // its own temporary file, so five files remain.
    view.onProcess = [&](int call) {
        if (call == 2) system.AddFile("C:\\p\\video.avi", "neu gekommen");
    };
    const JoinOutcome late = Join();
    EXPECT_EQ(late.status, JobStatus::Failed);
    EXPECT_EQ(late.problem, Own("Zieldatei existiert bereits und wird nicht überschrieben"));
    EXPECT_TRUE(late.consumed.empty());
    EXPECT_EQ(system.FileContent("C:\\p\\video.avi"), "neu gekommen");
    EXPECT_THAT(FilesIn(system, "C:\\p"), testing::SizeIs(5));
}

TEST(JoinSizesTest, SizesBeyondThirtyTwoBitsSurviveTheDescription) {
    // Sizes on either side of 2^31 and 2^32, plus 5e12, must survive a format-and-parse round
    // trip.
    for (const std::int64_t size : {std::int64_t{2147483647}, std::int64_t{2147483648}, std::int64_t{4294967296},
                                    std::int64_t{4294967297}, std::int64_t{5'000'000'000'000}}) {
        Description read;
        std::string problem;
        ASSERT_TRUE(ParseDescription(FormatDescription("gross.iso", size, PieceCount(size, 737280000)), read, problem));
        EXPECT_EQ(read.fileSize, size);
        // A ceiling division. For 4294967296: (4294967296 + 737279999) / 737280000 = 6, because
        // five pieces cover only 3686400000 bytes.
        EXPECT_EQ(read.pieceCount, (size + 737279999) / 737280000);
        const ProgressScale scale = ScaleFor(size);
        EXPECT_EQ(scale.divisor, 1048576.0);
        // Progress is scaled in units of 2^20 bytes, so 4294967296 gives a maximum of 4096, and
        // 5e12 gives 4768371, which still fits in an int.
        EXPECT_EQ(scale.maximum, static_cast<int>(size / 1048576));
    }
}

}  // namespace
}  // namespace zelvar::split
