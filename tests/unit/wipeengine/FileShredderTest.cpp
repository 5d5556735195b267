// Native tests of file shredding on the fake file system: every method and option, links, failures, stop, progress.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/unit/wipeengine/JobHarness.h"
#include "wipeengine/FileShredder.h"
#include "wipeengine/NameScrubber.h"
#include "wipeengine/PassBuffers.h"
#include "wipeengine/PassPlan.h"

namespace wipe::testing {
namespace {

const std::string kFile = "C:\\d\\secret.txt";
// The stream path is the file path with the same suffix that is used as the key in the node's
// streams map.
const std::string kStream = kFile + ":alt:$DATA";

// Repeats the 17-character marker up to `length` bytes.
std::vector<uint8_t> Marked(size_t length) {
    std::vector<uint8_t> bytes;
    const std::string marker = "GEHEIM-0123456789";
    while (bytes.size() < length) bytes.push_back(static_cast<uint8_t>(marker[bytes.size() % marker.size()]));
    return bytes;
}

// This is the first 12 bytes of each repeat, so any stretch of old data that keeps a whole
// repeat's start contains it.
const std::vector<uint8_t> kMarker = Bytes("GEHEIM-01234");

// The bytes at each flush, one per pass.
std::vector<std::vector<uint8_t>> FlushedOf(const FakeWipeFs& fs, const std::string& path) {
    // Flushes are collected in log order. With one flush per pass, index p holds the bytes after
    // pass p + 1.
    std::vector<std::vector<uint8_t>> out;
    for (const auto& [p, bytes] : fs.flushed) {
        if (p == path) out.push_back(bytes);
    }
    return out;
}

TEST(FileShredder, EveryMethodAndOptionOverwritesEachPassThenScrubsAndDeletes) {
    struct Method {
        int code;
        int count;
        size_t passes;
    };
    // Gutmann with 35 passes, the DoD variants with 7 and 3, and random with 1 and 4. The count
    // handed to Run equals the passes expected.
    const Method methods[] = {{kMethodGutmann, 35, 35},
                              {kMethodDodEce, 7, 7},
                              {kMethodDodE, 3, 3},
                              {kMethodRandom, 1, 1},
                              {kMethodRandom, 4, 4}};
    // The option sets are none, each single bit alone, and all three bits together.
    const uint32_t optionSets[] = {0x00, 0x01, 0x02, 0x04, 0x07};
    for (const Method& m : methods) {
        for (uint32_t options : optionSets) {
            SCOPED_TRACE("method " + std::to_string(m.code) + " options " + std::to_string(options));
            JobHarness h;
            h.fs.AddFolder("C:\\d");
            h.fs.AddFile(kFile, Marked(5000));
            h.fs.nodes[kFile].streams[":alt:$DATA"] = Marked(3000);
            const JobReport report = h.Run(m.code, m.count, options, {kFile});
            EXPECT_TRUE(report.notDestroyed.empty());
            EXPECT_FALSE(report.stopped);

            // With cluster tips, the 5000-byte file is written up to the end of its second
            // 4096-byte cluster: 8192 bytes.
            const size_t wipeLength = (options & kOptionClusterTips) ? 8192 : 5000;
            const auto passes = FlushedOf(h.fs, kFile);
            ASSERT_EQ(passes.size(), m.passes);  // one flush per pass
            for (size_t p = 0; p < passes.size(); ++p) {
                EXPECT_EQ(passes[p].size(), wipeLength) << "pass " << p + 1;
                EXPECT_FALSE(Contains(passes[p], kMarker)) << "pass " << p + 1;
            }
            if (m.code == kMethodGutmann) {
                // Passes 5 to 31 (indices 4 to 30) must equal Gutmann's 27 fixed patterns, built
                // here with FillPattern over the same length.
                for (size_t i = 0; i < 27; ++i) {
                    std::vector<uint8_t> expected(wipeLength);
                    FillPattern(GutmannFixedPatterns()[i], expected.data(), expected.size());
                    EXPECT_EQ(passes[4 + i], expected) << "pass " << i + 5;
                }
            }
            if (m.code == kMethodDodE || m.code == kMethodDodEce) {
                // In both DoD methods the second pass is the bitwise complement of the first.
                // ASSERT ends the check at the first byte that differs.
                for (size_t i = 0; i < wipeLength; ++i) ASSERT_EQ(passes[1][i], static_cast<uint8_t>(~passes[0][i]));
            }
            if (options & kOptionStreams) {
                const auto streamPasses = FlushedOf(h.fs, kStream);
                EXPECT_EQ(streamPasses.size(), m.passes);
                for (const auto& bytes : streamPasses) EXPECT_FALSE(Contains(bytes, kMarker));
            }

            // Its only name: the delete gives the storage back, no truncation before it. Scrubbed names keep
            // the length and the folder.
            EXPECT_EQ(h.fs.CountLog("setlength " + kFile + " 0"), 0u);
            const size_t renames = h.fs.CountLog("rename ");
            // Scrubbing renames exactly kScrubRenames times; without it, nothing is renamed.
            EXPECT_EQ(renames, (options & kOptionScrubNames) ? size_t{kScrubRenames} : 0u);
            for (const std::string& line : h.fs.log) {
                if (line.rfind("rename ", 0) != 0) continue;
                // The new name is the last space-separated word of the log line. It must stay in
                // C:\d\, keep the original length and differ from the original.
                const std::string to = line.substr(line.rfind(' ') + 1);
                EXPECT_EQ(to.rfind("C:\\d\\", 0), 0u);
                EXPECT_EQ(to.size(), kFile.size());
                EXPECT_NE(to, kFile);
            }
            EXPECT_EQ(h.fs.CountLog("delete "), 1u);
            // Scrubbed names are pushed to the disk after the delete.
            EXPECT_EQ(h.fs.log.back(), (options & kOptionScrubNames) ? "flushdir C:\\d\\" : "delete " + kFile);
            EXPECT_EQ(h.fs.nodes.size(), 1u);  // only the folder is left
        }
    }
}

// A file with another name: removing the named one frees nothing, so its length goes to zero first and
// the other name is left empty, not holding the last pass. Streams go the same way.
TEST(FileShredder, AFileWithAnotherNameIsTruncatedBeforeTheNamedOneGoes) {
    // The test runs with no options and with all three, so streams and scrubbing are covered
    // alongside the second name.
    for (const uint32_t options : {0x00u, 0x07u}) {
        SCOPED_TRACE("options " + std::to_string(options));
        JobHarness h;
        h.fs.AddFolder("C:\\d");
        h.fs.AddFolder("C:\\e");
        h.fs.AddFile(kFile, Marked(5000));
        h.fs.nodes[kFile].streams[":alt:$DATA"] = Marked(3000);
        h.fs.AddHardLink("C:\\e\\other.txt", kFile);
        const JobReport report = h.Run(kMethodRandom, 1, options, {kFile});
        EXPECT_TRUE(report.notDestroyed.empty());
        // Exactly one truncation to zero happens before the named file goes.
        EXPECT_EQ(h.fs.CountLog("setlength " + kFile + " 0"), 1u);
        ASSERT_EQ(h.fs.nodes.count(kFile), 0u);
        EXPECT_TRUE(h.fs.nodes.at("C:\\e\\other.txt").data.empty());
        if (options & kOptionStreams) {
            EXPECT_EQ(h.fs.CountLog("setlength " + kStream + " 0"), 1u);
        }
    }
}

TEST(FileShredder, LinksAreRemovedAsLinksAndTheirTargetsNeverWritten) {
    struct Case {
        const char* name;
        bool attributeLink;
        bool reachesElsewhere;
        const char* target;  // what the link leads to, under its own name or through a second drive letter
        // A link that the attributes show keeps its target's attributes too. (Where only the handle tells,
        // a read-only target refuses the open: the link stays and is listed as not destroyed.)
        bool readOnlyTarget;
    };
    // A link is recognised in three ways: by its attribute, or by the handle reaching another
    // file, either directly or through D:.
    const Case cases[] = {{"reparse attribute", true, false, "C:\\outside\\target.txt", true},
                          {"handle reaches another file", false, true, "C:\\outside\\target.txt", false},
                          {"handle reaches it through D:", false, true, "D:\\target.txt", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobHarness h;
        // D: is aliased to C:\outside, so D:\target.txt and C:\outside\target.txt are the same
        // file.
        h.fs.AddDriveAlias("D:", "C:\\outside");
        h.fs.AddFile("C:\\outside\\target.txt", Marked(100));
        h.fs.nodes["C:\\outside\\target.txt"].readOnly = c.readOnlyTarget;
        h.fs.AddLink(kFile, c.target, false);
        h.fs.nodes[kFile].link = c.attributeLink;
        h.fs.nodes[kFile].reachesElsewhere = c.reachesElsewhere;
        // Options 0x07 turn every option on; even so, no write may happen.
        const JobReport report = h.Run(kMethodDodE, 3, 0x07, {kFile});
        EXPECT_TRUE(report.notDestroyed.empty());
        EXPECT_EQ(h.fs.CountLog("write "), 0u);
        EXPECT_EQ(h.fs.CountLog("removelink " + kFile), 1u);
        EXPECT_FALSE(h.fs.Exists(kFile));
        // The target keeps both its data and its read-only flag.
        EXPECT_EQ(h.fs.nodes["C:\\outside\\target.txt"].data, Marked(100));
        EXPECT_EQ(h.fs.nodes["C:\\outside\\target.txt"].readOnly, c.readOnlyTarget);
    }
}

TEST(FileShredder, FailuresAreRecordedAndTheJobGoesOn) {
    JobHarness h;
    h.fs.AddFile("C:\\locked.txt", Marked(100));
    h.fs.nodes["C:\\locked.txt"].locked = true;
    h.fs.AddFolder("C:\\folder");
    h.fs.AddFile("C:\\readonly.txt", Marked(100));
    h.fs.nodes["C:\\readonly.txt"].readOnly = true;
    h.fs.nodes["C:\\readonly.txt"].hidden = true;
    h.fs.AddFile("C:\\empty.txt", {});
    h.fs.AddFile("C:\\plain.txt", Marked(100));
    const JobReport report = h.Run(
        kMethodRandom, 2, 0x03,
        {"C:\\locked.txt", "C:\\missing.txt", "C:\\folder", "C:\\readonly.txt", "C:\\empty.txt", "C:\\plain.txt"});
    // The locked file, the missing path and the folder are reported in job order. The hidden
    // read-only file, the empty file and the plain file are all destroyed.
    EXPECT_EQ(report.notDestroyed, W(std::vector<std::string>{"C:\\locked.txt", "C:\\missing.txt", "C:\\folder"}));
    EXPECT_FALSE(report.stopped);
    EXPECT_EQ(h.fs.nodes["C:\\locked.txt"].data, Marked(100));
    for (const char* gone : {"C:\\readonly.txt", "C:\\empty.txt", "C:\\plain.txt"})
        EXPECT_FALSE(h.fs.Exists(gone)) << gone;
}

TEST(FileShredder, StopTakesEffectWithinOneBufferWriteAndLeavesTheFileAsItIs) {
    JobHarness h;
    const std::string big = "C:\\big.bin";
    // The file is four buffers long, so one pass needs four writes and the stop lands in the
    // middle of the first pass.
    h.fs.AddFile(big, Marked(4 * kBufferSize));
    h.fs.AddFile("C:\\next.txt", Marked(10));
    int writes = 0;
    h.fs.onWrite = [&](const std::string&, uint64_t, size_t) {
        if (++writes == 2) h.stop = true;  // arrives while the second buffer is being written
    };
    const JobReport report = h.Run(kMethodDodE, 3, 0x02, {big, "C:\\next.txt"});
    // The stop is honoured before a third write.
    EXPECT_EQ(writes, 2);
    // There is no flush, because the first pass never finished.
    EXPECT_EQ(h.fs.CountLog("flush "), 0u);
    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.notDestroyed, W(std::vector<std::string>{big, "C:\\next.txt"}));
    EXPECT_TRUE(h.fs.Exists(big));
    EXPECT_EQ(h.fs.nodes[big].data.size(), 4 * kBufferSize);
    // The next file is never started and keeps its data.
    EXPECT_EQ(h.fs.nodes["C:\\next.txt"].data, Marked(10));
    EXPECT_EQ(h.progress.Snapshot().status, std::string(status::kStopped));
}

TEST(FileShredder, ProgressMovesMonotonicallyThroughThePasses) {
    JobHarness h;
    const std::vector<std::string> items = {"C:\\a.bin", "C:\\b.bin"};
    // 2 * kBufferSize + 5 bytes take three writes per pass: two full buffers and 5 bytes.
    for (const std::string& item : items) h.fs.AddFile(item, Marked(2 * kBufferSize + 5));
    std::vector<ProgressSnapshot> seen;
    h.fs.onWrite = [&](const std::string&, uint64_t, size_t) { seen.push_back(h.progress.Snapshot()); };
    const JobReport report = h.Run(kMethodDodEce, 7, 0, items);
    ASSERT_TRUE(report.notDestroyed.empty());
    // 2 files × 7 passes × 3 writes gives 42 snapshots.
    ASSERT_EQ(seen.size(), 2u * 7u * 3u);
    for (size_t i = 1; i < seen.size(); ++i) {
        const ProgressSnapshot& a = seen[i - 1];
        const ProgressSnapshot& b = seen[i];
        EXPECT_EQ(b.passes, 7u);
        EXPECT_LE(a.totalPercent, b.totalPercent);
        EXPECT_LE(a.writtenBytes, b.writtenBytes);
        if (a.item == b.item) {
            EXPECT_LE(a.pass, b.pass);
            EXPECT_LE(a.itemPercent, b.itemPercent);
        }
        EXPECT_GE(b.pass, 1u);
        EXPECT_LE(b.pass, 7u);
    }
    EXPECT_EQ(seen.front().item, W(items[0]));
    EXPECT_EQ(seen.back().item, W(items[1]));
    const ProgressSnapshot last = h.progress.Snapshot();
    EXPECT_EQ(last.totalPercent, 100);
    // writtenBytes totals files × passes × length, while onePassBytes is a single pass over both
    // files.
    EXPECT_EQ(last.writtenBytes, 2u * 7u * (2 * kBufferSize + 5));
    EXPECT_EQ(last.onePassBytes, 2u * (2 * kBufferSize + 5));
}

}  // namespace
}  // namespace wipe::testing
