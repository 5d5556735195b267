// The fake file system keeps the Windows rules that the logic's tests rely on.
#include <gtest/gtest.h>

#include <functional>

#include "platform/os/fake/FakeOs.h"

namespace os {
namespace {

// Collects the names a listing yields, in order. When ListDirectory returns nothing, the single
// marker "<null>" comes back, so a failed listing compares differently from an empty one.
std::vector<std::string> Names(Os& system, const std::string& pattern) {
    std::vector<std::string> names;
    auto listing = system.ListDirectory(pattern);
    if (!listing) return {"<null>"};
    FindData entry;
    while (listing->Next(entry)) names.push_back(entry.name);
    return names;
}

// The buffer is sized from Size(). The seek back to 0 is needed because a handle that just wrote
// sits at its end. The resize keeps only the bytes the read actually delivered.
std::string ReadAll(File& file) {
    std::string text(static_cast<std::size_t>(file.Size()), '\0');
    EXPECT_TRUE(file.Seek(0));
    text.resize(file.Read(text.data(), text.size()).bytes);
    return text;
}

// Drive C has 1000 bytes in total, 100 free, a label and a serial. D has 50 free and no label.
// Later checks of free space, such as 100 to 90 on C, count from these values.
class FakeOsFilesTest : public ::testing::Test {
protected:
    FakeOsFilesTest() {
        fake.AddDrive('C', DriveType::Fixed, "NTFS", 1000, 100, "System", 0xABCD);
        fake.AddDrive('D', DriveType::Fixed, "FAT", 500, 50);
    }
    FakeOs fake;
    // Tests act through the Os interface as the logic does. The concrete fake is used only for
    // setting up and inspecting state.
    Os& system = fake;
};

// Lookups ignore case, take forward slashes, and resolve "." and ".." parts. A folder may be named
// with trailing or doubled backslashes.
TEST_F(FakeOsFilesTest, PathsIgnoreCaseSlashesAndTrailingBackslash) {
    fake.AddFile("C:\\Daten\\Brief.txt", "x");
    for (const char* path :
         {"C:\\Daten\\Brief.txt", "c:\\DATEN\\brief.TXT", "C:/Daten/Brief.txt", "C:\\Daten\\.\\Sub\\..\\Brief.txt"}) {
        // A file added without attributes reports the archive attribute alone.
        EXPECT_EQ(system.GetAttributes(path), kAttrArchive) << path;
    }
    for (const char* path : {"C:\\Daten", "C:\\Daten\\", "c:\\daten\\\\"}) {
        EXPECT_EQ(system.GetAttributes(path), kAttrDirectory) << path;
    }
    // Quotes are not stripped, so a quoted path is an invalid name rather than a lookup. A missing
    // file in an existing folder gives file-not-found, while a missing folder on the way gives
    // path-not-found.
    EXPECT_EQ(system.GetAttributes("\"C:\\Daten\\Brief.txt\""), kInvalidAttributes);
    EXPECT_EQ(system.LastError(), ErrorCode::kInvalidName);
    EXPECT_EQ(system.GetAttributes("C:\\Daten\\Fehlt.txt"), kInvalidAttributes);
    EXPECT_EQ(system.LastError(), ErrorCode::kFileNotFound);
    EXPECT_EQ(system.GetAttributes("C:\\Fehlt\\Brief.txt"), kInvalidAttributes);
    EXPECT_EQ(system.LastError(), ErrorCode::kPathNotFound);
}

// A listing of a non-root folder gives "." and ".." first, then the names sorted without regard to
// case. The root has no dot entries. Patterns match without case, "*" equals "*.*", and only
// direct children appear. "gamma\inner.txt" lands in the folder added as "GAMMA", which keeps that
// spelling.
TEST_F(FakeOsFilesTest, ListingsGiveDotsFirstThenNamesSortedWithoutCase) {
    fake.AddFile("C:\\Top\\beta.txt");
    fake.AddFile("C:\\Top\\Alpha.txt");
    fake.AddFolder("C:\\Top\\GAMMA");
    fake.AddFile("C:\\Top\\gamma\\inner.txt");
    fake.AddFile("C:\\root.txt");
    const std::vector<std::string> expected{".", "..", "Alpha.txt", "beta.txt", "GAMMA"};
    EXPECT_EQ(Names(system, "C:\\Top\\*.*"), expected);
    EXPECT_EQ(Names(system, "c:\\top\\*"), expected);
    EXPECT_EQ(Names(system, "C:\\*.*"), (std::vector<std::string>{"root.txt", "Top"}));
    EXPECT_EQ(Names(system, "C:\\Top\\*.TXT"), (std::vector<std::string>{"Alpha.txt", "beta.txt"}));
    EXPECT_EQ(Names(system, "C:\\Nowhere\\*.*"), std::vector<std::string>{"<null>"});
    EXPECT_EQ(system.LastError(), ErrorCode::kPathNotFound);

    // FailListing names the folder with a trailing backslash and still catches the pattern listing
    // of that folder, failing it with access denied.
    fake.FailListing("C:\\Top\\");
    EXPECT_EQ(Names(system, "C:\\Top\\*.*"), std::vector<std::string>{"<null>"});
    EXPECT_EQ(system.LastError(), ErrorCode::kAccessDenied);
}

// The listing is a snapshot taken when ListDirectory runs. The file is deleted afterwards yet
// still appears with its original attributes and size. Its read-only attribute is cleared first
// because deleting a read-only file is refused.
TEST_F(FakeOsFilesTest, ListingIsASnapshotAndReportsAttributesAndSizes) {
    fake.AddFile("C:\\T\\a.bin", "12345", kAttrHidden | kAttrReadOnly);
    fake.AddLink("C:\\T\\Link");
    auto listing = system.ListDirectory("C:\\T\\*.*");
    ASSERT_TRUE(listing);
    ASSERT_TRUE(fake.SetAttributes("C:\\T\\a.bin", kAttrNormal));
    ASSERT_TRUE(fake.DeleteFile("C:\\T\\a.bin"));
    FindData entry;
    ASSERT_TRUE(listing->Next(entry));
    EXPECT_EQ(entry.name, ".");
    EXPECT_EQ(entry.attributes, kAttrDirectory);
    ASSERT_TRUE(listing->Next(entry));
    // This second Next skips the ".." entry.
    ASSERT_TRUE(listing->Next(entry));
    EXPECT_EQ(entry.name, "a.bin");
    EXPECT_EQ(entry.attributes, kAttrHidden | kAttrReadOnly);
    EXPECT_EQ(entry.sizeBytes, 5u);
    ASSERT_TRUE(listing->Next(entry));
    EXPECT_EQ(entry.name, "Link");
    // A link is reported as a folder that is also a reparse point.
    EXPECT_EQ(entry.attributes, kAttrDirectory | kAttrReparsePoint);
    EXPECT_FALSE(listing->Next(entry));
}

// kAttrNormal on its own clears the other attributes. Combined with other flags it is dropped. A
// folder keeps its directory bit whatever is set.
TEST_F(FakeOsFilesTest, AttributesFollowSetFileAttributesRules) {
    fake.AddFile("C:\\a.txt");
    fake.AddFolder("C:\\F");
    ASSERT_TRUE(system.SetAttributes("C:\\a.txt", kAttrNormal));
    EXPECT_EQ(system.GetAttributes("C:\\a.txt"), kAttrNormal);
    ASSERT_TRUE(system.SetAttributes("C:\\a.txt", kAttrReadOnly | kAttrHidden | kAttrNormal));
    EXPECT_EQ(system.GetAttributes("C:\\a.txt"), kAttrReadOnly | kAttrHidden);
    ASSERT_TRUE(system.SetAttributes("C:\\F", kAttrNormal));
    EXPECT_EQ(system.GetAttributes("C:\\F"), kAttrDirectory);
    EXPECT_FALSE(system.SetAttributes("C:\\b.txt", kAttrNormal));
    EXPECT_EQ(system.LastError(), ErrorCode::kFileNotFound);
}

// The call reports success or failure, and error is the code LastError must hold after the
// failure.
struct RefusalCase {
    const char* what;
    std::function<bool(Os&)> call;
    std::uint32_t error;
};

// Copying onto an existing file with the fail-if-exists flag gives kFileExists, while moving onto
// it gives kAlreadyExists. Overwriting a read-only file and creating over a hidden one are refused
// with access denied.
TEST_F(FakeOsFilesTest, RefusesWhatWindowsRefuses) {
    fake.AddFile("C:\\ro.txt", "r", kAttrReadOnly);
    fake.AddFile("C:\\hidden.log", "h", kAttrHidden);
    fake.AddFile("C:\\Full\\x.txt");
    fake.AddFile("C:\\a.txt", "a");
    fake.AddFolder("C:\\Empty");
    const std::vector<RefusalCase> cases{
        {"delete read-only", [](Os& s) { return s.DeleteFile("C:\\ro.txt"); }, ErrorCode::kAccessDenied},
        {"delete folder as file", [](Os& s) { return s.DeleteFile("C:\\Empty"); }, ErrorCode::kAccessDenied},
        {"delete missing", [](Os& s) { return s.DeleteFile("C:\\none"); }, ErrorCode::kFileNotFound},
        {"open read-only for writing", [](Os& s) { return s.OpenFile("C:\\ro.txt", FileMode::ReadWrite) != nullptr; },
         ErrorCode::kAccessDenied},
        {"create over hidden", [](Os& s) { return s.OpenFile("C:\\hidden.log", FileMode::CreateAlways) != nullptr; },
         ErrorCode::kAccessDenied},
        {"read missing", [](Os& s) { return s.OpenFile("C:\\none", FileMode::Read) != nullptr; },
         ErrorCode::kFileNotFound},
        {"create without parent", [](Os& s) { return s.OpenFile("C:\\No\\n.txt", FileMode::CreateAlways) != nullptr; },
         ErrorCode::kPathNotFound},
        {"mkdir without parent", [](Os& s) { return s.CreateDirectory("C:\\No\\Sub"); }, ErrorCode::kPathNotFound},
        {"mkdir existing", [](Os& s) { return s.CreateDirectory("C:\\Empty"); }, ErrorCode::kAlreadyExists},
        {"rmdir not empty", [](Os& s) { return s.RemoveDirectory("C:\\Full"); }, ErrorCode::kDirNotEmpty},
        {"rmdir a file", [](Os& s) { return s.RemoveDirectory("C:\\a.txt"); }, ErrorCode::kDirectory},
        {"rmdir a root", [](Os& s) { return s.RemoveDirectory("C:\\"); }, ErrorCode::kAccessDenied},
        {"copy onto existing", [](Os& s) { return s.CopyFile("C:\\a.txt", "C:\\ro.txt", true); },
         ErrorCode::kFileExists},
        {"copy onto read-only", [](Os& s) { return s.CopyFile("C:\\a.txt", "C:\\ro.txt", false); },
         ErrorCode::kAccessDenied},
        {"move onto existing", [](Os& s) { return s.MoveFile("C:\\a.txt", "C:\\ro.txt"); }, ErrorCode::kAlreadyExists},
        {"move folder to other drive", [](Os& s) { return s.MoveFile("C:\\Empty", "D:\\Empty"); },
         ErrorCode::kNotSameDevice},
        {"move folder into itself", [](Os& s) { return s.MoveFile("C:\\Full", "C:\\Full\\In"); },
         ErrorCode::kAccessDenied},
        {"unknown drive", [](Os& s) { return s.CreateDirectory("Q:\\X"); }, ErrorCode::kPathNotFound},
    };
    for (const auto& refusal : cases) {
        // LastError is reset before each call so that a code left over from the previous case
        // cannot satisfy the check.
        fake.SetLastError(0);
        EXPECT_FALSE(refusal.call(system)) << refusal.what;
        EXPECT_EQ(system.LastError(), refusal.error) << refusal.what;
    }
    // None of the refused calls changed the files or folders they touched.
    EXPECT_EQ(fake.FileContent("C:\\ro.txt"), "r");
    EXPECT_EQ(fake.FileContent("C:\\hidden.log"), "h");
    EXPECT_TRUE(fake.FolderExists("C:\\Empty"));
}

// CreateDirectory accepts a trailing backslash but makes one level at a time. The refusal cases
// show that a missing parent fails.
TEST_F(FakeOsFilesTest, FoldersAreCreatedAndRemoved) {
    ASSERT_TRUE(system.CreateDirectory("C:\\Neu"));
    ASSERT_TRUE(system.CreateDirectory("C:\\Neu\\Innen\\"));
    EXPECT_TRUE(fake.FolderExists("c:\\neu\\innen"));
    ASSERT_TRUE(system.RemoveDirectory("C:\\NEU\\innen"));
    ASSERT_TRUE(system.RemoveDirectory("C:\\Neu"));
    EXPECT_FALSE(fake.Exists("C:\\Neu"));
}

// Writing after seeking past the end fills the gap with zero bytes. "abcdef" is written, then "XY"
// at 2, which leaves the position at 4, then "Z" at 8, giving 9 bytes with two NULs at 6 and 7.
TEST_F(FakeOsFilesTest, StreamsReadWriteSeekAndAppend) {
    {
        auto file = system.OpenFile("C:\\s.bin", FileMode::CreateAlways);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Write("abcdef", 6), 6u);
        ASSERT_TRUE(file->Seek(2));
        EXPECT_EQ(file->Write("XY", 2), 2u);
        EXPECT_EQ(file->Position(), 4);
        ASSERT_TRUE(file->Seek(8));
        EXPECT_EQ(file->Write("Z", 1), 1u);
        EXPECT_EQ(ReadAll(*file), std::string("abXYef\0\0Z", 9));
        ASSERT_TRUE(file->Flush());
    }
    {
        // In Append mode a write goes to the end despite Seek(0), so the size grows from 9 to 10.
        auto file = system.OpenFile("C:\\s.bin", FileMode::Append);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->Seek(0));
        EXPECT_EQ(file->Write("+", 1), 1u);
        EXPECT_EQ(file->Size(), 10);
    }
    auto reader = system.OpenFile("C:\\S.BIN", FileMode::Read);
    ASSERT_TRUE(reader);
    char buffer[4];
    EXPECT_EQ(reader->Read(buffer, 4).bytes, 4u);
    EXPECT_EQ(std::string(buffer, 4), "abXY");
    // A read-only handle writes nothing and cannot flush.
    EXPECT_EQ(reader->Write("no", 2), 0u);
    EXPECT_FALSE(reader->Flush());
    EXPECT_EQ(fake.FileContent("C:\\s.bin"), std::string("abXYef\0\0Z+", 10));
    // Five WriteFile entries are logged: three in the first block, one append, and the refused
    // write. Two FlushFile entries are logged, one that succeeded and one that failed.
    EXPECT_EQ(fake.LogStartingWith("WriteFile").size(), 5u) << "the refused write is logged too";
    EXPECT_EQ(fake.LogStartingWith("FlushFile").size(), 2u);
}

// C has 100 bytes free. The first 60 fit, the next write gets only 40 and sets kDiskFull, and the
// third gets 0.
TEST_F(FakeOsFilesTest, FullDriveTakesWhatFitsAndDeletingGivesSpaceBack) {
    auto file = system.OpenFile("C:\\big.bin", FileMode::CreateAlways);
    ASSERT_TRUE(file);
    const std::string chunk(60, 'x');
    EXPECT_EQ(file->Write(chunk.data(), chunk.size()), 60u);
    EXPECT_EQ(file->Write(chunk.data(), chunk.size()), 40u);
    EXPECT_EQ(system.LastError(), ErrorCode::kDiskFull);
    EXPECT_EQ(file->Write(chunk.data(), chunk.size()), 0u);
    ASSERT_TRUE(file->Seek(0));
    // Overwriting bytes that already exist takes no new space, so this write succeeds even with
    // the drive full.
    EXPECT_EQ(file->Write(chunk.data(), chunk.size()), 60u) << "overwriting in place needs no space";
    EXPECT_EQ(system.DiskFreeSpace("C:\\")->freeToCaller, 0);
    // The handle is closed before deleting, because an open handle blocks deletion.
    file.reset();
    ASSERT_TRUE(system.DeleteFile("C:\\big.bin"));
    EXPECT_EQ(fake.DriveFreeBytes('C'), 100);
}

// Readers share a file with each other, but a writer is refused with a sharing violation, and
// delete and move fail while the handles stay open.
TEST_F(FakeOsFilesTest, OpenHandlesAndLocksShareAsWindowsDoes) {
    fake.AddFile("C:\\f.txt", "data");
    auto first = system.OpenFile("C:\\f.txt", FileMode::Read);
    auto second = system.OpenFile("C:\\f.txt", FileMode::Read);
    EXPECT_TRUE(first && second);
    EXPECT_EQ(system.OpenFile("C:\\f.txt", FileMode::ReadWrite), nullptr);
    EXPECT_EQ(system.LastError(), ErrorCode::kSharingViolation);
    EXPECT_FALSE(system.DeleteFile("C:\\f.txt"));
    EXPECT_FALSE(system.MoveFile("C:\\f.txt", "C:\\g.txt"));
    first.reset();
    second.reset();
    // LockFile stands for a lock held from outside. LockFile(path, false) releases it.
    fake.LockFile("C:\\f.txt");
    EXPECT_EQ(system.OpenFile("C:\\f.txt", FileMode::Read), nullptr);
    EXPECT_EQ(system.LastError(), ErrorCode::kSharingViolation);
    fake.LockFile("C:\\f.txt", false);
    EXPECT_TRUE(system.DeleteFile("C:\\f.txt"));
}

// A copy keeps the hidden attribute and adds the archive attribute. Its 10 bytes take D from 50 to
// 40 free. Moving the copy to C gives those bytes back to D and takes C from 100 to 90.
TEST_F(FakeOsFilesTest, CopyMoveAndMovesAtReboot) {
    fake.AddFile("C:\\a.txt", "0123456789", kAttrHidden);
    ASSERT_TRUE(system.CopyFile("C:\\a.txt", "D:\\b.txt", true));
    EXPECT_EQ(fake.FileContent("D:\\b.txt"), "0123456789");
    EXPECT_EQ(fake.AttributesOf("D:\\b.txt"), kAttrHidden | kAttrArchive);
    EXPECT_EQ(fake.DriveFreeBytes('D'), 40);
    ASSERT_TRUE(system.MoveFile("D:\\b.txt", "C:\\c.txt"));
    EXPECT_EQ(fake.DriveFreeBytes('D'), 50);
    EXPECT_EQ(fake.DriveFreeBytes('C'), 90);
    // A rename that changes only letter case is accepted, and the listing then shows the new
    // spelling.
    ASSERT_TRUE(system.MoveFile("C:\\c.txt", "C:\\C.TXT"));
    EXPECT_EQ(Names(system, "C:\\*.*"), (std::vector<std::string>{"a.txt", "C.TXT"}));
    fake.AddFile("C:\\Tree\\Sub\\x.txt", "x");
    ASSERT_TRUE(system.MoveFile("C:\\Tree", "C:\\Moved"));
    EXPECT_EQ(fake.FileContent("C:\\Moved\\Sub\\x.txt"), "x");

    // MoveFileAtReboot only records the request. The source does not have to exist, and an empty
    // destination is kept as given.
    ASSERT_TRUE(system.MoveFileAtReboot("C:\\new.dll", "C:\\old.dll"));
    ASSERT_TRUE(system.MoveFileAtReboot("C:\\gone.tmp", ""));
    ASSERT_EQ(fake.RebootMoves().size(), 2u);
    EXPECT_EQ(fake.RebootMoves()[0].from, "C:\\new.dll");
    EXPECT_EQ(fake.RebootMoves()[1].to, "");
}

TEST_F(FakeOsFilesTest, InjectedFailuresHitOnlyTheirPathAndCount) {
    fake.AddFile("C:\\a.txt");
    fake.AddFile("C:\\b.txt");
    // The injected failure matches its path without regard to case and fires once, since the count
    // is 1. Another path is unaffected, and the second delete of a.txt succeeds.
    fake.FailOperation(FsOp::DeleteFile, "c:\\A.TXT", ErrorCode::kAccessDenied, 1);
    EXPECT_FALSE(system.DeleteFile("C:\\a.txt"));
    EXPECT_EQ(system.LastError(), ErrorCode::kAccessDenied);
    EXPECT_TRUE(system.DeleteFile("C:\\b.txt"));
    EXPECT_TRUE(system.DeleteFile("C:\\a.txt"));
}

TEST_F(FakeOsFilesTest, AbsentMediumFailsQuietlyOnlyUnderFailCriticalErrors) {
    fake.AddDrive('A', DriveType::Removable, "FAT");
    fake.SetDrivePresent('A', false);
    // LogicalDrives sets one bit for each registered letter, with A as bit 0. A, C and D give
    // 0b1101, so a drive without its medium is still listed.
    EXPECT_EQ(system.LogicalDrives(), 0b1101u);
    EXPECT_EQ(system.GetDriveType("A:\\"), DriveType::Removable);
    // Under the default error mode, touching the absent medium fails with kNotReady and raises one
    // critical-error box.
    EXPECT_EQ(system.GetAttributes("A:\\x.txt"), kInvalidAttributes);
    EXPECT_EQ(system.LastError(), ErrorCode::kNotReady);
    EXPECT_EQ(fake.CriticalErrorBoxes(), 1);
    // SetErrorMode returns the mode it replaces. With kSemFailCriticalErrors set, the failures
    // below are quiet.
    const std::uint32_t previous = system.SetErrorMode(kSemFailCriticalErrors);
    EXPECT_EQ(previous, 0u);
    EXPECT_EQ(system.GetAttributes("A:\\"), kInvalidAttributes);
    EXPECT_FALSE(system.VolumeInformation("A:\\"));
    // Restoring the previous mode returns the mode that was set. The box count is still 1, so none
    // of the quiet failures raised a box.
    EXPECT_EQ(system.SetErrorMode(previous), kSemFailCriticalErrors);
    EXPECT_EQ(fake.CriticalErrorBoxes(), 1);
}

TEST_F(FakeOsFilesTest, DrivesReportTypeVolumeAndSpace) {
    fake.AddDrive('R', DriveType::RamDisk, "FAT32");
    EXPECT_EQ(system.GetDriveType("C:\\"), DriveType::Fixed);
    EXPECT_EQ(system.GetDriveType("r:\\"), DriveType::RamDisk);
    // A letter with no drive reports NoRootDir.
    EXPECT_EQ(system.GetDriveType("Q:\\"), DriveType::NoRootDir);
    const auto volume = system.VolumeInformation("C:\\");
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->fileSystem, "NTFS");
    EXPECT_EQ(volume->label, "System");
    EXPECT_EQ(volume->serial, 0xABCDu);
    EXPECT_EQ(system.VolumeInformation("D:\\")->fileSystem, "FAT");
    // VolumeInformation needs the root with its backslash, so a bare "C:" fails.
    EXPECT_FALSE(system.VolumeInformation("C:")) << "GetVolumeInformation wants the backslash";
    const auto space = system.DiskFreeSpace("C:\\");
    ASSERT_TRUE(space);
    EXPECT_EQ(space->total, 1000);
    EXPECT_EQ(space->freeToCaller, 100);
}

TEST_F(FakeOsFilesTest, ShellDeleteRemovesTreesIntoTheRecycleBin) {
    fake.AddFile("C:\\Update\\a.dll", "12345");
    fake.AddFile("C:\\Update\\Sub\\b.dll", "678");
    // ShellDelete returns 0 on success, removes the whole tree, and logs its flags and the path.
    EXPECT_EQ(system.ShellDelete({"C:\\Update"}, 0x454), 0);
    EXPECT_FALSE(fake.Exists("C:\\Update"));
    EXPECT_EQ(fake.Log().back(), "ShellDelete 0x454 C:\\Update");
    const auto bin = system.RecycleBinQuery("C:\\");
    ASSERT_TRUE(bin);
    // The removed tree counts as one bin item holding 5 + 3 = 8 bytes.
    EXPECT_EQ(bin->items, 1);
    EXPECT_EQ(bin->sizeBytes, 8);
    ASSERT_EQ(fake.ShellDeleteCalls().size(), 1u);
    EXPECT_EQ(fake.ShellDeleteCalls()[0].flags, 0x454);

    fake.SetRecycleBin('D', RecycleBinInfo{3, 300});
    // An empty root sums every drive's bin: 1 item on C plus 3 on D gives 4. RecycleBinEmpty with
    // an empty root clears them all.
    EXPECT_EQ(system.RecycleBinQuery("")->items, 4);
    ASSERT_TRUE(system.RecycleBinEmpty(0, "", kShErbNoConfirmation | kShErbNoProgressUi | kShErbNoSound));
    EXPECT_EQ(system.RecycleBinQuery("D:\\")->items, 0);
    // Setting a drive's bin to nullopt makes queries for that drive fail.
    fake.SetRecycleBin('D', std::nullopt);
    EXPECT_FALSE(system.RecycleBinQuery("D:\\"));
}

// One meaning per result: the bytes that landed, and whether the file ended or the read failed.
TEST_F(FakeOsFilesTest, ReadTellsTheEndOfTheFileFromAFailure) {
    fake.AddFile("C:\\r.bin", "0123456789");
    fake.AddFile("C:\\bad.bin", "0123456789");
    // Reads of bad.bin deliver its bytes up to offset 6 and then fail with a CRC error.
    fake.FailReadsFrom("C:\\bad.bin", 6);
    struct Case {
        const char* path;
        std::size_t ask;
        std::size_t bytes;
        ReadStatus status;
    };
    // EndOfFile comes only from a read that asks for more than is left: 16 asked of 10 gives 10
    // bytes. Asking exactly 10, or 0, reports Ok. A failure still hands over the 6 bytes read
    // before it.
    const Case cases[] = {
        {"C:\\r.bin", 4, 4, ReadStatus::Ok},          {"C:\\r.bin", 10, 10, ReadStatus::Ok},
        {"C:\\r.bin", 16, 10, ReadStatus::EndOfFile}, {"C:\\r.bin", 0, 0, ReadStatus::Ok},
        {"C:\\bad.bin", 4, 4, ReadStatus::Ok},        {"C:\\bad.bin", 10, 6, ReadStatus::Failed},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.path) + " " + std::to_string(k.ask));
        // Each case opens its own handle, so every read starts at offset 0.
        auto file = system.OpenFile(k.path, FileMode::Read);
        ASSERT_TRUE(file);
        char buffer[16] = {};
        const ReadResult read = file->Read(buffer, k.ask);
        EXPECT_EQ(read.bytes, k.bytes);
        EXPECT_EQ(read.status, k.status);
        EXPECT_EQ(std::string(buffer, read.bytes), std::string("0123456789").substr(0, read.bytes));
        if (k.status == ReadStatus::Failed) {
            EXPECT_EQ(system.LastError(), ErrorCode::kCrc);
        }
    }
    // At the end: nothing more, and the end again rather than a failure.
    auto file = system.OpenFile("C:\\r.bin", FileMode::Read);
    char buffer[16];
    ASSERT_EQ(file->Read(buffer, sizeof buffer).bytes, 10u);
    // Once the file has been read to its end, a further read gives 0 bytes and reports EndOfFile
    // again rather than a failure.
    const ReadResult after = file->Read(buffer, sizeof buffer);
    EXPECT_EQ(after.bytes, 0u);
    EXPECT_EQ(after.status, ReadStatus::EndOfFile);
}

}  // namespace
}  // namespace os
