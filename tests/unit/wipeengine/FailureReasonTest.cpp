// Why an item survived a job: the Win32 error of the failed step, through the file system's status, to the
// interface's reason code; and the reasons of a stop.
#include <gtest/gtest.h>

#include "tests/unit/wipeengine/JobHarness.h"
#include "wipeengine/PassBuffers.h"
#include "wipeengine/PassPlan.h"
#include "wipeengine/WipeEngineApi.h"

namespace wipe::testing {
namespace {

const std::string kFile = "C:\\d\\secret.txt";

int32_t OnlyReason(const JobReport& report) {
    EXPECT_EQ(report.notDestroyed.size(), 1u);
    EXPECT_EQ(report.why.size(), report.notDestroyed.size());
    return report.why.empty() ? 0 : ReasonCode(report.why.front());
}

struct ErrorCase {
    uint32_t win32Error;
    int32_t reason;
};

// Opening the file fails with the error; the job lists the file with the reason the user is told.
class ReasonOfError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ReasonOfError, TheFailedOpenGivesTheReason) {
    JobHarness h;
    h.fs.AddFile(kFile, Bytes("geheim"));
    h.fs.nodes[kFile].openFails = StatusOfError(GetParam().win32Error);
    const JobReport report = h.Run(kMethodRandom, 1, 0, {kFile});
    EXPECT_EQ(OnlyReason(report), GetParam().reason);
    EXPECT_EQ(h.fs.nodes[kFile].data, Bytes("geheim"));
}

INSTANTIATE_TEST_SUITE_P(Win32Errors, ReasonOfError,
                         ::testing::Values(ErrorCase{32, ZV_REASON_LOCKED},        // ERROR_SHARING_VIOLATION
                                           ErrorCase{33, ZV_REASON_LOCKED},        // ERROR_LOCK_VIOLATION
                                           ErrorCase{5, ZV_REASON_ACCESS_DENIED},  // ERROR_ACCESS_DENIED
                                           ErrorCase{112, ZV_REASON_DISK_FULL},    // ERROR_DISK_FULL
                                           ErrorCase{39, ZV_REASON_DISK_FULL},     // ERROR_HANDLE_DISK_FULL
                                           ErrorCase{2, ZV_REASON_NOT_FOUND},      // ERROR_FILE_NOT_FOUND
                                           ErrorCase{3, ZV_REASON_NOT_FOUND},      // ERROR_PATH_NOT_FOUND
                                           ErrorCase{123, ZV_REASON_NOT_FOUND},    // ERROR_INVALID_NAME
                                           ErrorCase{87, ZV_REASON_FAILED},        // ERROR_INVALID_PARAMETER
                                           ErrorCase{0, ZV_REASON_FAILED}));  // a failure without a code is no success

struct SituationCase {
    const char* name;
    void (*arrange)(FakeWipeFs& fs);
    int32_t reason;
};

// What happens to the file on the way, rather than an error at its opening.
class ReasonOfSituation : public ::testing::TestWithParam<SituationCase> {};

TEST_P(ReasonOfSituation, IsReported) {
    JobHarness h;
    GetParam().arrange(h.fs);
    EXPECT_EQ(OnlyReason(h.Run(kMethodRandom, 1, 0, {kFile})), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReasonOfSituation,
    ::testing::Values(SituationCase{"missing", [](FakeWipeFs& fs) { fs.AddFolder("C:\\d"); }, ZV_REASON_NOT_FOUND},
                      SituationCase{"locked",
                                    [](FakeWipeFs& fs) {
                                        fs.AddFile(kFile, Bytes("x"));
                                        fs.nodes[kFile].locked = true;
                                    },
                                    ZV_REASON_LOCKED},
                      SituationCase{"readOnlyToUs",
                                    [](FakeWipeFs& fs) {
                                        fs.AddFile(kFile, Bytes("x"));
                                        fs.nodes[kFile].readOnly =
                                            true;  // and it stays so: the attribute reset is refused
                                        fs.nodes[kFile].openFails = FsStatus::AccessDenied;
                                    },
                                    ZV_REASON_ACCESS_DENIED},
                      SituationCase{"fullWhileWriting",
                                    [](FakeWipeFs& fs) {
                                        fs.AddFile(kFile, std::vector<uint8_t>(10000, 'g'));
                                        fs.nodes[kFile].badSpot = {4096, 4096};
                                        fs.nodes[kFile].badSpotFails = FsStatus::DiskFull;
                                    },
                                    ZV_REASON_DISK_FULL},
                      SituationCase{"deviceErrorWhileWriting",
                                    [](FakeWipeFs& fs) {
                                        fs.AddFile(kFile, std::vector<uint8_t>(10000, 'g'));
                                        fs.nodes[kFile].badSpot = {4096, 4096};
                                    },
                                    ZV_REASON_FAILED},
                      SituationCase{"linkThatStays",
                                    [](FakeWipeFs& fs) {
                                        fs.AddFile(kFile, {});
                                        fs.nodes[kFile].link = true;
                                        fs.nodes[kFile].linkStays = true;
                                    },
                                    ZV_REASON_LINK_REFUSED},
                      SituationCase{"folderGivenAsFile", [](FakeWipeFs& fs) { fs.AddFolder(kFile); },
                                    ZV_REASON_FAILED}),
    [](const ::testing::TestParamInfo<SituationCase>& info) { return std::string(info.param.name); });

// Every outcome but Destroyed has its code; the codes the interface reserves for checks other parts make
// are there too.
TEST(ReasonCode, EveryOutcomeHasItsCode) {
    const std::pair<ItemOutcome, int32_t> table[] = {
        {ItemOutcome::Failed, ZV_REASON_FAILED},
        {ItemOutcome::Locked, ZV_REASON_LOCKED},
        {ItemOutcome::AccessDenied, ZV_REASON_ACCESS_DENIED},
        {ItemOutcome::DiskFull, ZV_REASON_DISK_FULL},
        {ItemOutcome::NoRoom, ZV_REASON_DISK_FULL},
        {ItemOutcome::NotFound, ZV_REASON_NOT_FOUND},
        {ItemOutcome::LinkRefused, ZV_REASON_LINK_REFUSED},
        {ItemOutcome::VerifyFailed, ZV_REASON_VERIFY_FAILED},
        {ItemOutcome::Partial, ZV_REASON_PARTIAL},
        {ItemOutcome::NotReached, ZV_REASON_NOT_REACHED},
    };
    for (const auto& [outcome, code] : table) EXPECT_EQ(ReasonCode(outcome), code) << static_cast<int>(outcome);
}

// A stop while the first file is written says partial for it; a stop before the job reached a file
// says unchanged, and is.
TEST(FailureReason, AStopNamesWhatIsPartialAndWhatIsUntouched) {
    struct Case {
        int stopAtWrite;  // 0: before the job starts
        int32_t first;
    };
    for (const Case& k : {Case{0, ZV_REASON_NOT_REACHED}, Case{2, ZV_REASON_PARTIAL}}) {
        SCOPED_TRACE(k.stopAtWrite);
        JobHarness h;
        const size_t bigSize = 3 * kBufferSize + 5;
        h.fs.AddFile("C:\\big.bin", std::vector<uint8_t>(bigSize, 'b'));
        h.fs.AddFile("C:\\next.txt", Bytes("next"));
        int writes = 0;
        h.fs.onWrite = [&](const std::string&, uint64_t, size_t) {
            if (++writes == k.stopAtWrite) h.stop = true;  // while that write is under way
        };
        h.stop = k.stopAtWrite == 0;
        const JobReport report = h.Run(kMethodDodE, 3, 0x01, {"C:\\big.bin", "C:\\next.txt"});
        ASSERT_EQ(report.why.size(), 2u);
        EXPECT_EQ(ReasonCode(report.why[0]), k.first);
        EXPECT_EQ(ReasonCode(report.why[1]), ZV_REASON_NOT_REACHED);
        EXPECT_EQ(h.fs.nodes["C:\\big.bin"].data.size(), bigSize);
        const bool untouched = h.fs.nodes["C:\\big.bin"].data == std::vector<uint8_t>(bigSize, 'b');
        EXPECT_EQ(untouched, k.first == ZV_REASON_NOT_REACHED);
        EXPECT_EQ(h.fs.nodes["C:\\next.txt"].data, Bytes("next"));
    }
}

}  // namespace
}  // namespace wipe::testing
