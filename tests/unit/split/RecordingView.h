// A split view that records what a job shows, and a fake machine with helpers for split tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/os/fake/FakeOs.h"
#include "zelvar/split/SplitView.h"

namespace split_test {

class RecordingView : public zelvar::split::SplitView {
public:
    void ShowStatus(const std::string&) override {}
    void ShowItem(const std::string& path) override { items.push_back(path); }
    void ShowItemPercent(int) override {}
    void SetOverallRange(int maximum) override { overallMax = maximum; }
    void SetOverallPosition(int position) override { overall = position; }
    void StepOverall() override { ++overall; }
    void ShowPassLine(const std::string&) override {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ProcessMessages() override {
        ++processCalls;
        if (onProcess) onProcess(processCalls);
    }
    void SetItemRange(int maximum) override { itemMax = maximum; }
    void SetItemPosition(int position) override { itemPositions.push_back(position); }
    void Trace(const std::string& text) override { trace += text; }

    std::vector<std::string> items, messages;
    std::vector<int> itemPositions;
    int overallMax = -1, overall = 0, itemMax = -1, processCalls = 0;
    std::string trace;
    std::function<void(int)> onProcess;  // runs inside the n-th ProcessMessages, as a click would
};

// Content whose every byte depends on its position, so a moved or lost byte shows.
std::string Pattern(std::size_t size, unsigned seed = 7);
// The files of a folder (names only), sorted.
std::vector<std::string> FilesIn(os::FakeOs& system, const std::string& folder);

}  // namespace split_test
