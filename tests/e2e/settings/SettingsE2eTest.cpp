// The settings dialog in the real program: opened from the question page, stored, named, and kept for the next run.
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/driver/Driver.h"
#include "tests/e2e/settings/DialogDriving.h"

namespace settings_e2e {
namespace {

// How long a run may take to exit after its last click before the test counts it as hung.
constexpr DWORD kExitTimeoutMs = 20000;

// The main form's controls.
constexpr int kMainButton1 = 1001;  // "&Ja"
// The main form and the settings dialog number their controls from the same bases, so equal values
// name different controls; the window passed alongside decides which one is meant.
constexpr int kMainButton2 = 1002;  // "&Nein"
constexpr int kMainButton3 = 1003;  // "&Einstellungen"
constexpr int kMainMemo1 = 3001;    // the question
// The settings dialog's controls.
constexpr int kButton1 = 1001;  // "&OK"
constexpr int kButton2 = 1002;  // "&Abbrechen"
constexpr int kButton3 = 1003;  // "Übernehmen" for files
constexpr int kButton4 = 1004;  // "..."
constexpr int kLabel4 = 2004;
constexpr int kEdit1 = 4001;
constexpr int kCheckBox1 = 5001;
constexpr int kCheckBox8 = 5008;  // "Letzten Durchgang prüfen"
constexpr int kRadioButton2 = 6002;
constexpr int kCSpinEdit1 = 14001;
constexpr int kListView1 = 15001;

// The method labels as the program shows them. The main window's text is the current method's
// label; kDoD is what it shows while no method is stored.
constexpr char kGutmann[] = "Peter Gutmann Methode - 35 Durchgänge";
constexpr char kDoD[] = "US DoD 5220.22-M (8-306. / E) - 3 Durchgänge";

// Reads a value from the options key under HKCU. The result is empty when the value was never
// written, which the cancel test relies on.
std::optional<std::string> Stored(const char* name) { return e2e::hkcu::GetString(e2e::kShredderOptionsKey, name); }

// The question memo's text built character for character, the double space before the quoted path
// included, so it can be compared as a whole.
std::string Question(const std::string& path, const std::string& label) {
    return "Sind Sie sicher, dass Sie die Datei  \"" + path + "\" mit der Methode \"" + label +
           "\" endgültig löschen wollen?";
}

// Each test starts with wiped options, a temporary install and its own work folder holding one
// target file, Akte.txt.
class SettingsE2eTest : public testing::Test {
protected:
    void SetUp() override {
        // Wiped first so settings stored by an earlier test or run cannot decide what the dialog
        // shows.
        ASSERT_TRUE(e2e::WipeShredderOptions());
        install = std::make_unique<e2e::TempInstall>(ZELVAR_ENGINE_DLL);
        ASSERT_TRUE(install->Ok()) << install->Error();
        const std::optional<std::string> folder = e2e::MakeWorkFolder("einstellungen");
        ASSERT_TRUE(folder);
        data = *folder;
        target = WriteFile(data + "\\Akte.txt", "vertraulich");
    }

    void TearDown() override {
        // A program left running by a failed assertion is killed before the install is released
        // and the work folder removed.
        if (zelvar.IsRunning()) zelvar.Kill();
        install.reset();
        if (!data.empty()) (void)e2e::RemoveFolderTree(data);
        (void)e2e::WipeShredderOptions();
    }

    // Writes in binary with no check of the result; the path is returned either way. Empty content
    // still creates the file.
    static std::string WriteFile(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Starts the shredding task for the target file; returns its main window.
    HWND StartShredding() {
        // The program is handed the file to shred through the clipboard, one path per line, and
        // started with the shredding switch.
        EXPECT_TRUE(e2e::SetClipboardText(target + "\r\n"));
        EXPECT_TRUE(zelvar.Start(ZELVAR_EXE, "/TweakShredder/")) << zelvar.Error();
        return e2e::FindTopLevelWindow(zelvar.Pid(), "TForm1", "");
    }

    // "&Einstellungen" on the question page; returns the dialog.
    HWND OpenSettings(HWND main) {
        // Returns the dialog of class TForm2 titled "Einstellungen", or nullptr, which each caller
        // asserts against.
        EXPECT_TRUE(e2e::Click(e2e::WaitForControl(main, kMainButton3)));
        return e2e::FindTopLevelWindow(zelvar.Pid(), "TForm2", "Einstellungen");
    }

    // "&Nein" ends the run without a job.
    void EndRun(HWND main) {
        ASSERT_TRUE(e2e::Click(e2e::WaitForControl(main, kMainButton2)));
        // Exit code 0 with the target still present proves that "&Nein" ended the run without
        // shredding.
        EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
        EXPECT_NE(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);
    }

    void KeepScreenshot(HWND window, const std::string& name) {
        if (!e2e::ScreenshotsSupported()) return;
        const std::string folder = e2e::WorkRoot() + "\\screenshots";
        // Failure is ignored here because the folder may already exist from an earlier screenshot.
        CreateDirectoryA(folder.c_str(), nullptr);
        EXPECT_EQ(e2e::Screenshot(window, folder + "\\" + name + ".bmp"), e2e::ScreenshotResult::Saved);
    }

    // Held by pointer so TearDown can release it at a chosen point, after the program is gone.
    std::unique_ptr<e2e::TempInstall> install;
    e2e::Process zelvar;
    std::string data;
    std::string target;
};

TEST_F(SettingsE2eTest, GutmannAndALogFileAreStoredNamedAndKeptForTheNextRun) {
    // Created empty in advance so the file-open dialog is answered with a file that exists.
    const std::string logFile = WriteFile(data + "\\Protokoll.log", "");
    HWND main = StartShredding();
    ASSERT_NE(main, nullptr);
    // Before any change the main window names the DoD method, which is therefore the method used
    // while nothing is stored.
    ASSERT_TRUE(e2e::WaitForText(main, kDoD));
    HWND dialog = OpenSettings(main);
    ASSERT_NE(dialog, nullptr);

    // The page control's tabs: a tab control inside the page control, with the same id.
    HWND pages = e2e::WaitForControlByClass(dialog, "SysTabControl32");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(GetDlgCtrlID(pages), 16001);  // PageControl1
    // Three tabs; index 2, the third, holds the log and deletion options.
    EXPECT_EQ(TabCount(pages), 3);
    HWND methods = e2e::WaitForControl(dialog, kListView1);
    EXPECT_EQ(e2e::ListViewItemCount(methods), 5);
    // Row 2 is the DoD method selected by default, and row 4 is Gutmann. Selecting through
    // LVN_ITEMCHANGED lets the dialog update Label4 as a click would.
    EXPECT_EQ(SelectedListViewRow(methods), 2);
    ASSERT_TRUE(SelectListViewRow(methods, 4));
    EXPECT_TRUE(e2e::WaitForText(e2e::WaitForControl(dialog, kLabel4), kGutmann));
    KeepScreenshot(dialog, "einstellungen-dateien");

    ASSERT_TRUE(SelectTab(pages, 2));
    HWND logName = e2e::WaitForControl(dialog, kEdit1);
    // The log-name field stays disabled until CheckBox1 is checked. The wait covers the dialog
    // handling the click after the send returns.
    EXPECT_FALSE(e2e::IsEnabled(logName));
    ASSERT_TRUE(e2e::Click(e2e::WaitForControl(dialog, kCheckBox1)));
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::IsEnabled(logName); }, e2e::kDefaultTimeoutMs));
    ASSERT_TRUE(e2e::Click(e2e::WaitForControl(dialog, kButton4)));
    // "..." opens a file-open dialog in the program's process, found through its pid.
    ASSERT_TRUE(AnswerOpenFileDialog(zelvar.Pid(), logFile));
    EXPECT_TRUE(e2e::WaitForText(logName, logFile));
    ASSERT_TRUE(e2e::Click(e2e::WaitForControl(dialog, kRadioButton2)));
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::IsChecked(e2e::FindControl(dialog, kRadioButton2)); },
                               e2e::kDefaultTimeoutMs));
    KeepScreenshot(dialog, "einstellungen-loeschoptionen");

    // OK both stores the settings and closes the dialog, so the stored values are read only after
    // the window is gone.
    ASSERT_TRUE(e2e::Click(e2e::WaitForControl(dialog, kButton1)));
    ASSERT_TRUE(e2e::WaitForWindowGone(dialog));
    EXPECT_TRUE(e2e::WaitForText(main, kGutmann));
    EXPECT_TRUE(e2e::WaitForText(e2e::WaitForControl(main, kMainMemo1), Question(target, kGutmann)));
    // FileShredMethod stores the index of the chosen row, 4. The other values are the ones the
    // dialog writes along with it.
    EXPECT_EQ(Stored("FileShredMethod"), "4");
    EXPECT_EQ(Stored("WipeShredMethod"), "2");
    EXPECT_EQ(Stored("maskfile"), "111");
    EXPECT_EQ(Stored("maskwipe"), "111");
    EXPECT_EQ(Stored("ActionAfterWork"), "0");
    EXPECT_EQ(Stored("logshredder"), "1");
    EXPECT_EQ(Stored("logfile"), logFile);
    EXPECT_EQ(Stored("logappend"), "1");
    EndRun(main);

    // The next run starts with what was stored, and Escape changes none of it.
    main = StartShredding();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(e2e::WaitForText(main, kGutmann));
    EXPECT_TRUE(e2e::WaitForText(e2e::WaitForControl(main, kMainMemo1), Question(target, kGutmann)));
    dialog = OpenSettings(main);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SelectedListViewRow(e2e::WaitForControl(dialog, kListView1)), 4);
    EXPECT_EQ(e2e::WindowText(e2e::WaitForControl(dialog, kEdit1)), logFile);
    EXPECT_TRUE(e2e::IsChecked(e2e::WaitForControl(dialog, kCheckBox1)));
    EXPECT_TRUE(e2e::IsChecked(e2e::WaitForControl(dialog, kRadioButton2)));
    // Escape goes to the list view and closes the dialog as a cancel.
    ASSERT_TRUE(e2e::PressKey(e2e::WaitForControl(dialog, kListView1), VK_ESCAPE));
    ASSERT_TRUE(e2e::WaitForWindowGone(dialog));
    EXPECT_EQ(Stored("FileShredMethod"), "4");
    EXPECT_EQ(Stored("logfile"), logFile);
    // The main window's text is still the stored method's label after the cancel.
    EXPECT_EQ(e2e::WindowText(main), kGutmann);
    EndRun(main);
}

// "Letzten Durchgang prüfen": off at first, stored when checked, shown checked in the next run, and
// that run reads its last pass back and says so in its log.
TEST_F(SettingsE2eTest, TheReadBackOfTheLastPassIsStoredAndTheRunsLogSaysSo) {
    const std::string logFile = data + "\\pruefung.log";
    // Logging is enabled through the stored options before the start, so this test changes only
    // the read-back checkbox. The log file itself is not created in advance.
    ASSERT_TRUE(e2e::hkcu::SetString(e2e::kShredderOptionsKey, "logshredder", "1"));
    ASSERT_TRUE(e2e::hkcu::SetString(e2e::kShredderOptionsKey, "logfile", logFile));
    HWND main = StartShredding();
    ASSERT_NE(main, nullptr);
    HWND dialog = OpenSettings(main);
    ASSERT_NE(dialog, nullptr);
    HWND pages = e2e::WaitForControlByClass(dialog, "SysTabControl32");
    ASSERT_TRUE(SelectTab(pages, 2));
    HWND verify = e2e::WaitForControl(dialog, kCheckBox8);
    ASSERT_NE(verify, nullptr);
    EXPECT_EQ(e2e::WindowText(verify), "Letzten Durchgang prüfen");
    // Off because SetUp wiped every stored option.
    EXPECT_FALSE(e2e::IsChecked(verify));
    ASSERT_TRUE(e2e::Click(verify));
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::IsChecked(verify); }, e2e::kDefaultTimeoutMs));
    ASSERT_TRUE(e2e::Click(e2e::WaitForControl(dialog, kButton1)));
    ASSERT_TRUE(e2e::WaitForWindowGone(dialog));
    EXPECT_EQ(Stored("verifylastpass"), "1");
    EndRun(main);

    main = StartShredding();
    ASSERT_NE(main, nullptr);
    dialog = OpenSettings(main);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(e2e::IsChecked(e2e::WaitForControl(dialog, kCheckBox8)));
    ASSERT_TRUE(e2e::PressKey(e2e::WaitForControl(dialog, kListView1), VK_ESCAPE));
    ASSERT_TRUE(e2e::WaitForWindowGone(dialog));
    // "&Ja" starts the job on the target. A run without failures exits by itself, so the exit code
    // is awaited directly.
    ASSERT_TRUE(e2e::Click(e2e::WaitForControl(main, kMainButton1)));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);  // nothing failed: the run ends by itself
    EXPECT_EQ(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);
    std::ifstream in(logFile, std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("\r\nPrüfung des letzten Durchgangs: ja\r\n"), std::string::npos) << log;
}

// A log file in a folder whose name Windows-1252 cannot spell: typed into the field, stored as a wide value
// spelt exactly, shown again in the next run, and that run's log lands in the folder itself.
TEST_F(SettingsE2eTest, ALogFolderOfAnyScriptIsStoredExactlyAndTheLogLandsThere) {
    // The name mixes Cyrillic, Greek and a character outside the Basic Multilingual Plane, none of
    // which Windows-1252 holds. The u8 literal is cast so the UTF-8 bytes fit a std::string.
    const std::string folder = data + reinterpret_cast<const char*>(u8"\\Журнал Ωμέγα 😀");
    // Created through the wide API, since an ANSI path cannot name this folder.
    ASSERT_TRUE(CreateDirectoryW(e2e::WideFromUtf8(folder).c_str(), nullptr));
    const std::string logFile = folder + "\\zelvar.log";
    HWND main = StartShredding();
    ASSERT_NE(main, nullptr);
    HWND dialog = OpenSettings(main);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(SelectTab(e2e::WaitForControlByClass(dialog, "SysTabControl32"), 2));
    ASSERT_TRUE(e2e::Click(e2e::WaitForControl(dialog, kCheckBox1)));
    HWND logName = e2e::WaitForControl(dialog, kEdit1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::IsEnabled(logName); }, e2e::kDefaultTimeoutMs));
    // Typed into the field as UTF-8 rather than picked in a file dialog. The folder exists, but
    // the log file does not yet.
    ASSERT_TRUE(e2e::SetTextUtf8(logName, logFile));
    ASSERT_TRUE(e2e::Click(e2e::WaitForControl(dialog, kButton1)));
    ASSERT_TRUE(e2e::WaitForWindowGone(dialog));

    // RegGetValueW takes the buffer size in bytes. RRF_RT_ANY accepts any type so the type check
    // below can tell REG_SZ from an ANSI-mangled or other value.
    wchar_t stored[512] = {};
    DWORD type = 0;
    DWORD size = sizeof stored;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, e2e::WideFromAnsi(e2e::kShredderOptionsKey).c_str(), L"logfile",
                           RRF_RT_ANY, &type, stored, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // Converted back to UTF-8 and compared whole, so any character lost or replaced on the way
    // fails the test.
    EXPECT_EQ(e2e::Utf8FromWide(stored), logFile);
    EndRun(main);

    main = StartShredding();
    ASSERT_NE(main, nullptr);
    dialog = OpenSettings(main);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(e2e::WindowTextUtf8(e2e::WaitForControl(dialog, kEdit1)), logFile);
    ASSERT_TRUE(e2e::PressKey(e2e::WaitForControl(dialog, kListView1), VK_ESCAPE));
    ASSERT_TRUE(e2e::WaitForWindowGone(dialog));
    ASSERT_TRUE(e2e::Click(e2e::WaitForControl(main, kMainButton1)));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
    EXPECT_EQ(GetFileAttributesA(target.c_str()), INVALID_FILE_ATTRIBUTES);
    // Read through the wide API, since this path cannot pass through ANSI calls; an empty result
    // means no log reached the folder.
    const std::optional<std::string> log = e2e::wide::ReadFile(logFile);
    ASSERT_TRUE(log.has_value()) << "no log in the folder";
    EXPECT_EQ(log->rfind("Löschprotokoll vom ", 0), 0u) << *log;
}

// Übernehmen stores the pass count at once, and Abbrechen afterwards leaves that count stored
// while writing no method.
TEST_F(SettingsE2eTest, AppliedPassCountOutlivesAbbrechen) {
    HWND main = StartShredding();
    ASSERT_NE(main, nullptr);
    HWND dialog = OpenSettings(main);
    ASSERT_NE(dialog, nullptr);
    HWND methods = e2e::WaitForControl(dialog, kListView1);
    // Row 1 is the custom method; its pass-count spin edit only becomes visible once that row is
    // selected.
    ASSERT_TRUE(SelectListViewRow(methods, 1));
    HWND spin = e2e::WaitForControl(dialog, kCSpinEdit1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::IsVisible(spin); }, e2e::kDefaultTimeoutMs));
    ASSERT_TRUE(e2e::SetText(spin, "12"));
    ASSERT_TRUE(e2e::Click(e2e::WaitForControl(dialog, kButton3)));
    // Polled because the stored value appears only after the dialog has handled the click.
    ASSERT_TRUE(e2e::WaitUntil([&] { return Stored("PassesPseudoFiles") == "12"; }, e2e::kDefaultTimeoutMs));
    EXPECT_EQ(e2e::ListViewItemText(methods, 1, 0), "Benutzerdefiniertes Löschen - 12 Durchläufe");
    ASSERT_TRUE(e2e::Click(e2e::WaitForControl(dialog, kButton2)));
    ASSERT_TRUE(e2e::WaitForWindowGone(dialog));
    // Neither the method nor the mask was written, since the options were wiped in SetUp and
    // Abbrechen stored nothing more.
    EXPECT_EQ(Stored("FileShredMethod"), std::nullopt);
    EXPECT_EQ(Stored("maskfile"), std::nullopt);
    EXPECT_EQ(e2e::WindowText(main), kDoD);

    dialog = OpenSettings(main);
    ASSERT_NE(dialog, nullptr);
    // The reopened dialog still labels row 1 with 12 passes, read back from the applied value.
    EXPECT_EQ(e2e::ListViewItemText(e2e::WaitForControl(dialog, kListView1), 1, 0),
              "Benutzerdefiniertes Löschen - 12 Durchläufe");
    ASSERT_TRUE(e2e::Click(e2e::WaitForControl(dialog, kButton2)));
    ASSERT_TRUE(e2e::WaitForWindowGone(dialog));
    EndRun(main);
}

}  // namespace
}  // namespace settings_e2e
