// Native tests of jobs of many small files worked on several at once: order, per-file steps, folder flushes, locks,
// stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <new>

#include "tests/unit/wipeengine/JobHarness.h"
#include "wipeengine/PassBuffers.h"
#include "wipeengine/PassPlan.h"
#include "wipeengine/WipeEnv.h"

namespace wipe::testing {
namespace {

std::vector<uint8_t> Content(size_t index) {
    const std::string text = "GEHEIM-" + std::to_string(index) + "-";
    std::vector<uint8_t> bytes;
    while (bytes.size() < 4096) bytes.push_back(static_cast<uint8_t>(text[bytes.size() % text.size()]));
    return bytes;
}

// `count` files of 4 KiB spread over `folders` folders, listed folder by folder as a job hands them over.
std::vector<std::string> AddSmallFiles(FakeWipeFs& fs, size_t count, size_t folders) {
    std::vector<std::string> items;
    for (size_t f = 0; f < folders; ++f) {
        const std::string folder = "C:\\many\\d" + std::to_string(f);
        fs.AddFolder(folder);
        for (size_t i = f; i < count; i += folders) {
            items.push_back(folder + "\\file" + std::to_string(i) + ".txt");
            fs.AddFile(items.back(), Content(items.size() - 1));
        }
    }
    return items;
}

size_t IndexOf(const std::vector<std::string>& log, const std::string& line, size_t from = 0) {
    const auto it = std::find(log.begin() + static_cast<std::ptrdiff_t>(from), log.end(), line);
    return static_cast<size_t>(it - log.begin());
}

TEST(FilePool, ManySmallFilesWithLockedOnesReportExactlyTheLockedOnesAndKeepEveryStepPerFile) {
    for (unsigned inFlight : {1u, 4u}) {
        SCOPED_TRACE("files in flight " + std::to_string(inFlight));
        JobHarness h;
        const std::vector<std::string> items = AddSmallFiles(h.fs, 60, 3);
        std::vector<std::string> locked;
        for (size_t i = 0; i < items.size(); i += 7) {
            h.fs.nodes[items[i]].locked = true;
            locked.push_back(items[i]);
        }
        // Workers write at the same time: what the callback records is kept under a lock of its own.
        std::mutex seenMutex;
        std::vector<ProgressSnapshot> seen;
        h.fs.onWrite = [&](const std::string&, uint64_t, size_t) {
            std::lock_guard lock(seenMutex);  // taken and kept in one step, so `seen` keeps their order
            seen.push_back(h.progress.Snapshot());
        };
        JobOrder order{kActionFiles, kMethodDodE, 3, kOptionClusterTips | kOptionScrubNames | kOptionStreams, W(items)};
        order.filesInFlight = inFlight;
        const JobReport report = RunJob(h.fs, order, h.progress, h.stop, FastRandom(FastRandom::Key{}));

        EXPECT_EQ(report.notDestroyed, W(locked));
        EXPECT_FALSE(report.stopped);
        for (size_t i = 0; i < items.size(); ++i) {
            const bool isLocked = std::find(locked.begin(), locked.end(), items[i]) != locked.end();
            EXPECT_EQ(h.fs.Exists(items[i]), isLocked) << items[i];
            if (isLocked) {
                EXPECT_EQ(h.fs.nodes[items[i]].data, Content(i)) << items[i];
            }
        }
        // Each file: one flush per pass, all before its first rename; its delete after that.
        for (const std::string& item : items) {
            if (std::find(locked.begin(), locked.end(), item) != locked.end()) continue;
            size_t at = 0;
            for (int pass = 0; pass < 3; ++pass) {
                at = IndexOf(h.fs.log, "flush " + item, at);
                ASSERT_LT(at, h.fs.log.size()) << item << " pass " << pass + 1;
                ++at;
            }
            const auto rename = std::find_if(h.fs.log.begin(), h.fs.log.end(), [&](const std::string& l) {
                return l.rfind("rename " + item + " ", 0) == 0;
            });
            ASSERT_NE(rename, h.fs.log.end()) << item;
            EXPECT_GT(static_cast<size_t>(rename - h.fs.log.begin()), at - 1) << item;
        }
        // Every folder flushed exactly once, after the last delete in it.
        for (size_t f = 0; f < 3; ++f) {
            const std::string folder = "C:\\many\\d" + std::to_string(f) + "\\";
            ASSERT_EQ(h.fs.CountLog("flushdir " + folder), 1u) << folder;
            const size_t flushed = IndexOf(h.fs.log, "flushdir " + folder);
            for (size_t i = flushed; i < h.fs.log.size(); ++i) {
                EXPECT_NE(h.fs.log[i].rfind("delete " + folder, 0), 0u) << h.fs.log[i];
            }
        }
        // The item shown follows the job's order, whatever finished first.
        size_t shown = 0;
        for (const ProgressSnapshot& s : seen) {
            const auto it = std::find(items.begin(), items.end(), N(s.item));
            ASSERT_NE(it, items.end());
            const size_t index = static_cast<size_t>(it - items.begin());
            EXPECT_GE(index, shown);
            shown = index;
        }
        EXPECT_EQ(h.progress.Snapshot().totalPercent, 100);
    }
}

TEST(FilePool, StopInTheMiddleLeavesTheFilesNotReachedUntouchedAndReportsEveryFileThatSurvives) {
    JobHarness h;
    const std::vector<std::string> items = AddSmallFiles(h.fs, 200, 4);
    std::atomic<int> writes{0};
    constexpr int kStopAt = 40;
    h.fs.onWrite = [&](const std::string&, uint64_t, size_t) {
        if (++writes == kStopAt) h.stop = true;
    };
    const JobReport report = h.Run(kMethodDodE, 3, kOptionScrubNames, items);
    EXPECT_TRUE(report.stopped);
    // A stop is one buffer write away for each file in flight: those that had passed the check already.
    EXPECT_LE(writes, kStopAt + static_cast<int>(kFilesInFlight) - 1);

    std::map<std::string, size_t> written;
    for (const std::string& line : h.fs.log) {
        if (line.rfind("write ", 0) == 0) ++written[line.substr(6, line.find(' ', 6) - 6)];
    }
    std::vector<std::string> survivors;
    size_t destroyed = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!h.fs.Exists(items[i])) {
            ++destroyed;
            continue;
        }
        survivors.push_back(items[i]);
        if (written.count(items[i]) == 0) {
            EXPECT_EQ(h.fs.nodes[items[i]].data, Content(i)) << items[i];
        }
    }
    // Whatever is still there is reported, in the job's order, and nothing else is.
    EXPECT_EQ(report.notDestroyed, W(survivors));
    EXPECT_GT(destroyed, 0u);
    EXPECT_LT(destroyed, static_cast<size_t>(kStopAt / 3 + 1));
    EXPECT_GE(survivors.size(), items.size() - kStopAt / 3 - 1);
    // Not a byte written to most of them, and their folders still flushed for the names scrubbed.
    EXPECT_GT(items.size() - written.size(), items.size() - kStopAt);
    EXPECT_GE(h.fs.CountLog("flushdir "), 1u);
    EXPECT_EQ(h.progress.Snapshot().status, std::string(status::kStopped));
}

TEST(FilePool, AFileWhoseShreddingThrowsSurvivesAsFailedOnAWorkerAndOnTheCallersThreadAndTheJobGoesOn) {
    JobHarness h;
    std::vector<std::string> items = AddSmallFiles(h.fs, 8, 1);
    // More than one pass buffer: shredded on the caller's thread, not by a worker.
    const std::string large = "C:\\many\\d0\\large.bin";
    h.fs.AddFile(large, std::vector<uint8_t>(kBufferSize + 4096, 0x5A));
    items.insert(items.begin() + 4, large);
    const std::string small = items[2];
    h.fs.onWrite = [&](const std::string& path, uint64_t, size_t) {
        if (path == large || path == small) throw std::bad_alloc();
    };
    const JobReport report = h.Run(kMethodDodE, 3, kOptionScrubNames, items);
    EXPECT_FALSE(report.stopped);
    EXPECT_EQ(report.notDestroyed, W(std::vector<std::string>{small, large}));
    for (const std::string& item : items) {
        EXPECT_EQ(h.fs.Exists(item), item == small || item == large) << item;
    }
}

}  // namespace
}  // namespace wipe::testing
