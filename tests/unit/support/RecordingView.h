// A job view that writes down what a job shows, and runs scheduled actions when the job lets the
// window process its messages (where a real cancel click would arrive).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "zelvar/job/JobView.h"

namespace testing_support {

class RecordingView : public zelvar::JobView {
public:
    void ShowStatus(const std::string& text) override { Note("status " + text); }
    void ShowItem(const std::string& path) override { items.push_back(path); }
    void ShowItemPercent(int percent) override { itemPercent = percent; }
    void SetOverallRange(int maximum) override { overallMax = maximum; }
    void SetOverallPosition(int position) override { overall = position; }
    void StepOverall() override { ++overall; }
    void ShowPassLine(const std::string& text) override { passLines.push_back(text); }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ProcessMessages() override {
        ++processCalls;
        auto it = atProcessMessages.find(processCalls);
        if (it != atProcessMessages.end()) it->second();
    }

    std::vector<std::string> statuses;
    std::vector<std::string> items;
    std::vector<std::string> passLines;
    std::vector<std::string> messages;
    int itemPercent = 0;
    int overall = 0;
    int overallMax = 0;
    int processCalls = 0;
    std::map<int, std::function<void()>> atProcessMessages;  // by call number, from 1

private:
    void Note(const std::string& line) { statuses.push_back(line.substr(7)); }
};

}  // namespace testing_support
