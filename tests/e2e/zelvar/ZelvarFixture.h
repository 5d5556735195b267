// Starting the real Zelvar.exe with objects on the clipboard and finding its windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/driver/Driver.h"

namespace zelvar_e2e {

// The wizard's controls by their identifiers.
inline constexpr int kButton1 = 1001;
inline constexpr int kButton2 = 1002;
inline constexpr int kButton3 = 1003;
inline constexpr int kButton4 = 1004;
inline constexpr int kLabel4 = 2004;
inline constexpr int kLabel5 = 2005;
inline constexpr int kMemo1 = 3001;
inline constexpr int kMemo2 = 3002;
inline constexpr int kMemo8 = 3008;
inline constexpr int kProgressBar2 = 7002;

class ZelvarTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh folder for the test's files.
    std::string DataFolder();
    // Writes a file (creating its folder) and returns its path.
    std::string WriteFile(const std::string& path, const std::string& content);
    // The drive of the run's work folder ("W:\\" under run-e2e.sh): the only one a test may destroy on.
    std::string WorkDrive();
    // Puts the lines on the clipboard, each followed by CR LF; a line naming another existing drive fails the test.
    void PutOnClipboard(const std::vector<std::string>& lines);
    void SetOption(const std::string& name, const std::string& value);
    // Starts Zelvar.exe with the switches, in the work folder; the program's exit is awaited by the test.
    void StartZelvar(const std::string& switches);
    // The main window, once visible.
    HWND MainWindow(DWORD timeoutMs = e2e::kDefaultTimeoutMs);
    HWND Control(HWND window, int id);
    // Saves a screenshot of the window as a test artifact (skipped where windows have no pixels).
    void KeepScreenshot(HWND window, const std::string& name);

    std::unique_ptr<e2e::TempInstall> install;
    e2e::Process zelvar;
    std::string data;
};

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
std::string ReadFile(const std::string& path);

}  // namespace zelvar_e2e
