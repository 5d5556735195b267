// Native tests of the time-left estimate.
#include "wipeengine/TimeLeft.h"

#include <gtest/gtest.h>

namespace wipe {
namespace {

TEST(TimeLeft, EstimatesFromTheJobsAverageRateAndIsZeroWhenUnknown) {
    struct Case {
        double now;
        uint64_t done;
        uint32_t expected;
    };
    constexpr uint64_t kMiB = 1 << 20;
    TimeLeftEstimator estimate;
    estimate.Start(100.0, 100 * kMiB);
    const Case cases[] = {
        {100.2, 10 * kMiB, 0},   // too early to say
        {101.0, kMiB / 2, 0},    // too little written to say
        {102.0, 10 * kMiB, 18},  // 5 MiB/s, 90 MiB left
        {102.0, 11 * kMiB, 17},  // 16.18 s rounds up
        {110.0, 100 * kMiB, 0},  // done
        {110.0, 120 * kMiB, 0},  // more than counted
    };
    for (const Case& c : cases) EXPECT_EQ(estimate.SecondsLeft(c.now, c.done), c.expected) << c.now << " " << c.done;
    estimate.SetTotal(200 * kMiB);
    EXPECT_EQ(estimate.SecondsLeft(110.0, 100 * kMiB), 10u);
}

}  // namespace
}  // namespace wipe
