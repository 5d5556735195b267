// Starts e2e_sample_app.exe for a test and finds its main window and controls.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/driver/Driver.h"
#include "tests/e2e/driver/sample/SampleIds.h"

namespace e2e::testing {

inline std::string HelperProgram(const char* name) { return ProgramFolder() + '\\' + name; }

class SampleFixture : public ::testing::Test {
protected:
    // Starts the sample with arguments and waits for its main window; fails the test when it does not appear.
    void StartSample(const std::string& arguments = {}, const std::string& workingDir = {},
                     const std::vector<EnvironmentVariable>& environment = {}) {
        ASSERT_TRUE(app_.Start(HelperProgram("e2e_sample_app.exe"), arguments, workingDir, environment))
            << app_.Error();
        window_ = FindTopLevelWindow(app_.Pid(), sample::kWindowClass, sample::kTitle);
        ASSERT_NE(window_, nullptr) << "the sample's main window did not appear";
    }

    HWND Control(int id) const { return WaitForControl(window_, id); }
    std::string Status() const { return WindowText(Control(sample::kStatus)); }
    bool WaitForStatus(std::string_view expected) const { return WaitForText(Control(sample::kStatus), expected); }

    Process app_;
    HWND window_ = nullptr;
};

}  // namespace e2e::testing
