// ZelvarSend.exe, the target of Explorer's "Send To" entries, in front of the real Zelvar and engine: the
// object shredded is the one named, also where the system's own path clean-up would name another.
#include "tests/e2e/zelvar/ZelvarFixture.h"

namespace zelvar_e2e {
namespace {

constexpr DWORD kExitTimeoutMs = 30000;
constexpr DWORD kJobTimeoutMs = 120000;

// The Zelvar that ZelvarSend started: not ours to start, but ended here should the test fail halfway.
class StartedZelvar {
public:
    explicit StartedZelvar(HWND window) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        process_ = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    }
    ~StartedZelvar() {
        if (process_ == nullptr) return;
        if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_, 1);
            WaitForSingleObject(process_, kExitTimeoutMs);
        }
        CloseHandle(process_);
    }
    StartedZelvar(const StartedZelvar&) = delete;
    StartedZelvar& operator=(const StartedZelvar&) = delete;

    bool Ended(DWORD timeoutMs) const {
        return process_ != nullptr && WaitForSingleObject(process_, timeoutMs) == WAIT_OBJECT_0;
    }

private:
    HANDLE process_ = nullptr;
};

class SendToE2eTest : public ZelvarTest {
protected:
    void SetUp() override {
        ZelvarTest::SetUp();
        // Installed side by side, as the package installs them: ZelvarSend starts the Zelvar beside it.
        ASSERT_TRUE(CopyFileA(e2e::AsWindowsPath(ZELVAR_EXE).c_str(), install->PathOf("Zelvar.exe").c_str(), FALSE));
        ASSERT_TRUE(
            CopyFileA(e2e::AsWindowsPath(ZELVAR_SEND_EXE).c_str(), install->PathOf("ZelvarSend.exe").c_str(), FALSE));
    }
};

TEST_F(SendToE2eTest, ShredsTheNamedObjectsAndNotTheOnesTheSystemWouldTrimTheirNamesTo) {
    const std::string folder = DataFolder();
    ASSERT_TRUE(e2e::wide::WriteFile(folder + "\\report.", "selected"));
    ASSERT_TRUE(e2e::wide::WriteFile(folder + "\\report", "to keep"));
    ASSERT_TRUE(e2e::wide::WriteFile(folder + "\\q\\.. \\inside.txt", "selected"));
    ASSERT_TRUE(e2e::wide::WriteFile(folder + "\\q\\wichtig.txt", "to keep"));
    // Wine's host file system keeps a name with a trailing dot or blank apart from the plain one.
    ASSERT_EQ(e2e::wide::List(folder), (std::vector<std::string>{"q", "report", "report."}));
    ASSERT_EQ(e2e::wide::List(folder + "\\q"), (std::vector<std::string>{".. ", "wichtig.txt"}));
    SetOption("ActionAfterWork", "1");  // the report stays on screen

    // "report." as Explorer passes it, full; ".. " inside q relative to the caller's folder. The plain
    // calls make the first "report" and the second the folder q itself.
    e2e::Process send;
    ASSERT_TRUE(
        send.Start(install->PathOf("ZelvarSend.exe"), "/TweakShredder/ \"" + folder + "\\report.\" \"q\\.. \"", folder))
        << send.Error();
    HWND window = e2e::FindTopLevelWindow(0, "TForm1", "");
    ASSERT_NE(window, nullptr) << "Zelvar was not started";
    const StartedZelvar started(window);
    EXPECT_EQ(send.WaitForExit(kExitTimeoutMs), 0u);
    ASSERT_TRUE(e2e::Click(Control(window, kButton1)));
    EXPECT_TRUE(e2e::WaitForText(window, "Löschvorgang beendet", kJobTimeoutMs));
    const std::string report = e2e::WindowText(Control(window, kMemo8));

    EXPECT_FALSE(e2e::wide::Exists(folder + "\\report.")) << report;
    EXPECT_EQ(e2e::wide::ReadFile(folder + "\\report").value_or("<gone>"), "to keep") << report;
    EXPECT_FALSE(e2e::wide::Exists(folder + "\\q\\.. ")) << report;
    EXPECT_EQ(e2e::wide::ReadFile(folder + "\\q\\wichtig.txt").value_or("<gone>"), "to keep") << report;
    EXPECT_EQ(e2e::wide::List(folder + "\\q"), std::vector<std::string>{"wichtig.txt"});

    EXPECT_TRUE(e2e::Click(Control(window, kButton2)));
    EXPECT_TRUE(started.Ended(kExitTimeoutMs));
}

}  // namespace
}  // namespace zelvar_e2e
