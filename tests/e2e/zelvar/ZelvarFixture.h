// Starting the real Zelvar.exe with objects on the clipboard and finding its windows.
#pragma once

#include <memory>
#include <optional>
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

// Reads what a file's storage holds after the program is done with it, without giving the file a second name
// (which would keep it alive: a file with a name outside the named objects is left alone). A host process opens
// the file before the job and, when asked, reads through that descriptor; Wine's share modes do not see it. Under
// Wine only.
class StorageProbe {
public:
    StorageProbe() = default;
    StorageProbe(const StorageProbe&) = delete;
    StorageProbe& operator=(const StorageProbe&) = delete;
    ~StorageProbe();  // a probe never asked ends
    // Opens the file at `hostPath` from the host; `scratch` is a folder (Windows path, ASCII, outside what the
    // program destroys) for the probe's own files. False when the probe does not start.
    [[nodiscard]] bool Start(const std::string& hostPath, const std::string& scratch);
    // What the file's storage holds now; nullopt when the probe does not answer.
    std::optional<std::string> Read();

private:
    std::string base_;  // Windows path of the probe's files, without their extension
};

bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);
std::string ReadFile(const std::string& path);

}  // namespace zelvar_e2e
