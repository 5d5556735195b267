// Native tests of files with holes that nothing flags sparse (every host file under Wine): the passes write where the
// data is, an overwrite that cannot fit is refused up front, and a failure gives back what the passes grew.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "tests/unit/wipeengine/JobHarness.h"
#include "wipeengine/PassPlan.h"
#include "wipeengine/SpaceLedger.h"
#include "wipeengine/WipeEnv.h"

namespace wipe::testing {
namespace {

// The holey file is handed to the job, sometimes followed by a small plain file; once that plain
// file is gone, the job went on past the holey one.
const std::string kHoley = "C:\\d\\holes.bin";
const std::string kNext = "C:\\d\\next.txt";
// The logical length is 8 << 20 = 8,388,608 bytes, a multiple of 4096, so the file ends on a
// cluster boundary and has no tip past its end.
constexpr uint64_t kLogical = 8u << 20;
// The islands start out holding this byte; AnyFillLeft looks for it to tell whether a pass reached
// them.
constexpr uint8_t kFill = 0xA5;
// A data island at the start and one near the end, 8 MiB of holes between.
const std::vector<ByteRange> kIslands = {{0, 4096}, {kLogical - 12288, 8192}};

// Asks the fake for the free space on C:\. A failing query is recorded as a test failure and
// returns 0.
uint64_t Free(FakeWipeFs& fs) {
    uint64_t freeBytes = 0;
    EXPECT_EQ(fs.FreeSpace(u"C:\\", freeBytes), FsStatus::Ok);
    return freeBytes;
}

// Any byte of the range still as it was.
bool AnyFillLeft(const std::vector<uint8_t>& bytes, const ByteRange& range) {
    // The scan stops at the end of the data as well as the end of the range. A byte counts as left
    // only when the byte after it is kFill too, or when it is the last byte, so one lone kFill
    // byte written by a random pass does not count.
    for (uint64_t at = range.offset; at < range.offset + range.length && at < bytes.size(); ++at) {
        if (bytes[at] == kFill && (at + 1 >= bytes.size() || bytes[at + 1] == kFill)) return true;
    }
    return false;
}

// The writes of the log to `path` as ranges.
std::vector<ByteRange> WritesTo(const FakeWipeFs& fs, const std::string& path) {
    std::vector<ByteRange> writes;
    const std::string prefix = "write " + path + " ";
    for (const std::string& line : fs.log) {
        // rfind(prefix, 0) == 0 is a starts-with test. The trailing space in the prefix keeps a
        // longer path that only begins with `path` from matching.
        if (line.rfind(prefix, 0) != 0) continue;
        std::istringstream rest(line.substr(prefix.size()));
        ByteRange range;
        // The offset and the length follow the prefix as two whitespace-separated numbers.
        rest >> range.offset >> range.length;
        writes.push_back(range);
    }
    return writes;
}

// A write counts only when it lies wholly within a single range; a write that reaches into a hole
// or spans two islands does not.
bool Inside(const ByteRange& write, const std::vector<ByteRange>& ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [&](const ByteRange& r) {
        return write.offset >= r.offset && write.offset + write.length <= r.offset + r.length;
    });
}

// Describes one way the fake can present the holey file: flagged sparse or not, and with its
// allocated ranges listable or not.
struct Kind {
    const char* name;
    bool sparse;
    bool listed;  // the system lists its allocated ranges
};
// Covers all four combinations of the two flags, so each test that loops over them meets every
// kind.
const Kind kKinds[] = {
    {"with holes, nothing listed (Wine): read for its data", false, false},
    {"with holes, listed", false, true},
    {"sparse, listed", true, true},
    {"sparse, nothing listed: read for its data", true, false},
};

void AddKind(FakeWipeFs& fs, const Kind& kind) {
    if (kind.sparse) {
        fs.AddSparseFile(kHoley, kLogical, kIslands, kFill);
    } else {
        fs.AddHoleyFile(kHoley, kLogical, kIslands, kFill);
    }
    // When the kind is unlisted, the node's ranges are marked unknown, so the data has to be found
    // by reading.
    fs.nodes[kHoley].rangesUnknown = !kind.listed;
}

TEST(FileHoles, EveryIslandIsOverwrittenEachPassAndNoHoleIsFilled) {
    for (const Kind& kind : kKinds) {
        // The test runs once with no options and once with cluster tips plus name scrubbing.
        // Neither option may lead a pass into a hole.
        for (uint32_t options : {0u, static_cast<uint32_t>(kOptionClusterTips | kOptionScrubNames)}) {
            SCOPED_TRACE(std::string(kind.name) + ", options " + std::to_string(options));
            JobHarness h;
            h.fs.AddFolder("C:\\d");
            AddKind(h.fs, kind);
            // Only 64 KiB stays free. Writing the whole 8 MiB length could not fit, so the job can
            // succeed only by writing the islands alone.
            h.fs.capacity = h.fs.Used() + 64 * 1024;  // far less than its length
            const uint64_t usedBefore = h.fs.Used();
            uint64_t mostUsed = usedBefore;
            // Called on each write. It reads Used under the fake's mutex and keeps the peak. The
            // peak must end equal to usedBefore, meaning no write allocated storage.
            h.fs.onWrite = [&](const std::string&, uint64_t, size_t) {
                std::lock_guard lock(h.fs.mutex);
                mostUsed = std::max(mostUsed, h.fs.Used());
            };
            const JobReport report = h.Run(kMethodDodE, 3, options, {kHoley});
            EXPECT_TRUE(report.notDestroyed.empty());
            EXPECT_FALSE(h.fs.Exists(kHoley));
            const std::vector<ByteRange> writes = WritesTo(h.fs, kHoley);
            // Per pass, two islands give two writes. The count is 6 with cluster tips too, because
            // the file has no tip.
            EXPECT_EQ(writes.size(), 6u);  // each island once a pass
            for (const ByteRange& write : writes) {
                EXPECT_TRUE(Inside(write, kIslands)) << "a write at " << write.offset << " fills a hole";
            }
            EXPECT_EQ(mostUsed, usedBefore);
            size_t flushes = 0;
            // flushed holds a copy of the file's bytes at each flush. In each of the three copies,
            // neither island may still hold kFill.
            for (const auto& [path, bytes] : h.fs.flushed) {
                if (path != kHoley) continue;
                ++flushes;
                for (const ByteRange& island : kIslands)
                    EXPECT_FALSE(AnyFillLeft(bytes, island)) << "flush " << flushes;
            }
            EXPECT_EQ(flushes, 3u);
            // Only the islands are counted: 4096 + 8192 = 12288 bytes per pass, times 3 passes.
            EXPECT_EQ(h.progress.Snapshot().writtenBytes, 3u * 12288u);
        }
    }
}

TEST(FileHoles, AnOverwriteThatCannotFitIsRefusedBeforeAnyWriteAndOneThatFitsIsDone) {
    // room is the free space left once both files exist. 1 MiB cannot take the 8 MiB that the
    // unreadable file needs, while kLogical + 1 MiB can.
    struct Case {
        uint64_t room;  // free space beside the files
        bool refused;
    };
    for (const Case& c : {Case{1u << 20, true}, Case{kLogical + (1u << 20), false}}) {
        SCOPED_TRACE(c.room);
        JobHarness h;
        h.fs.AddFolder("C:\\d");
        h.fs.AddHoleyFile(kHoley, kLogical, kIslands, kFill);
        h.fs.nodes[kHoley].unreadable = true;  // its data cannot be found: all of it has to be written
        h.fs.AddFile(kNext, Bytes("danach"));
        h.fs.capacity = h.fs.Used() + c.room;
        const std::vector<uint8_t> before = h.fs.nodes[kHoley].data;
        const uint64_t freeBefore = Free(h.fs);
        const JobReport report = h.Run(kMethodRandom, 2, 0, {kHoley, kNext});
        EXPECT_FALSE(h.fs.Exists(kNext));  // the job went on
        if (!c.refused) {
            EXPECT_TRUE(report.notDestroyed.empty());
            EXPECT_FALSE(h.fs.Exists(kHoley));
            // Once both files are gone, free space is at least what it was before the run.
            EXPECT_GE(Free(h.fs), freeBefore);
            continue;
        }
        EXPECT_EQ(report.notDestroyed, W(std::vector<std::string>{kHoley}));
        EXPECT_EQ(report.noRoom, W(std::vector<std::string>{kHoley}));
        EXPECT_TRUE(WritesTo(h.fs, kHoley).empty());
        // There is no setlength either: the refusal comes before the file's length is touched.
        EXPECT_EQ(h.fs.CountLog("setlength " + kHoley), 0u);
        EXPECT_EQ(h.fs.nodes[kHoley].data, before);
        EXPECT_EQ(Free(h.fs), freeBefore + 4096);  // the next file's cluster only
    }
}

TEST(FileHoles, AnIslandBeyondAFailureIsStillOverwrittenAndTheFileReportedNotDestroyed) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        JobHarness h;
        h.fs.AddFolder("C:\\d");
        AddKind(h.fs, kind);
        h.fs.nodes[kHoley].badSpot = {1024, 512};  // in the first island
        const JobReport report = h.Run(kMethodRandom, 3, 0, {kHoley});
        EXPECT_EQ(report.notDestroyed, W(std::vector<std::string>{kHoley}));
        ASSERT_TRUE(h.fs.Exists(kHoley));
        const FakeNode& node = h.fs.nodes[kHoley];
        // The file that failed keeps its full 8 MiB length.
        EXPECT_EQ(node.data.size(), kLogical);
        // The second island lies past the bad spot, yet pass one still overwrote it.
        EXPECT_FALSE(AnyFillLeft(node.data, kIslands[1]));
        // The bytes before the bad spot at 1024 were overwritten as well.
        EXPECT_FALSE(AnyFillLeft(node.data, {0, 1024}));
        // Only pass one's two island writes appear in the log; the failure ends the passes.
        EXPECT_EQ(WritesTo(h.fs, kHoley).size(), 2u);  // no second pass
        // What landed reached the device.
        const auto first = std::find_if(h.fs.flushed.begin(), h.fs.flushed.end(),
                                        [](const auto& flush) { return flush.first == kHoley; });
        ASSERT_NE(first, h.fs.flushed.end());
        EXPECT_FALSE(AnyFillLeft(first->second, kIslands[1]));
    }
}

TEST(FileHoles, AFailureInTheMiddleGivesBackWhatThePassesGrewOfAnyFile) {
    // A plain file whose cluster tip the first pass wrote past its end; the second pass fails.
    JobHarness h;
    const std::string plain = "C:\\d\\plain.txt";
    h.fs.AddFolder("C:\\d");
    // 10000 bytes take three 4096-byte clusters (12288 bytes), so the cluster tip runs from 10000
    // to 12288.
    h.fs.AddFile(plain, std::vector<uint8_t>(10000, kFill));
    int writes = 0;
    h.fs.onWrite = [&](const std::string&, uint64_t, size_t) {
        // From the second write on, any write over 8192..8291 fails. That second write belongs to
        // the second pass.
        if (++writes == 2) {
            std::lock_guard lock(h.fs.mutex);
            h.fs.nodes[plain].badSpot = {8192, 100};
        }
    };
    const JobReport report = h.Run(kMethodRandom, 2, kOptionClusterTips, {plain});
    EXPECT_EQ(report.notDestroyed, W(std::vector<std::string>{plain}));
    // The grown length is given back: the data is 10000 bytes again, and Used falls to the three
    // clusters, 12288 bytes.
    EXPECT_EQ(h.fs.nodes[plain].data.size(), 10000u);
    EXPECT_EQ(h.fs.Used(), 12288u);
}

TEST(FileHoles, AStopWhileTheDataIsSoughtLeavesTheFileAsItIs) {
    JobHarness h;
    h.fs.AddFolder("C:\\d");
    h.fs.AddHoleyFile(kHoley, kLogical, kIslands, kFill);
    int reads = 0;
    h.fs.onRead = [&](const std::string&, uint64_t, size_t) {
        // The stop arrives on the second read, while the islands are still being sought and before
        // any write.
        if (++reads == 2) h.stop = true;
    };
    const std::vector<uint8_t> before = h.fs.nodes[kHoley].data;
    const JobReport report = h.Run(kMethodRandom, 1, 0, {kHoley});
    // Exactly two reads happen, because the stop is seen before a third.
    EXPECT_EQ(reads, 2);
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.notDestroyed, W(std::vector<std::string>{kHoley}));
    EXPECT_EQ(h.fs.nodes[kHoley].data, before);
    EXPECT_TRUE(WritesTo(h.fs, kHoley).empty());
}

TEST(SpaceLedger, WhatIsPromisedToOneFileIsNotPromisedToTheNext) {
    FakeWipeFs fs;
    // Capacity is 10 MiB and nothing is used.
    fs.capacity = 10u << 20;
    SpaceLedger ledger;
    EXPECT_TRUE(ledger.Promise(fs, u"C:\\d\\", 0));
    EXPECT_TRUE(ledger.Promise(fs, u"C:\\d\\", 6u << 20));
    // Another 6 MiB on top of the 6 MiB already promised makes 12 MiB, more than 10 MiB.
    EXPECT_FALSE(ledger.Promise(fs, u"C:\\d\\", 6u << 20));
    // 6 + 3 = 9 MiB still fits.
    EXPECT_TRUE(ledger.Promise(fs, u"C:\\d\\", 3u << 20));
    ledger.Return(6u << 20);
    // Returning 6 MiB leaves 3 MiB promised, so a new 6 MiB makes 9 MiB and fits again.
    EXPECT_TRUE(ledger.Promise(fs, u"C:\\d\\", 6u << 20));
    // A spare for the file system's own records of the new storage.
    SpaceLedger fresh;
    // With nothing promised, the whole 10 MiB capacity is still refused.
    EXPECT_FALSE(fresh.Promise(fs, u"C:\\d\\", 10u << 20));
}

}  // namespace
}  // namespace wipe::testing
