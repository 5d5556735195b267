// The keep-alive program: ready signal and the three ways to stop it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/e2e/driver/tests/KeepAliveFixture.h"

namespace e2e::testing {
namespace {

// Binary mode keeps the file's bytes unchanged; a missing file gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// One way for each stop condition of e2e_keepalive.exe: WM_CLOSE, the named event set by --stop,
// and the stop file.
enum class StopBy { CloseMessage, StopSwitch, StopFile };

struct StopCase {
    const char* name;
    StopBy how;
    bool hostPaths;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

class KeepAliveStopTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(KeepAliveStopTest, RunsUntilToldAndThenExitsCleanly) {
    PrivateKeepAlive keepAlive;
    ASSERT_NO_FATAL_FAILURE(keepAlive.Start(GetParam().hostPaths));
    // The ready file holds the process id followed by "\n". Waiting 100 ms without an exit shows
    // the program keeps running on its own.
    EXPECT_EQ(ReadFile(keepAlive.ReadyFile()), std::to_string(keepAlive.Program().Pid()) + "\n");
    HWND window = keepAlive.Window();
    ASSERT_NE(window, nullptr) << "message-only window";
    EXPECT_EQ(keepAlive.Program().WaitForExit(100), std::nullopt) << "keeps running by itself";

    switch (GetParam().how) {
        // WM_CLOSE reaches DefWindowProcA, which destroys the window. WM_DESTROY then posts the
        // quit, and Run returns 0.
        case StopBy::CloseMessage: ASSERT_TRUE(e2e::CloseWindow(window)); break;
        case StopBy::StopSwitch: {
            Process stopper;
            ASSERT_TRUE(stopper.Start(HelperProgram("e2e_keepalive.exe"), "--stop --event " + keepAlive.Event()));
            EXPECT_EQ(stopper.WaitForExit(kDefaultTimeoutMs), 0u) << "an instance was waiting";
            break;
        }
        case StopBy::StopFile: {
            // Only the stop file's existence counts, not its content. The keep-alive checks for it
            // at least every 200 ms.
            std::ofstream(keepAlive.StopFile()) << "stop";
            break;
        }
    }
    EXPECT_EQ(keepAlive.Program().WaitForExit(kDefaultTimeoutMs), 0u);
}

// The fourth case hands the files over as host paths, so the keep-alive has to map paths starting
// with '/' to Windows paths.
INSTANTIATE_TEST_SUITE_P(Ways, KeepAliveStopTest,
                         ::testing::Values(StopCase{"CloseMessage", StopBy::CloseMessage, false},
                                           StopCase{"StopSwitch", StopBy::StopSwitch, false},
                                           StopCase{"StopFile", StopBy::StopFile, false},
                                           StopCase{"StopFileGivenAsHostPath", StopBy::StopFile, true}),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

// No event of that name exists, so OpenEventA fails and --stop exits with 1.
TEST(KeepAlive, StopSwitchWithoutARunningInstanceSaysSo) {
    Process stopper;
    ASSERT_TRUE(stopper.Start(HelperProgram("e2e_keepalive.exe"), "--stop --event ZelvarE2eNobodyListens"));
    EXPECT_EQ(stopper.WaitForExit(kDefaultTimeoutMs), 1u);
}

}  // namespace
}  // namespace e2e::testing
