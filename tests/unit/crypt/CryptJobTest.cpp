// The encryption job on the fake file system: sizes, round trips, names, skips, cancel and failures.
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/ErrorCode.h"
#include "platform/os/fake/FakeOs.h"
#include "tests/unit/crypt/CryptTestSupport.h"
#include "tests/unit/support/RecordingView.h"
#include "zelvar/crypt/CryptJob.h"

namespace zelvar::crypt {
namespace {

using crypt_test::Pattern;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::RecordingView;

// Fixture for the job tests: drives C and D on one fake system, plus a recording view and a cancel
// flag shared by every run in a test. Each Run builds a fresh CryptJob over the same system, so
// files written by one run are what the next run sees, which is how encrypt and decrypt are
// chained.
class CryptJobTest : public testing::Test {
protected:
    CryptJobTest() {
        system.AddDrive('C');
        system.AddDrive('D');
    }

    // The third input field stays false here. The password defaults to "passwort" and groupChunks
    // to 32, so a test that changes neither gets the same keys and grouping as every other default
    // run.
    CryptOutcome Run(Direction direction, std::vector<std::string> files, const std::string& password = "passwort",
                     std::size_t groupChunks = 32) {
        CryptJobInput input{direction, std::move(files), false, groupChunks};
        CryptJob job(system, view, cancel, std::move(input));
        return job.Run(password);
    }
    // No file but the ones named is left in the folder: no temporary file stays behind.
    std::vector<std::string> Listing(const std::string& folder) {
        std::vector<std::string> names;
        // A missing folder gives no listing, and the loop then returns an empty vector. Names come
        // back in the fake listing's order, which the ElementsAre checks below depend on.
        std::unique_ptr<os::DirListing> listing = system.ListDirectory(folder + "\\*.*");
        os::FindData entry;
        while (listing && listing->Next(entry)) {
            if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
        }
        return names;
    }

    os::FakeOs system;
    RecordingView view;
    // Passed by reference into every job, so a view callback can set it while a job runs, as the
    // cancel test does.
    bool cancel = false;
};

// Parameterised by the plain file's length in bytes.
class CryptSizeTest : public CryptJobTest, public testing::WithParamInterface<std::size_t> {};

TEST_P(CryptSizeTest, RoundTripKeepsTheSizeAndStreamingEqualsOneGroup) {
    const std::string plain = Pattern(GetParam());
    system.AddFile("C:\\d\\f.bin", plain);
    ASSERT_THAT(Run(Direction::Encrypt, {"C:\\d\\f.bin"}).completed, ElementsAre("C:\\d\\f.bin"));
    const std::string encrypted = *system.FileContent("C:\\d\\f.bin.orv");
    // Equal sizes mean the format adds neither a header nor padding, whatever the length.
    EXPECT_EQ(encrypted.size(), plain.size());
    // An empty file encrypts to an empty file, so only non-empty inputs must change.
    if (!plain.empty()) {
        EXPECT_NE(encrypted, plain);
    }

    // One chunk at a time gives the same bytes as many side by side, and the same twice.
    system.AddFile("D:\\f.bin", plain);
    // Same password and bytes, but another path and one chunk per group give identical ciphertext.
    // Neither the file's path nor the group size may enter the encryption.
    ASSERT_EQ(Run(Direction::Encrypt, {"D:\\f.bin"}, "passwort", 1).completed.size(), 1u);
    EXPECT_EQ(system.FileContent("D:\\f.bin.orv"), encrypted);

    // The source must go first, or decryption would find its target name taken and skip the file
    // with TargetExists.
    ASSERT_TRUE(system.DeleteFile("C:\\d\\f.bin"));
    ASSERT_EQ(Run(Direction::Decrypt, {"C:\\d\\f.bin.orv"}).completed.size(), 1u);
    EXPECT_EQ(system.FileContent("C:\\d\\f.bin"), plain);
    // Only the plain file and its encrypted copy remain, so no temporary file survived either run.
    EXPECT_THAT(Listing("C:\\d"), ElementsAre("f.bin", "f.bin.orv"));
}

// Lengths around multiples of 12000, the chunk length these tests use: empty, one byte, one short
// of a chunk, exactly one, one past, two, and chunks with a tail. 40*12000+17 needs two groups of
// the default 32 chunks. 100*12000+5 needs four groups (32+32+32+4) and a 5-byte tail.
INSTANTIATE_TEST_SUITE_P(Sizes, CryptSizeTest,
                         testing::Values(0, 1, 11999, 12000, 12001, 24000, 5 * 12000 + 4321, 40 * 12000 + 17,
                                         100 * 12000 + 5));

// Chunk and tail are built from the Pattern helper with different second arguments, so the two
// parts have different bytes.
TEST_F(CryptJobTest, IdenticalChunksGiveIdenticalCiphertextAndTheTailIsAKeystreamXor) {
    const std::string chunk = Pattern(12000, 7);
    const std::string tail = Pattern(100, 8);
    system.AddFile("C:\\same.bin", chunk + chunk + tail);
    // One hundred zero bytes under the same password encrypt to the first 100 bytes of the tail
    // keystream itself.
    system.AddFile("C:\\zero.bin", std::string(100, '\0'));
    ASSERT_EQ(Run(Direction::Encrypt, {"C:\\same.bin", "C:\\zero.bin"}).completed.size(), 2u);
    const std::string encrypted = *system.FileContent("C:\\same.bin.orv");
    // Two equal plain chunks give two equal cipher chunks, so the chunk cipher uses no counter or
    // position.
    EXPECT_EQ(encrypted.substr(0, 12000), encrypted.substr(12000, 12000));
    // Zeros XORed with the keystream are the keystream: the tail of the other file is tail ^ keystream.
    const std::string keystream = *system.FileContent("C:\\zero.bin.orv");
    for (std::size_t i = 0; i < tail.size(); ++i) {
        // The tail starts at 24000, after two full chunks. The keystream is the same for both
        // files because it depends only on the password's keys.
        ASSERT_EQ(static_cast<char>(tail[i] ^ keystream[i]), encrypted[24000 + i]) << i;
    }
}

// No password check exists: decryption under a near-miss password still completes and yields the
// original length.
TEST_F(CryptJobTest, AWrongPasswordGivesTheRightSizeAndOtherContent) {
    const std::string plain = Pattern(30000);
    system.AddFile("C:\\f.txt", plain);
    ASSERT_EQ(Run(Direction::Encrypt, {"C:\\f.txt"}, "passwort").completed.size(), 1u);
    ASSERT_TRUE(system.DeleteFile("C:\\f.txt"));
    const CryptOutcome outcome = Run(Direction::Decrypt, {"C:\\f.txt.orv"}, "passworT");
    EXPECT_EQ(outcome.completed.size(), 1u);
    const std::string garbage = *system.FileContent("C:\\f.txt");
    EXPECT_EQ(garbage.size(), plain.size());
    // The first 12000 bytes check the chunk cipher. 30000 is two chunks plus a 6000-byte tail, so
    // the check from 24000 covers the tail keystream.
    EXPECT_NE(garbage.substr(0, 12000), plain.substr(0, 12000));
    EXPECT_NE(garbage.substr(24000), plain.substr(24000));
}

TEST_F(CryptJobTest, SkipsWhatCannotBeDoneAndNeverReplacesAnExistingFile) {
    system.AddFile("C:\\ok.txt.orv", Pattern(500));
    system.AddFile("C:\\noext", "x");
    system.AddFile("C:\\locked.txt.orv", "x");
    system.LockFile("C:\\locked.txt.orv");
    system.AddFile("C:\\exists.txt.orv", Pattern(50));
    system.AddFile("C:\\exists.txt", "the user's newer file");
    // The skips come back in input order. "noext" has no extension, so no target name.
    // "missing.orv" does not exist and the locked file cannot be opened, both giving
    // SourceNotOpened. "exists" would overwrite a file already present.
    const CryptOutcome outcome = Run(Direction::Decrypt, {"C:\\noext", "C:\\missing.orv", "C:\\locked.txt.orv",
                                                          "C:\\exists.txt.orv", "C:\\ok.txt.orv"});
    EXPECT_THAT(outcome.completed, ElementsAre("C:\\ok.txt.orv"));
    ASSERT_EQ(outcome.skipped.size(), 4u);
    EXPECT_EQ(outcome.skipped[0].problem, Problem::NoTargetName);
    EXPECT_EQ(outcome.skipped[1].problem, Problem::SourceNotOpened);
    EXPECT_EQ(outcome.skipped[2].problem, Problem::SourceNotOpened);
    EXPECT_EQ(outcome.skipped[3].problem, Problem::TargetExists);
    EXPECT_THAT(outcome.failed, IsEmpty());
    // The skipped decryption left the user's file byte for byte as it was.
    EXPECT_EQ(system.FileContent("C:\\exists.txt"), "the user's newer file");
    // The overall bar counts the files that were opened, as before.
    EXPECT_EQ(view.overallMax, 5);
    EXPECT_EQ(view.overall, 1);
}

TEST_F(CryptJobTest, CancelInTheSecondOfThreeFilesKeepsTheFirstAndWritesNoOther) {
    for (const char* name : {"C:\\d\\1.bin", "C:\\d\\2.bin", "C:\\d\\3.bin"})
        system.AddFile(name, Pattern(5 * 12000 + 9));
    // Each callback below runs between groups, and one chunk per group makes that every chunk.
    system.SetTickStep(20);  // every check finds the interval passed: queued messages after every group
    view.onProcess = [this](int) {
        // This trips once the second file is current and has shown some progress, that is, after
        // its first chunk.
        if (view.items.size() == 2 && view.itemPercent > 0) cancel = true;
    };
    const CryptOutcome outcome = Run(Direction::Encrypt, {"C:\\d\\1.bin", "C:\\d\\2.bin", "C:\\d\\3.bin"}, "pw12", 1);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_THAT(outcome.completed, ElementsAre("C:\\d\\1.bin"));
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_EQ(outcome.failed[0].path, "C:\\d\\2.bin");
    EXPECT_EQ(outcome.failed[0].problem, Problem::Cancelled);
    // The third file was never begun once the cancel was seen.
    EXPECT_EQ(outcome.notStarted, 1u);
    // The cancelled file leaves no 2.bin.orv and no temporary file.
    EXPECT_THAT(Listing("C:\\d"), ElementsAre("1.bin", "1.bin.orv", "2.bin", "3.bin"));
    // No chunk after the cancel: the second file's writes stop right there.
    // The first file: five chunks and its tail; the second: one chunk.
    EXPECT_EQ(system.LogStartingWith("WriteFile C:\\d\\~zvcrypt0.tmp").size(), 7u);
}

TEST_F(CryptJobTest, AFolderThatTakesNoNewFileSkipsOnlyThatFile) {
    system.AddFile("C:\\ro\\a.txt", Pattern(100));
    system.AddFile("C:\\rw\\b.txt", Pattern(100));
    // Denying the open of the first temporary name for a.txt's target makes that file a
    // TargetNotCreated skip. b.txt in another folder is unaffected.
    system.FailOperation(os::FsOp::OpenFile, TemporaryPath("C:\\ro\\a.txt.orv", 0), os::ErrorCode::kAccessDenied);
    const CryptOutcome outcome = Run(Direction::Encrypt, {"C:\\ro\\a.txt", "C:\\rw\\b.txt"});
    EXPECT_THAT(outcome.completed, ElementsAre("C:\\rw\\b.txt"));
    ASSERT_EQ(outcome.skipped.size(), 1u);
    EXPECT_EQ(outcome.skipped[0].problem, Problem::TargetNotCreated);
    EXPECT_THAT(Listing("C:\\ro"), ElementsAre("a.txt"));
}

// The write that fails stops the file there, whether or not a tail would still follow it.
TEST_F(CryptJobTest, AFullDiskInTheMiddleFailsThatFileAndLeavesNoPartialTarget) {
    system.AddDrive('E', os::DriveType::Fixed, "NTFS", 1'000'000, 50'000);
    // 100'000 bytes is eight chunks and a 4000-byte tail. 8*12000 is eight chunks and no tail, so
    // both ways a write can end a file are covered.
    for (const std::size_t size : {100'000, 8 * 12000}) {  // with a tail and without one
        system.AddFile("E:\\big.bin", Pattern(size));
        system.AddFile("E:\\small.bin", Pattern(10));
        const CryptOutcome outcome = Run(Direction::Encrypt, {"E:\\big.bin", "E:\\small.bin"}, "passwort", 2);
        ASSERT_EQ(outcome.failed.size(), 1u) << size;
        EXPECT_EQ(outcome.failed[0].problem, Problem::WriteError);
        EXPECT_THAT(outcome.completed, ElementsAre("E:\\small.bin"));
        // Neither big.bin.orv nor a temporary file remains after the failed write.
        EXPECT_THAT(Listing("E:"), ElementsAre("big.bin", "small.bin", "small.bin.orv"));
        EXPECT_EQ(system.FileContent("E:\\big.bin"), Pattern(size));
        // Removing the completed target lets the next pass encrypt small.bin again instead of
        // skipping it with TargetExists.
        ASSERT_TRUE(system.DeleteFile("E:\\small.bin.orv"));
    }
}

// A read that fails anywhere fails that file, even after groups before it were written, and leaves
// neither a target nor a temporary file; the job goes on with the next file.
TEST_F(CryptJobTest, AReadErrorAnywhereFailsThatFileAndLeavesNoPartialTarget) {
    const std::string other = Pattern(4 * 12000, 2);
    for (const Direction direction : {Direction::Encrypt, Direction::Decrypt}) {
        const bool encrypt = direction == Direction::Encrypt;
        const std::string source = encrypt ? "C:\\r\\f.bin" : "C:\\r\\f.bin.orv";
        const std::string next = "C:\\r\\g.bin.orv";
        // Encrypting adds ".orv" even to a name that already ends in it, while decrypting removes
        // one.
        const std::string nextTarget = encrypt ? "g.bin.orv.orv" : "g.bin";
        // In the first group, in a later one, in the last one of a file without a tail, in the tail.
        for (const auto& [size, badFrom] : {std::pair<std::size_t, std::int64_t>{9 * 12000, 0},
                                            {9 * 12000, 12000 * 2 + 7},
                                            {9 * 12000, 12000 * 8 + 1},
                                            {9 * 12000 + 500, 12000 * 9 + 100}}) {
            const std::string plain = Pattern(size);
            system.AddFile(source, plain);
            system.AddFile(next, other);
            system.FailReadsFrom(source, badFrom);
            const CryptOutcome outcome = Run(direction, {source, next}, "passwort", 2);
            ASSERT_EQ(outcome.failed.size(), 1u) << badFrom;
            EXPECT_EQ(outcome.failed[0].path, source);
            EXPECT_EQ(outcome.failed[0].problem, Problem::ReadError);
            EXPECT_THAT(outcome.completed, ElementsAre(next));
            // substr(5) drops the "C:\r\" prefix. Apart from the next file's target, only the two
            // sources remain.
            EXPECT_THAT(Listing("C:\\r"), testing::UnorderedElementsAre(source.substr(5), "g.bin.orv", nextTarget))
                << badFrom;
            EXPECT_EQ(system.FileContent(source), plain);
            // All three files go, so the next pass starts from an empty folder and meets no
            // existing target.
            for (const std::string& name : {source, next, "C:\\r\\" + nextTarget}) ASSERT_TRUE(system.DeleteFile(name));
        }
    }
}

TEST_F(CryptJobTest, ATargetThatCannotTakeItsNameFailsAndTheTemporaryFileGoes) {
    system.AddFile("C:\\a.txt", Pattern(20000));
    // Failing only the rename to the final name gives RenameFailed, and the listing shows that the
    // temporary file was removed too.
    system.FailOperation(os::FsOp::MoveFile, "C:\\a.txt.orv", os::ErrorCode::kAccessDenied);
    const CryptOutcome outcome = Run(Direction::Encrypt, {"C:\\a.txt"});
    ASSERT_EQ(outcome.failed.size(), 1u);
    EXPECT_EQ(outcome.failed[0].problem, Problem::RenameFailed);
    EXPECT_THAT(Listing("C:"), ElementsAre("a.txt"));
}

TEST_F(CryptJobTest, ATemporaryNameInUseIsPassedOver) {
    // A foreign file holds temporary index 0. The job passes over that name, leaving the file's
    // content and name untouched.
    system.AddFile("C:\\~zvcrypt0.tmp", "someone else's");
    system.AddFile("C:\\a.txt", Pattern(10));
    EXPECT_EQ(Run(Direction::Encrypt, {"C:\\a.txt"}).completed.size(), 1u);
    EXPECT_EQ(system.FileContent("C:\\~zvcrypt0.tmp"), "someone else's");
    EXPECT_THAT(Listing("C:"), ElementsAre("a.txt", "a.txt.orv", "~zvcrypt0.tmp"));
}

// A target that does not read back as its source keeps the source: it is not completed (so not
// shredded), and the target stays for the user to look at.
struct AlteredTarget {
    const char* name;
    // Null for the unreadable case, which never calls it.
    std::function<void(std::string&)> alter;  // applied to the target's bytes after it took its name
    bool unreadable = false;                  // or the target cannot be opened again
};

class CryptProofTest : public CryptJobTest, public testing::WithParamInterface<AlteredTarget> {};

// f.bin is altered after its target exists but before the proof reads it back. g.bin is the
// control that proves normally.
TEST_P(CryptProofTest, ATargetAlteredBeforeItsProofKeepsTheSource) {
    const std::string plain = Pattern(3 * 12000 + 77);
    system.AddFile("C:\\d\\f.bin", plain);
    system.AddFile("C:\\d\\g.bin", plain);
    bool altered = false;
    // The first callback after f.bin.orv appears alters it exactly once. Later calls return early,
    // so g.bin's target is never touched.
    view.onProcess = [&](int) {
        const std::optional<std::string> target = system.FileContent("C:\\d\\f.bin.orv");
        if (altered || !target) return;
        altered = true;
        if (GetParam().unreadable) {
            // Denying every later open of the target makes the proof's read-back fail.
            system.FailOperation(os::FsOp::OpenFile, "C:\\d\\f.bin.orv", os::ErrorCode::kAccessDenied);
            return;
        }
        std::string bytes = *target;
        GetParam().alter(bytes);
        // Rewriting the target through the fake replaces its bytes while keeping its name.
        system.AddFile("C:\\d\\f.bin.orv", bytes);
    };
    // Both the third and fifth fields are true here. The proof test below sets both to its flag
    // and sees a read-back only then.
    CryptJobInput input{Direction::Encrypt, {"C:\\d\\f.bin", "C:\\d\\g.bin"}, true, 2, true};
    const CryptOutcome outcome = CryptJob(system, view, cancel, std::move(input)).Run("passwort");
    ASSERT_TRUE(altered);
    // The unproven source is neither completed nor failed, so it is listed apart under
    // CopyNotProven.
    EXPECT_THAT(outcome.completed, ElementsAre("C:\\d\\g.bin"));
    ASSERT_EQ(outcome.unproven.size(), 1u);
    EXPECT_EQ(outcome.unproven[0].path, "C:\\d\\f.bin");
    EXPECT_EQ(outcome.unproven[0].problem, Problem::CopyNotProven);
    EXPECT_EQ(system.FileContent("C:\\d\\f.bin"), plain);
    EXPECT_TRUE(system.FileExists("C:\\d\\f.bin.orv"));
}

// The lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Alterations, CryptProofTest,
    testing::Values(AlteredTarget{"ByteInAChunk", [](std::string& b) { b[12345] ^= 0x01; }},
                    AlteredTarget{"ByteInTheTail", [](std::string& b) { b[b.size() - 3] ^= 0x80; }},
                    AlteredTarget{"Truncated", [](std::string& b) { b.pop_back(); }},
                    AlteredTarget{"Grown", [](std::string& b) { b.push_back('x'); }},
                    AlteredTarget{"Unreadable", nullptr, true}),
    [](const testing::TestParamInfo<AlteredTarget>& info) { return std::string(info.param.name); });

TEST_F(CryptJobTest, ProvenTargetsAreCompletedAndReadBackOnlyWhenAsked) {
    // Covers an empty file, one byte, exactly one chunk, and two chunks with a 5-byte tail.
    for (const std::size_t size : {0, 1, 12000, 2 * 12000 + 5}) {
        const std::string name = "C:\\p\\" + std::to_string(size) + ".bin";
        system.AddFile(name, Pattern(size));
        for (const bool prove : {false, true}) {
            (void)system.DeleteFile(name + ".orv");
            // Counting read-opens of the target before and after isolates this run's reads from
            // the log of earlier passes.
            const std::size_t readsBefore = system.LogStartingWith("OpenFile " + name + ".orv Read").size();
            CryptJobInput input{Direction::Encrypt, {name}, prove, 32, prove};
            const CryptOutcome outcome = CryptJob(system, view, cancel, std::move(input)).Run("passwort");
            EXPECT_THAT(outcome.completed, ElementsAre(name)) << size << prove;
            EXPECT_THAT(outcome.unproven, IsEmpty());
            const std::size_t reads = system.LogStartingWith("OpenFile " + name + ".orv Read").size() - readsBefore;
            // Exactly one read-back when proving, even for an empty file, and none otherwise.
            EXPECT_EQ(reads, prove ? 1u : 0u) << size;
        }
    }
}

TEST_F(CryptJobTest, CompletedSourcesAreListedInJobOrderAndTheBarsFollow) {
    // 13000 bytes is one chunk and a 1000-byte tail. The names are out of alphabetical order on
    // purpose.
    for (const char* name : {"C:\\c.txt", "C:\\a.txt", "C:\\b.txt"}) system.AddFile(name, Pattern(13000));
    const CryptOutcome outcome = Run(Direction::Encrypt, {"C:\\c.txt", "C:\\a.txt", "C:\\b.txt"});
    // Completion follows the job's input order, not the names' sort order.
    EXPECT_THAT(outcome.completed, ElementsAre("C:\\c.txt", "C:\\a.txt", "C:\\b.txt"));
    EXPECT_FALSE(outcome.cancelled);
    EXPECT_THAT(view.items, ElementsAre("C:\\c.txt", "C:\\a.txt", "C:\\b.txt"));
    EXPECT_EQ(view.overall, 3);
    // After the last file the item bar stands at 100 and the overall bar at the file count.
    EXPECT_EQ(view.itemPercent, 100);
}

}  // namespace
}  // namespace zelvar::crypt
