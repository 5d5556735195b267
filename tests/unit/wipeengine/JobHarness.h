// A job on the fake file system with a fixed generator key, for the shredder and free-space tests.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "tests/unit/wipeengine/FakeWipeFs.h"
#include "wipeengine/WipeJob.h"

namespace wipe::testing {

struct JobHarness {
    FakeWipeFs fs;
    Progress progress;
    std::atomic<bool> stop{false};

    JobReport Run(int method, int passCount, uint32_t options, std::vector<std::string> items,
                  int action = kActionFiles) {
        JobOrder order{action, method, passCount, options, W(items)};
        return RunJob(fs, order, progress, stop, FastRandom(FastRandom::Key{}));
    }
};

inline bool Contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

}  // namespace wipe::testing
