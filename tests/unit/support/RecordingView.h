// A job view that writes down what a job shows, and runs a scheduled action when the job lets the
// window process its messages (where a real cancel click would arrive).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "zelvar/split/SplitView.h"

namespace testing_support {

struct RecordedNotice {
    std::string text;
    std::uint32_t style = 0;
};

// Serves every job: the split jobs' view is the job view with an item range, a trace and notices.
class RecordingView final : public zelvar::split::SplitView {
public:
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
    void ShowItem(const std::string& path) override { items.push_back(path); }
    void ShowItemPercent(int percent) override { itemPercent = percent; }
    void SetOverallRange(int maximum) override { overallMax = maximum; }
    void SetOverallPosition(int position) override { overall = position; }
    void StepOverall() override { ++overall; }
    void ShowPassLine(const std::string& text) override { passLines.push_back(text); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ProcessMessages() override {
        ++processCalls;
        if (onProcess) onProcess(processCalls);
    }
    os::WindowId JobWindow() override { return window; }
    void SetItemRange(int maximum) override { itemMax = maximum; }
    void SetItemPosition(int position) override { itemPositions.push_back(position); }
    void Trace(const std::string& text) override { trace += text; }
    void ShowNotice(const std::string& text, std::uint32_t style) override { notices.push_back({text, style}); }

    std::vector<std::string> statuses;
    std::vector<std::string> items;
    std::vector<std::string> passLines;
    std::vector<std::string> messages;
    std::vector<RecordedNotice> notices;
    std::vector<int> itemPositions;
    int itemPercent = -1;
    int itemMax = -1;
    int overall = 0;
    int overallMax = -1;
    int processCalls = 0;
    std::string trace;
    os::WindowId window = 0;  // the job's window; 0: the job polls
    // Runs inside the n-th ProcessMessages (n from 1), as a click would.
    std::function<void(int call)> onProcess;
};

}  // namespace testing_support
