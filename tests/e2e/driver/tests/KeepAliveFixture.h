// Starts a private e2e_keepalive.exe instance for a test: its own event name, ready and stop files.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/driver/Driver.h"
#include "tests/e2e/driver/tests/SampleFixture.h"

namespace e2e::testing {

// Owns one keep-alive process and its work folder. The destructor kills the process and removes
// the folder even when Start or a test assertion returned early.
class PrivateKeepAlive {
public:
    // useHostPaths hands the files over as host paths, as the scripts do.
    void Start(bool useHostPaths = false) {
        std::optional<std::string> folder = MakeWorkFolder("keepalive");
        ASSERT_TRUE(folder);
        folder_ = *folder;
        // The event name includes the test process id, so instances started by different test
        // processes never share a stop event.
        event_ = "ZelvarE2eKeepAliveTest" + std::to_string(GetCurrentProcessId());
        readyFile_ = folder_ + "\\ready";
        stopFile_ = folder_ + "\\stop";
        // When a path cannot be mapped, "?" is passed. It names no file in the work folder, so the
        // wait for the ready file fails.
        std::string ready = useHostPaths ? HostPath(readyFile_).value_or("?") : readyFile_;
        std::string stop = useHostPaths ? HostPath(stopFile_).value_or("?") : stopFile_;
        ASSERT_TRUE(process_.Start(HelperProgram("e2e_keepalive.exe"),
                                   "--event " + event_ + " --ready-file \"" + ready + "\" --stop-file \"" + stop + '"'))
            << process_.Error();
        // The ready file is checked at its Windows path even when it was handed over as a host
        // path. It appears only after the message-only window exists.
        ASSERT_TRUE(WaitUntil([&] { return GetFileAttributesA(readyFile_.c_str()) != INVALID_FILE_ATTRIBUTES; },
                              kDefaultTimeoutMs))
            << "no ready file";
    }
    ~PrivateKeepAlive() {
        process_.Kill();
        if (!folder_.empty()) (void)RemoveFolderTree(folder_);
    }

    // The message-only window of this instance.
    HWND Window() const {
        // All message-only windows of the class are walked and the one owned by this process is
        // returned, since other keep-alive instances may have one too.
        HWND window = nullptr;
        while ((window = FindWindowExA(HWND_MESSAGE, window, "ZelvarE2eKeepAlive", nullptr)) != nullptr) {
            DWORD pid = 0;
            GetWindowThreadProcessId(window, &pid);
            if (pid == process_.Pid()) return window;
        }
        return nullptr;
    }

    Process& Program() { return process_; }
    const std::string& Event() const { return event_; }
    const std::string& ReadyFile() const { return readyFile_; }
    const std::string& StopFile() const { return stopFile_; }

private:
    Process process_;
    std::string folder_;
    std::string event_;
    std::string readyFile_;
    std::string stopFile_;
};

}  // namespace e2e::testing
