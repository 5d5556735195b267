// Native tests of shredding sparse files on the fake file system: only the allocated ranges are written, and a full
// drive is not left full.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/wipeengine/JobHarness.h"
#include "wipeengine/PassPlan.h"
#include "wipeengine/WipeEnv.h"

namespace wipe::testing {
namespace {

const std::string kSparse = "C:\\d\\sparse.bin";
constexpr uint64_t kLogical = 8u << 20;
constexpr uint8_t kFill = 0xA5;
const std::vector<ByteRange> kData = {{0, 4096}, {4u << 20, 8192}};

uint64_t Free(FakeWipeFs& fs) {
    uint64_t freeBytes = 0;
    EXPECT_EQ(fs.FreeSpace(u"C:\\", freeBytes), FsStatus::Ok);
    return freeBytes;
}

// True when a whole cluster of the range still holds the old fill.
bool OldDataLeft(const std::vector<uint8_t>& bytes, const ByteRange& range) {
    for (uint64_t at = range.offset; at + 4096 <= range.offset + range.length && at + 4096 <= bytes.size();
         at += 4096) {
        if (std::all_of(bytes.begin() + static_cast<ptrdiff_t>(at), bytes.begin() + static_cast<ptrdiff_t>(at + 4096),
                        [](uint8_t b) { return b == kFill; })) {
            return true;
        }
    }
    return false;
}

TEST(SparseFile, EachPassOverwritesTheAllocatedRangesOnlyAndTheFileGoes) {
    for (uint32_t options : {0u, static_cast<uint32_t>(kOptionClusterTips)}) {
        SCOPED_TRACE(options);
        JobHarness h;
        h.fs.AddFolder("C:\\d");
        h.fs.AddSparseFile(kSparse, kLogical, kData, kFill);
        h.fs.capacity = h.fs.Used() + 64 * 1024;  // far less than the logical size
        const JobReport report = h.Run(kMethodDodE, 3, options, {kSparse});
        EXPECT_TRUE(report.notDestroyed.empty());
        EXPECT_FALSE(h.fs.Exists(kSparse));
        EXPECT_EQ(h.fs.CountLog("write " + kSparse + " 0 4096"), 3u);
        EXPECT_EQ(h.fs.CountLog("write " + kSparse + " 4194304 8192"), 3u);
        EXPECT_EQ(h.fs.CountLog("write " + kSparse), 6u);
        size_t flushes = 0;
        for (const auto& [path, bytes] : h.fs.flushed) {
            if (path != kSparse) continue;
            ++flushes;
            for (const ByteRange& range : kData) EXPECT_FALSE(OldDataLeft(bytes, range)) << "flush " << flushes;
        }
        EXPECT_EQ(flushes, 3u);
        EXPECT_EQ(h.progress.Snapshot().writtenBytes, 3u * 12288u);
    }
}

TEST(SparseFile, AFullDriveEndsTheItemAsFailedAndGivesBackWhatThePassesCovered) {
    JobHarness h;
    h.fs.AddFolder("C:\\d");
    h.fs.AddSparseFile(kSparse, kLogical, kData, kFill);
    h.fs.AddFile("C:\\d\\next.txt", Bytes("danach"));
    // Nothing tells where its data lies, nor how much storage it has: all of it gets written, and
    // the holes fill the drive.
    FakeNode& node = h.fs.nodes[kSparse];
    node.rangesUnknown = node.allocationUnknown = node.unreadable = true;
    h.fs.capacity = h.fs.Used() + 256 * 1024;
    const uint64_t freeBefore = Free(h.fs);
    const JobReport report = h.Run(kMethodRandom, 2, 0, {kSparse, "C:\\d\\next.txt"});
    EXPECT_EQ(report.notDestroyed, W(std::vector<std::string>{kSparse}));
    EXPECT_TRUE(report.noRoom.empty());  // nothing to refuse it by
    EXPECT_FALSE(report.stopped);
    EXPECT_GE(Free(h.fs), freeBefore);
    EXPECT_FALSE(h.fs.Exists("C:\\d\\next.txt"));  // the job went on
    EXPECT_EQ(node.data.size(), kLogical);
    // The pass never reached the island at 4 MiB: its old bytes keep their storage rather than lie
    // in free space, unwritten.
    EXPECT_TRUE(OldDataLeft(node.data, kData[1]));
    EXPECT_EQ(node.clusters.count(kData[1].offset / 4096), 1u);
}

}  // namespace
}  // namespace wipe::testing
