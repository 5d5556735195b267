// Starting programs with arguments, folder and environment, and seeing them end.
#include <gtest/gtest.h>

#include "tests/e2e/driver/tests/SampleFixture.h"

namespace e2e::testing {
namespace {

// Drives the sample program through Process and the SampleFixture helpers. Each fixture test
// starts the sample with StartSample, reads from its controls what the sample reports about its
// own start, and checks how it ends. The parameterised suite sets a variable in the test's own
// environment before the start, so the child inherits it, and compares the shown value with the
// case's expectation. The last two tests use Process directly, with no window: one checks a failed
// start, the other that moving a Process hands the running child on until the last owner is
// destroyed.
class ProcessTest : public SampleFixture {};

TEST_F(ProcessTest, StartHandsOverArgumentsWorkingFolderAndEnvironment) {
    std::optional<std::string> folder = MakeWorkFolder("process");
    ASSERT_TRUE(folder);
    // The environment value holds non-ASCII text, so it must arrive byte for byte in Windows-1252.
    StartSample("/TweakShredder/ C:\\Bericht.doc", *folder, {{sample::kEnvironmentName, "Grüße"}});

    // The child's command line begins with its own path in double quotes, followed by the
    // arguments unchanged.
    EXPECT_EQ(WindowText(Control(sample::kCommandLine)),
              '"' + HelperProgram("e2e_sample_app.exe") + "\" /TweakShredder/ C:\\Bericht.doc");
    EXPECT_EQ(WindowText(Control(sample::kWorkingDir)), *folder);
    EXPECT_EQ(WindowText(Control(sample::kEnvironmentValue)), "Grüße");
    // The child is killed before the folder is removed, because the running child holds the folder
    // as its working directory.
    app_.Kill();
    EXPECT_TRUE(RemoveFolderTree(*folder));
}

// What a hung program's wait report rests on: every thread of the process, and the process left running.
TEST_F(ProcessTest, ThreadStacksListTheThreadsAndLeaveTheProgramRunning) {
    StartSample();
    // This waits until the sample's message loop is idle, so the main thread is inside that loop
    // when the stacks are taken.
    EXPECT_TRUE(app_.WaitForInputIdle(kDefaultTimeoutMs));
    const std::string stacks = ThreadStacks(app_.Pid());
    EXPECT_NE(stacks.find("Backtrace of thread"), std::string::npos) << stacks;
    // The main thread waits in the sample's message loop.
    EXPECT_NE(stacks.find("in e2e_sample_app"), std::string::npos) << stacks;
    EXPECT_TRUE(app_.IsRunning());
    EXPECT_TRUE(IsWindowVisible(window_));
}

// Each case holds a label for test listings, the variables added at start, and the value the
// sample must then show.
struct EnvironmentCase {
    const char* name;
    std::vector<EnvironmentVariable> additions;
    const char* expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const EnvironmentCase& c, std::ostream* out) { *out << c.name; }

class ProcessEnvironmentTest : public SampleFixture, public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(ProcessEnvironmentTest, AdditionsLieOverTheInheritedEnvironment) {
    // The variable is set in this process so that the started child inherits it.
    ASSERT_TRUE(SetEnvironmentVariableA(sample::kEnvironmentName, "geerbt"));
    StartSample({}, {}, GetParam().additions);
    // The variable is cleared right after the start so later tests do not inherit it.
    SetEnvironmentVariableA(sample::kEnvironmentName, nullptr);
    EXPECT_EQ(WindowText(Control(sample::kEnvironmentValue)), GetParam().expected);
}

// The third case uses a lower-case name. Environment names ignore case on Windows, so the addition
// replaces the inherited value instead of adding a second one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProcessEnvironmentTest,
    ::testing::Values(EnvironmentCase{"Inherited", {}, "geerbt"},
                      EnvironmentCase{"OtherNameAdded", {{"E2E_OTHER", "x"}}, "geerbt"},
                      EnvironmentCase{"SameNameInOtherCaseReplaces", {{"e2e_sample_value", "neu"}}, "neu"}),
    [](const ::testing::TestParamInfo<EnvironmentCase>& info) { return std::string(info.param.name); });

TEST_F(ProcessTest, ExitCodeComesBackAfterTheWindowCloses) {
    StartSample("/exit=7");
    EXPECT_TRUE(app_.WaitForInputIdle(kDefaultTimeoutMs));
    // With a zero timeout the call only checks. nullopt means the program has not ended yet.
    EXPECT_EQ(app_.WaitForExit(0), std::nullopt) << "still running";
    EXPECT_TRUE(app_.IsRunning());

    ASSERT_TRUE(Click(Control(sample::kExitButton)));
    // The code is the 7 given by /exit=7, and it comes back only after the button has closed the
    // window.
    EXPECT_EQ(app_.WaitForExit(kDefaultTimeoutMs), 7u);
    EXPECT_TRUE(WaitForWindowGone(window_));
    EXPECT_FALSE(app_.IsRunning());
}

TEST_F(ProcessTest, CloseWindowEndsTheProgramNormally) {
    StartSample();
    ASSERT_TRUE(e2e::CloseWindow(window_));
    EXPECT_TRUE(WaitForWindowGone(window_));
    EXPECT_EQ(app_.WaitForExit(kDefaultTimeoutMs), 0u);
}

TEST_F(ProcessTest, KillEndsTheProgramWithCodeOne) {
    StartSample();
    app_.Kill();
    EXPECT_FALSE(app_.IsRunning());
    // Kill has already ended the process, so a wait with no timeout returns its exit code at once,
    // 1.
    EXPECT_EQ(app_.WaitForExit(0), 1u);
    EXPECT_TRUE(WaitForWindowGone(window_));
}

TEST(ProcessStart, MissingProgramFailsWithAReason) {
    Process process;
    EXPECT_FALSE(process.Start(HelperProgram("no_such_program.exe")));
    EXPECT_NE(process.Error().find("no_such_program.exe"), std::string::npos) << process.Error();
    // A failed start leaves no process behind: pid 0 and no exit code.
    EXPECT_EQ(process.Pid(), 0u);
    EXPECT_EQ(process.WaitForExit(0), std::nullopt);
}

TEST(ProcessStart, OwnershipMovesAndDestructionKillsARunningProgram) {
    HANDLE survivor = nullptr;
    {
        Process first;
        ASSERT_TRUE(first.Start(HelperProgram("e2e_sample_app.exe"))) << first.Error();
        // The duplicated handle keeps the process object readable after every Process that owned
        // it is gone.
        ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), first.Handle(), GetCurrentProcess(), &survivor, 0, FALSE,
                                    DUPLICATE_SAME_ACCESS));
        const DWORD pid = first.Pid();
        Process second(std::move(first));
        // The moved-from object no longer owns the child.
        EXPECT_EQ(first.Pid(), 0u);
        EXPECT_FALSE(first.IsRunning());
        Process third;
        third = std::move(second);
        EXPECT_EQ(third.Pid(), pid);
        EXPECT_TRUE(third.IsRunning());
    }
    // A signalled handle means the child ended when third, its last owner, went out of scope.
    EXPECT_EQ(WaitForSingleObject(survivor, 0), WAIT_OBJECT_0);
    CloseHandle(survivor);
}

}  // namespace
}  // namespace e2e::testing
