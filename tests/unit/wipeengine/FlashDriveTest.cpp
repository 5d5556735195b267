// On a flash drive the overwritten file and the free-space fill files are trimmed before they go; where a
// trim is not supported (Wine), the job goes on exactly as elsewhere.
#include <gtest/gtest.h>

#include "tests/unit/wipeengine/JobHarness.h"
#include "wipeengine/PassPlan.h"
#include "wipeengine/WipeEnv.h"

namespace wipe::testing {
namespace {

const std::string kFile = "C:\\d\\secret.txt";

// Gathers the log lines that start with prefix, in log order; rfind(prefix, 0) == 0 is a
// starts-with test, so a prefix that matches nothing gives an empty vector.
std::vector<std::string> LogWith(const FakeWipeFs& fs, const std::string& prefix) {
    std::vector<std::string> lines;
    for (const std::string& line : fs.log) {
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    }
    return lines;
}

// Returns the position of the first log line equal to line; a line never logged gives
// fs.log.size(), which is larger than any index that was found.
size_t IndexOf(const FakeWipeFs& fs, const std::string& line) {
    return static_cast<size_t>(std::find(fs.log.begin(), fs.log.end(), line) - fs.log.begin());
}

TEST(FlashDrive, AnOverwrittenFileIsTrimmedBeforeItIsTruncatedWhereTheDriveTakesIt) {
    struct Case {
        bool flash;
        bool trimSupported;
    };
    // A plain drive that takes trims, a flash drive that takes them, and a flash drive that
    // refuses them; only the middle case may log any trim.
    for (const Case c : {Case{false, true}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(std::to_string(c.flash) + std::to_string(c.trimSupported));
        JobHarness h;
        h.fs.flashDrive = c.flash;
        h.fs.trimSupported = c.trimSupported;
        h.fs.AddFolder("C:\\d");
        h.fs.AddFile(kFile, std::vector<uint8_t>(5000, 'g'));
        h.fs.nodes[kFile].streams[":alt:$DATA"] = std::vector<uint8_t>(3000, 's');
        // Three DoD passes with cluster tips, streams and read-back on, so every step of the
        // shredder runs before the file goes.
        const JobReport report = h.Run(kMethodDodE, 3, kOptionClusterTips | kOptionStreams | kOptionVerify, {kFile});
        EXPECT_TRUE(report.notDestroyed.empty());
        EXPECT_FALSE(h.fs.Exists(kFile));
        const std::vector<std::string> trims = LogWith(h.fs, "trim ");
        if (!c.flash || !c.trimSupported) {
            EXPECT_TRUE(trims.empty());
            continue;
        }
        // Each length is trimmed up to a multiple of 4096: the 5000 bytes of data become 0 to
        // 8192, the 3000-byte stream becomes 0 to 4096.
        EXPECT_EQ(trims,
                  (std::vector<std::string>{"trim " + kFile + " 0 8192", "trim " + kFile + ":alt:$DATA 0 4096"}));
        // The data must be trimmed while it still has its length; once it is set to 0 there would
        // be no range left to trim.
        EXPECT_LT(IndexOf(h.fs, trims[0]), IndexOf(h.fs, "setlength " + kFile + " 0"));
    }
}

TEST(FlashDrive, FillFilesAreTrimmedBeforeTheyGoAndAFailedTrimChangesNothing) {
    for (const bool supported : {true, false}) {
        SCOPED_TRACE(supported);
        JobHarness h;
        h.fs.capacity = (1u << 20) + 5 * 4096;
        h.fs.flashDrive = true;
        h.fs.trimSupported = supported;
        h.fs.AddFolder("C:\\docs");
        // Two random passes over the free space of C:, with no extra options.
        const JobReport report = h.Run(kMethodRandom, 2, 0, {"C:\\"}, kActionFreeSpace);
        EXPECT_TRUE(report.notDestroyed.empty());
        const std::string fill = "C:\\ZelvarFreiraum.tmp\\zv00000000.tmp";
        const std::vector<std::string> trims = LogWith(h.fs, "trim " + fill);
        EXPECT_EQ(trims.size(), supported ? 2u : 0u);  // once per pass
        if (supported) {
            // IndexOf finds the first delete, so this checks that the first pass trims its fill
            // file before that file is removed.
            EXPECT_LT(IndexOf(h.fs, trims[0]), IndexOf(h.fs, "delete " + fill));
        }
        // Whether the trim worked or not, nothing under the temp folder is left behind.
        for (const auto& [path, node] : h.fs.nodes) EXPECT_NE(path.rfind("C:\\ZelvarFreiraum.tmp", 0), 0u) << path;
    }
}

}  // namespace
}  // namespace wipe::testing
