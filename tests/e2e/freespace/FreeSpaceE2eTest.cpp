// The free-space task of the real Zelvar.exe and zelvar.dll on a small scratch drive of its own.
#include <cstdlib>
#include <string>

#include "tests/e2e/zelvar/ZelvarFixture.h"

namespace zelvar_e2e {
namespace {

// Runs the real free-space task of the program under test on a scratch drive named by the
// environment, and skips when none is given. Each test sets options and starts the task with the
// drive as its argument. It then answers the warning message box and finds the task's dialog.
// After the program exits, it checks that the temporary folder on the drive is gone and that free
// space equals the amount measured before the start. The job is let run, cancelled, or hidden by
// closing the dialog; answering No is checked to silence the warning on the next start.
constexpr DWORD kJobTimeoutMs = 180000;
constexpr int kDialogButton1 = 1001;
constexpr int kDialogLabel4 = 2004;
constexpr const char* kTempFolder = "ZelvarFreiraum.tmp";

class FreeSpaceE2eTest : public ZelvarTest {
protected:
    // Both skips come before the base SetUp, so no program is started without a drive. The drive
    // is stored first for the tests to use.
    void SetUp() override {
        const char* skip = std::getenv("ZELVAR_SCRATCH_SKIP");
        if (skip && *skip) GTEST_SKIP() << "no scratch drive: " << skip;
        const char* drive = std::getenv("ZELVAR_SCRATCH_DRIVE");
        if (!drive || !*drive) GTEST_SKIP() << "no scratch drive: run through freespace-harness.sh";
        this->drive = drive;
        ZelvarTest::SetUp();
    }

    // Returns the free bytes available to this user. A failed query fails the test and returns 0.
    ULONGLONG FreeBytes() {
        ULARGE_INTEGER available{};
        EXPECT_TRUE(GetDiskFreeSpaceExA(drive.c_str(), &available, nullptr, nullptr));
        return available.QuadPart;
    }
    bool TempFolderLeft() { return FolderExists(drive + kTempFolder); }

    // Starts the task, answers the restore-point warning and returns the dialog.
    HWND StartAndAnswer(int answer) {
        StartZelvar("/wipethedrive/" + drive);
        // If no message box appears, the result is nullptr, which the tests assert against.
        const std::optional<e2e::MessageBoxInfo> box = e2e::WaitForMessageBox(zelvar.Pid());
        if (!box) return nullptr;
        EXPECT_EQ(box->caption, "Orvanta");
        EXPECT_EQ(box->text.rfind("ACHTUNG: Dies wird auf dem Systemlaufwerk", 0), 0u) << box->text;
        // The answer decides what follows. IDYES runs the task; IDNO runs it too, and also stores
        // that the warning is not shown again.
        EXPECT_TRUE(e2e::Answer(*box, answer));
        return Dialog();
    }
    HWND Dialog() { return e2e::FindTopLevelWindow(zelvar.Pid(), "TForm5", "Freien Speicher auf Laufwerk"); }
    // The task-bar text, which carries the share of the free space filled.
    std::string Title() {
        // The application window is hidden, so any visibility is accepted.
        HWND app = e2e::FindTopLevelWindow(zelvar.Pid(), "TApplication", "", 0, e2e::Visibility::Any);
        return app ? e2e::WindowText(app) : std::string();
    }

    std::string drive;
};

TEST_F(FreeSpaceE2eTest, WipeRunsToTheEndAndLeavesTheDriveAsItWas) {
    SetOption("WipeShredMethod", "1");
    SetOption("PassesPseudoWipe", "4");
    const ULONGLONG before = FreeBytes();
    HWND dialog = StartAndAnswer(IDYES);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(e2e::WindowText(dialog), "Freien Speicher auf Laufwerk " + drive + " überschreiben");
    EXPECT_EQ(e2e::WindowText(Control(dialog, kDialogLabel4)),
              "Löschmethode: Benutzerdefiniertes Löschen, 4 Durchgänge");
    // No main window appears while the task runs.
    EXPECT_EQ(MainWindow(0), nullptr);
    KeepScreenshot(dialog, "freespace-dialog");
    EXPECT_EQ(zelvar.WaitForExit(kJobTimeoutMs), 0u);
    EXPECT_FALSE(TempFolderLeft());
    // Equal free space means the temporary fill was released completely.
    EXPECT_EQ(FreeBytes(), before);
}

TEST_F(FreeSpaceE2eTest, CancelStopsTheJobAndLeavesNoTempFile) {
    SetOption("WipeShredMethod", "4");  // 35 passes: still working when the button is pressed
    const ULONGLONG before = FreeBytes();
    HWND dialog = StartAndAnswer(IDYES);
    ASSERT_NE(dialog, nullptr);
    // This waits until the temporary folder appears, which shows the job has begun filling, or
    // until the program has already ended. The next assertion tells these two apart.
    ASSERT_TRUE(e2e::WaitUntil([&] { return TempFolderLeft() || !zelvar.IsRunning(); }, 20000));
    ASSERT_TRUE(zelvar.IsRunning()) << "the job ended before it could be cancelled";
    // The dialog's button stops the job, and the program still exits with 0 and removes its
    // folder.
    ASSERT_TRUE(e2e::Click(Control(dialog, kDialogButton1)));
    EXPECT_EQ(zelvar.WaitForExit(30000), 0u);
    EXPECT_FALSE(TempFolderLeft());
    EXPECT_EQ(FreeBytes(), before);
}

TEST_F(FreeSpaceE2eTest, ClosingTheDialogLetsTheJobFinish) {
    SetOption("WipeShredMethod", "1");
    SetOption("PassesPseudoWipe", "12");
    const ULONGLONG before = FreeBytes();
    HWND dialog = StartAndAnswer(IDYES);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(e2e::WaitUntil([&] { return TempFolderLeft() || !zelvar.IsRunning(); }, 20000));
    ASSERT_TRUE(e2e::CloseWindow(dialog));
    // Closing only hides the dialog, so the same handle is polled until it turns invisible.
    ASSERT_TRUE(e2e::WaitUntil([&] { return !e2e::IsVisible(dialog); }, 5000));
    // The polling goes on unseen: the title keeps counting the filled share up to the drive's end.
    const bool filled = e2e::WaitUntil(
        [&] {
            const std::string title = Title();
            // Either 99 % or 100 % counts as reaching the end of the drive.
            return title == "Zelvar- " + drive + " 99 %" || title == "Zelvar- " + drive + " 100 %";
        },
        kJobTimeoutMs);
    EXPECT_TRUE(filled) << Title();
    EXPECT_EQ(zelvar.WaitForExit(kJobTimeoutMs), 0u);
    EXPECT_FALSE(TempFolderLeft());
    EXPECT_EQ(FreeBytes(), before);
}

TEST_F(FreeSpaceE2eTest, NeinSilencesTheWarningForTheNextRun) {
    HWND dialog = StartAndAnswer(IDNO);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(zelvar.WaitForExit(kJobTimeoutMs), 0u);
    // Answering No stores showrestorewarning as "0" under the options key.
    EXPECT_EQ(e2e::hkcu::GetString(e2e::kShredderOptionsKey, "showrestorewarning"), "0");

    StartZelvar("/wipethedrive/" + drive);
    EXPECT_NE(Dialog(), nullptr);
    // On the second start the dialog appears with no warning, so a short 500 ms wait for a box
    // must come back empty.
    EXPECT_FALSE(e2e::WaitForMessageBox(zelvar.Pid(), 500));
    EXPECT_EQ(zelvar.WaitForExit(kJobTimeoutMs), 0u);
    EXPECT_FALSE(TempFolderLeft());
}

}  // namespace
}  // namespace zelvar_e2e
