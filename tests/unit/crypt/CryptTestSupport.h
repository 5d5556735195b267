// A view that records what the job shows, and helpers to put bytes into the fake file system.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/os/fake/FakeOs.h"
#include "zelvar/job/JobView.h"

namespace crypt_test {

class RecordingView final : public zelvar::JobView {
public:
    void ShowStatus(const std::string&) override {}
    void ShowItem(const std::string& path) override { items.push_back(path); }
    void ShowItemPercent(int percent) override { lastPercent = percent; }
    void SetOverallRange(int maximum) override { overallMax = maximum; }
    void SetOverallPosition(int position) override { overall = position; }
    void StepOverall() override { ++overall; }
    void ShowPassLine(const std::string&) override {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ProcessMessages() override {
        ++pumps;
        if (onPump) onPump(*this);
    }

    std::vector<std::string> items;
    std::vector<std::string> messages;
    int lastPercent = -1;
    int overallMax = -1;
    int overall = -1;
    int pumps = 0;
    std::function<void(RecordingView&)> onPump;
};

// Deterministic bytes of any length; `seed` makes different contents.
inline std::string Pattern(std::size_t size, unsigned seed = 1) {
    std::string bytes(size, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

}  // namespace crypt_test
