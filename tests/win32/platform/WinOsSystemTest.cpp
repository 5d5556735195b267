// WinOs on the real system: clipboard, drives, error mode, time and locale, libraries, process and shell.
#include <algorithm>
#include <gtest/gtest.h>

#include "platform/os/SystemOs.h"
#include "platform/os/ErrorCode.h"
#include "platform/os/win32/WinApi.h"
#include "tests/win32/platform/TempFolder.h"

namespace {

using namespace os;

// Each test gets its own Os from CreateSystemOs, held by the fixture, so every call below reaches
// the real system of the machine the tests run on.
class WinOsSystemTest : public ::testing::Test {
protected:
    std::unique_ptr<Os> system = CreateSystemOs();
};

TEST_F(WinOsSystemTest, ClipboardTextIsSetReadAndEmptied) {
    // The u8 literal is read as plain char bytes, so the round trip must keep non-ASCII UTF-8 and
    // the CRLF line ends byte for byte.
    const std::string text = reinterpret_cast<const char*>(u8"C:\\Lösch\\a.txt\r\nC:\\Ordner\r\n");
    ASSERT_TRUE(system->ClipboardSetText(text));
    EXPECT_EQ(system->ClipboardText(), text);
    system->ClipboardEmpty();
    EXPECT_FALSE(system->ClipboardText());
    ASSERT_TRUE(system->ClipboardSetText(""));
    EXPECT_EQ(system->ClipboardText(), "");
    system->ClipboardEmpty();
}

TEST_F(WinOsSystemTest, DriveCIsAFixedDriveWithVolumeAndSpace) {
    const std::uint32_t drives = system->LogicalDrives();
    // LogicalDrives is a bit mask with bit 0 for A, so C is bit 2 (mask value 4).
    EXPECT_NE(drives & (1u << 2), 0u);
    EXPECT_EQ(system->GetDriveType("C:\\"), DriveType::Fixed);
    const auto volume = system->VolumeInformation("C:\\");
    ASSERT_TRUE(volume);
    EXPECT_FALSE(volume->fileSystem.empty());
    const auto space = system->DiskFreeSpace("C:\\");
    ASSERT_TRUE(space);
    EXPECT_GT(space->total, 0);
    // The space figures must keep total >= totalFree >= freeToCaller.
    EXPECT_GE(space->total, space->totalFree);
    EXPECT_GE(space->totalFree, space->freeToCaller);
    for (char letter = 'Z'; letter > 'C'; --letter) {
        if ((drives & (1u << (letter - 'A'))) != 0) continue;
        const std::string root = std::string(1, letter) + ":\\";
        EXPECT_EQ(system->GetDriveType(root), DriveType::NoRootDir) << root;
        EXPECT_FALSE(system->VolumeInformation(root)) << root;
        EXPECT_FALSE(system->DiskFreeSpace(root)) << root;
        break;
    }
}

TEST_F(WinOsSystemTest, ErrorModeReturnsThePreviousMode) {
    // SetErrorMode returns the mode in force before the call. Setting previous back returns the
    // mode just set, which holds kSemFailCriticalErrors, and repeating it returns previous itself.
    const std::uint32_t previous = system->SetErrorMode(kSemFailCriticalErrors);
    EXPECT_NE(system->SetErrorMode(previous) & kSemFailCriticalErrors, 0u);
    EXPECT_EQ(system->SetErrorMode(previous), previous);
}

TEST_F(WinOsSystemTest, DateTimeTextIsShortDateAndLongTimeWithoutTimeAtMidnight) {
    const LocalTime afternoon{2024, 3, 5, 2, 14, 7, 9, 0};
    const LocalTime midnight{2024, 3, 5, 2, 0, 0, 0, 0};
    const std::string full = system->DateTimeText(afternoon);
    const std::string dateOnly = system->DateTimeText(midnight);
    EXPECT_NE(dateOnly.find("2024"), std::string::npos) << dateOnly;
    EXPECT_EQ(dateOnly.find(':'), std::string::npos) << dateOnly;
    // rfind with position 0 is a starts-with test: the full text must be the date-only text, one
    // space, then the time.
    EXPECT_EQ(full.rfind(dateOnly + " ", 0), 0u) << full;
    // Minute 7 and second 9 must both appear zero-padded.
    EXPECT_NE(full.find("07"), std::string::npos) << full;
    EXPECT_NE(full.find("09"), std::string::npos) << full;
    // Only an exact midnight drops the time; a last field of 1, which the message calls one
    // millisecond, keeps it.
    EXPECT_NE(system->DateTimeText({2024, 3, 5, 2, 0, 0, 0, 1}).find(':'), std::string::npos)
        << "one millisecond past midnight keeps the time";
    // The exact text is checked only under a German user locale; elsewhere only the shape checks
    // above and the separator check below apply.
    if (PRIMARYLANGID(LANGIDFROMLCID(GetUserDefaultLCID())) == LANG_GERMAN) {
        // Windows writes the German short date with leading zeros, Wine's locale data without.
        EXPECT_TRUE(full == "05.03.2024 14:07:09" || full == "5.3.2024 14:07:09") << full;
        EXPECT_EQ(system->DecimalSeparator(), ',');
    }
    const char separator = system->DecimalSeparator();
    EXPECT_TRUE(separator == ',' || separator == '.') << separator;
}

TEST_F(WinOsSystemTest, ClockAndVersion) {
    const LocalTime now = system->Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_TRUE(now.weekday >= 0 && now.weekday <= 6);
    const std::uint32_t before = system->TickCount();
    system->Sleep(20);
    // At least 10 of the 20 ms slept must show. Unsigned subtraction keeps the difference right
    // even if the counter wraps between the two reads.
    EXPECT_GE(system->TickCount() - before, 10u);
    const OsVersion version = system->Version();
    EXPECT_EQ(version.platformId, kPlatformWin32Nt);
    EXPECT_GE(version.major, 5u);
    EXPECT_TRUE(system->EnableShutdownPrivilege());
}

// Thread procedure: after 50 ms it posts WM_APP + 0x20 with wParam 7 to the window it was given,
// returning 0 if the post succeeded and 1 if not.
DWORD WINAPI PostLater(LPVOID target) {
    Sleep(50);
    return PostMessageW(static_cast<HWND>(target), WM_APP + 0x20, 7, 0) ? 0 : 1;
}

// The wait of a job loop: a message posted from another thread wakes it at once, one left in the queue
// keeps waking it until taken, and an empty queue lets it run out.
TEST_F(WinOsSystemTest, WaitForMessagesReturnsOnAPostedMessageAndElseAfterItsTime) {
    // A message-only window (parent HWND_MESSAGE) created on this thread, so messages posted to it
    // land in this thread's queue and nothing is shown.
    const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    MSG msg;
    // Drains whatever is already queued so the first wait sees an empty queue and must time out.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_FALSE(system->WaitForMessages(20));
    HANDLE poster = CreateThread(nullptr, 0, PostLater, window, 0, nullptr);
    ASSERT_NE(poster, nullptr);
    // With a 20 s limit, a true result comes from the other thread's post, not from the time
    // running out.
    EXPECT_TRUE(system->WaitForMessages(20000));
    // The poster is joined before the queue is inspected, so its post has surely happened and its
    // handle can be closed.
    WaitForSingleObject(poster, INFINITE);
    CloseHandle(poster);
    // Seen by a peek but not taken: still there, still wakes the wait.
    ASSERT_TRUE(PeekMessageW(&msg, window, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(system->WaitForMessages(20000));
    ASSERT_TRUE(PeekMessageW(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 0x20));
    EXPECT_EQ(msg.wParam, 7u);
    // Once the message is removed the queue is empty again, and the short wait runs out.
    EXPECT_FALSE(system->WaitForMessages(20));
    DestroyWindow(window);
}

TEST_F(WinOsSystemTest, LibrariesLoadByPathOrNameAndBindByName) {
    const LibHandle kernel = system->LoadLibrary("kernel32.dll");
    ASSERT_NE(kernel, nullptr);
    EXPECT_NE(system->BindFunction(kernel, "GetTickCount"), nullptr);
    EXPECT_EQ(system->BindFunction(kernel, "NoSuchEntryPoint_"), nullptr);
    // A failed bind sets LastError, which maps to ErrorCode::kProcNotFound.
    EXPECT_EQ(system->LastError(), ErrorCode::kProcNotFound);
    // A null library handle binds nothing.
    EXPECT_EQ(system->BindFunction(nullptr, "GetTickCount"), nullptr);
    EXPECT_EQ(system->LoadLibrary("C:\\nowhere\\zelvar.dll"), nullptr);
    EXPECT_EQ(system->LastError(), ErrorCode::kModNotFound);
    // A module with an .OCX extension loads by bare name just like a DLL.
    const LibHandle help = system->LoadLibrary("HHCTRL.OCX");
    ASSERT_NE(help, nullptr);
    EXPECT_NE(system->BindFunction(help, "HtmlHelpA"), nullptr);
}

TEST_F(WinOsSystemTest, ProcessAndDesktop) {
    const std::string module = system->ModulePath();
    // Both the module path and the command line must name the test executable.
    EXPECT_NE(module.find("platform_win32_tests"), std::string::npos) << module;
    EXPECT_EQ(system->GetAttributes(module) & kAttrDirectory, 0u);
    EXPECT_NE(system->CommandLine().find("platform_win32_tests"), std::string::npos);
    const Size screen = system->ScreenSize();
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.height, 0);
    // FindWindow gives 0 when no window of that class exists.
    EXPECT_EQ(system->FindWindow("ZelvarNoSuchWindowClass", ""), 0u);
}

TEST_F(WinOsSystemTest, ShellDeletesAFolderTreeAndQueriesTheRecycleBin) {
    ostest::TempFolder temp;
    ASSERT_TRUE(system->CreateDirectory(temp / "Update"));
    {
        // The inner scope closes the file before the delete, so the shell finds the folder tree
        // unlocked.
        auto file = system->OpenFile(temp / "Update\\a.dll", FileMode::CreateAlways);
        ASSERT_TRUE(file);
    }
    // Without kFofAllowUndo: nothing lands in the host's trash.
    EXPECT_EQ(system->ShellDelete({temp / "Update"}, kFofSilent | kFofNoConfirmation | kFofNoErrorUi), 0);
    EXPECT_EQ(system->GetAttributes(temp / "Update"), kInvalidAttributes);
    EXPECT_TRUE(system->RecycleBinQuery("C:\\"));
}

TEST_F(WinOsSystemTest, MoveAtRebootIsRecordedForTheNextStart) {
    const char* sessionManager = "System\\CurrentControlSet\\Control\\Session Manager";
    const char* pending = "PendingFileRenameOperations";
    // The machine-wide value is read first so it can be put back exactly after the test adds its
    // entry.
    const auto before = system->RegRead(RegRoot::LocalMachine, sessionManager, pending);
    ostest::TempFolder temp;
    const std::string path = temp / "replace-me.dll";
    // An empty destination records the file for deletion at the next start.
    ASSERT_TRUE(system->MoveFileAtReboot(path, ""));
    const auto after = system->RegRead(RegRoot::LocalMachine, sessionManager, pending);
    // The registry is restored before after is asserted, so a failed check does not leave the
    // test's entry behind.
    if (before) {
        ASSERT_TRUE(system->RegWrite(RegRoot::LocalMachine, sessionManager, pending, *before));
    } else {
        ASSERT_TRUE(system->RegDeleteValue(RegRoot::LocalMachine, sessionManager, pending));
    }
    ASSERT_TRUE(after);
    // The value's raw bytes are searched for the file name wherever it sits among the recorded
    // entries.
    const std::string recorded(after->data.begin(), after->data.end());
    EXPECT_NE(recorded.find("replace-me.dll"), std::string::npos);
}

TEST_F(WinOsSystemTest, ProcessUserSidIsTheTokensUser) {
    const std::optional<std::string> sid = system->ProcessUserSid();
    ASSERT_TRUE(sid);
    // rfind with position 0 is a starts-with test on the SID text.
    EXPECT_EQ(sid->rfind("S-1-5-", 0), 0u) << *sid;
    // Under Wine the only profile is the token's user.
    const auto profiles =
        system->RegSubkeys(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList");
    ASSERT_TRUE(profiles);
    // The token's SID must be one of the ProfileList subkeys.
    EXPECT_NE(std::find(profiles->begin(), profiles->end(), *sid), profiles->end());
}

}  // namespace
