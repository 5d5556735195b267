// Native tests of free-space wiping on the fake file system: the fill, records, entries and tips, and the temp area
// gone on every way out.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/unit/wipeengine/JobHarness.h"
#include "wipeengine/FreeSpaceWiper.h"
#include "wipeengine/PassBuffers.h"
#include "wipeengine/PassPlan.h"

namespace wipe::testing {
namespace {

const std::string kFolder = "C:\\ZelvarFreiraum.tmp";
constexpr uint64_t kCapacity = 5 * kBufferSize + 3 * 4096;

bool AnyTempLeft(const FakeWipeFs& fs) {
    for (const auto& [path, node] : fs.nodes) {
        if (path.rfind(kFolder, 0) == 0) return true;
    }
    return false;
}

uint64_t WrittenTo(const FakeWipeFs& fs, const std::string& prefix) {
    uint64_t total = 0;
    for (const std::string& line : fs.log) {
        if (line.rfind("write " + prefix, 0) == 0) total += std::stoull(line.substr(line.rfind(' ') + 1));
    }
    return total;
}

struct DriveHarness : JobHarness {
    DriveHarness() {
        fs.capacity = kCapacity;
        fs.AddFolder("C:\\docs");
        fs.AddFile("C:\\docs\\keep.txt", Bytes(std::string(1000, 'k')));
    }
    uint64_t Free() {
        uint64_t freeBytes = 0;
        EXPECT_EQ(fs.FreeSpace(u"C:\\", freeBytes), FsStatus::Ok);
        return freeBytes;
    }
};

TEST(FreeSpaceWiper, EachPassFillsTheFreeSpaceAndEveryTempFileGoesAgain) {
    DriveHarness h;
    const uint64_t freeBefore = h.Free();
    const JobReport report =
        h.Run(kMethodRandom, 2, kOptionFreeDirEntries | kOptionFreeTips, {"C:\\"}, kActionFreeSpace);
    EXPECT_TRUE(report.notDestroyed.empty());
    EXPECT_FALSE(AnyTempLeft(h.fs));
    EXPECT_EQ(h.Free(), freeBefore);
    // Both passes filled all of it, down to the last bytes.
    EXPECT_EQ(WrittenTo(h.fs, kFolder + "\\zv"), 2 * freeBefore);
    EXPECT_EQ(h.fs.CountLog("create " + kFolder + "\\zd"), 2u * kDirEntryFiles);
    // The tip of keep.txt was overwritten and its length restored each pass; its data is untouched.
    EXPECT_EQ(h.fs.CountLog("write C:\\docs\\keep.txt 1000 3096"), 2u);
    EXPECT_EQ(h.fs.CountLog("setlength C:\\docs\\keep.txt 1000"), 2u);
    EXPECT_EQ(h.fs.nodes["C:\\docs\\keep.txt"].data, Bytes(std::string(1000, 'k')));
    EXPECT_EQ(h.progress.Snapshot().tipBytes, 3096u);  // of one pass
}

TEST(FreeSpaceWiper, SmallFilesTakeFreeRecordsUntilNoneCanBeCreated) {
    DriveHarness h;
    h.fs.maxNodes = 200;
    const JobReport report = h.Run(kMethodRandom, 1, kOptionFreeRecords, {"C:\\"}, kActionFreeSpace);
    EXPECT_TRUE(report.notDestroyed.empty());
    const size_t fill = h.fs.CountLog("create " + kFolder + "\\zv");
    // Beside the two user nodes, the folder and the fill files, records take every node left.
    EXPECT_EQ(h.fs.CountLog("create " + kFolder + "\\zr"), 200u - 3u - fill);
    EXPECT_FALSE(AnyTempLeft(h.fs));
}

TEST(FreeSpaceWiper, LeftoversOfAKilledRunAreRemovedFirstAndForeignFilesKept) {
    DriveHarness h;
    h.fs.AddFolder(kFolder);
    h.fs.AddFile(kFolder + "\\zv00000007.tmp", Bytes("old"));
    h.fs.AddFile(kFolder + "\\user.doc", Bytes("not ours"));
    const JobReport report = h.Run(kMethodRandom, 1, 0, {"C:\\"}, kActionFreeSpace);
    EXPECT_TRUE(report.notDestroyed.empty());
    EXPECT_FALSE(h.fs.Exists(kFolder + "\\zv00000007.tmp"));
    EXPECT_TRUE(h.fs.Exists(kFolder + "\\user.doc"));
    const auto firstDelete = std::find(h.fs.log.begin(), h.fs.log.end(), "delete " + kFolder + "\\zv00000007.tmp");
    const auto firstCreate = std::find_if(h.fs.log.begin(), h.fs.log.end(),
                                          [](const std::string& line) { return line.rfind("create ", 0) == 0; });
    EXPECT_LT(firstDelete, firstCreate);
}

// A listing that turns look-alike separators into real ones (as the ANSI calls do) must never make
// the clean-up or the tip walk reach a file outside the folder listed.
TEST(FreeSpaceWiper, NamesThatLeadOutOfTheirFolderAreNeverActedOn) {
    DriveHarness h;
    h.fs.listingMapsLookAlikes = true;
    const std::vector<uint8_t> victim = Bytes(std::string(1000, 'v'));
    h.fs.AddFile("C:\\keep.tmp", victim);
    h.fs.AddFolder(kFolder);
    h.fs.AddFolder(kFolder + "\\zv");
    const std::string trap = kFolder + N(u"\\zv\uFF3C..\uFF3C..\uFF3Ckeep.tmp");
    h.fs.AddFile(trap, Bytes("left"));
    const std::string tipTrap = N(u"C:\\docs\\..\uFF3C..\uFF3Ckeep.tmp");
    h.fs.AddFile(tipTrap, Bytes("x"));
    const JobReport report = h.Run(kMethodRandom, 1, kOptionFreeTips, {"C:\\"}, kActionFreeSpace);
    EXPECT_EQ(h.fs.nodes["C:\\keep.tmp"].data, victim);
    EXPECT_EQ(h.fs.CountLog("delete C:\\keep.tmp"), 0u);
    // Its own tip is wiped once by the walk, as a file of the drive; never through the trap's name.
    EXPECT_EQ(h.fs.CountLog("write C:\\keep.tmp"), 1u);
    EXPECT_TRUE(h.fs.Exists(trap));
    EXPECT_TRUE(h.fs.Exists(tipTrap));
    EXPECT_TRUE(report.notDestroyed.empty());
}

TEST(FreeSpaceWiper, TempFilesGoOnStopAndOnFailure) {
    struct Case {
        const char* name;
        bool stop;
    };
    for (const Case& c : {Case{"stop", true}, Case{"exception inside a write", false}}) {
        SCOPED_TRACE(c.name);
        DriveHarness h;
        const uint64_t freeBefore = h.Free();
        int writes = 0;
        h.fs.onWrite = [&](const std::string&, uint64_t, size_t) {
            if (++writes < 3) return;
            if (c.stop) {
                h.stop = true;
            } else {
                throw std::runtime_error("device gone");
            }
        };
        const JobReport report = h.Run(kMethodDodE, 3, kOptionFreeRecords, {"C:\\"}, kActionFreeSpace);
        EXPECT_EQ(report.notDestroyed, W(std::vector<std::string>{"C:\\"}));
        EXPECT_TRUE(report.stopped);  // neither way ran to its end
        EXPECT_FALSE(AnyTempLeft(h.fs));
        EXPECT_EQ(h.Free(), freeBefore);
    }
}

// The fill's and the records' files are flushed (on other threads) after their last write and before
// they are removed; a fill file the device refused fails the drive, and its temp files go all the same.
TEST(FreeSpaceWiper, EveryTempFileIsFlushedBeforeItGoesAndAFailedFlushFailsTheDrive) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the fill's flush fails" : "every flush lands");
        DriveHarness h;
        h.fs.maxNodes = 40;
        if (fails) h.fs.flushFails.insert(kFolder + "\\zv00000000.tmp");
        const JobReport report = h.Run(kMethodRandom, 1, kOptionFreeRecords, {"C:\\"}, kActionFreeSpace);
        EXPECT_FALSE(AnyTempLeft(h.fs));
        if (fails) {
            EXPECT_EQ(report.notDestroyed, W(std::vector<std::string>{"C:\\"}));
            continue;
        }
        EXPECT_TRUE(report.notDestroyed.empty());
        size_t checked = 0;
        for (size_t i = 0; i < h.fs.log.size(); ++i) {
            if (h.fs.log[i].rfind("create " + kFolder + "\\", 0) != 0) continue;
            const std::string path = h.fs.log[i].substr(7);
            size_t lastWrite = 0, flush = 0, removed = 0;
            for (size_t j = i; j < h.fs.log.size(); ++j) {
                if (h.fs.log[j].rfind("write " + path + " ", 0) == 0) lastWrite = j;
                if (h.fs.log[j] == "flush " + path && flush == 0) flush = j;
                if (h.fs.log[j] == "delete " + path) removed = j;
            }
            SCOPED_TRACE(path);
            EXPECT_LT(lastWrite, flush);
            EXPECT_LT(flush, removed);
            ++checked;
        }
        EXPECT_GT(checked, 2u);  // the fill and the records
    }
}

TEST(FreeSpaceWiper, ItemPercentIsTheShareOfThisPassesFreeSpace) {
    DriveHarness h;
    std::vector<uint8_t> percents;
    h.fs.onWrite = [&](const std::string& path, uint64_t, size_t) {
        if (path.find("\\zv") != std::string::npos) percents.push_back(h.progress.Snapshot().itemPercent);
    };
    ASSERT_TRUE(h.Run(kMethodRandom, 1, 0, {"C:\\"}, kActionFreeSpace).notDestroyed.empty());
    ASSERT_GE(percents.size(), 5u);
    EXPECT_EQ(percents.front(), 0);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    EXPECT_GE(percents[4], 75);  // after four of five buffers
}

TEST(FreeSpaceWiper, ANonDriveItemIsRefused) {
    DriveHarness h;
    const JobReport report = h.Run(kMethodRandom, 1, 0, {"C:\\docs", "relative"}, kActionFreeSpace);
    EXPECT_EQ(report.notDestroyed.size(), 1u);  // "C:\docs" names drive C:, "relative" names none
    EXPECT_FALSE(AnyTempLeft(h.fs));
}

}  // namespace
}  // namespace wipe::testing
