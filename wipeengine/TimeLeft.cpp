// The time-left estimate: the remaining bytes at the job's average rate so far.
#include "wipeengine/TimeLeft.h"

#include <cmath>

namespace wipe {

void TimeLeftEstimator::Start(double nowSeconds, uint64_t totalBytes) {
    startSeconds_ = nowSeconds;
    totalBytes_ = totalBytes;
}

uint32_t TimeLeftEstimator::SecondsLeft(double nowSeconds, uint64_t doneBytes) const {
    const double elapsed = nowSeconds - startSeconds_;
    if (doneBytes >= totalBytes_ || elapsed < kMinSeconds || doneBytes < kMinBytes) return 0;
    // The average over the whole job so far includes the flushes, which a short window would miss.
    const double rate = static_cast<double>(doneBytes) / elapsed;
    const double left = std::ceil(static_cast<double>(totalBytes_ - doneBytes) / rate);
    return left > 4e9 ? 4000000000u : static_cast<uint32_t>(left);
}

}  // namespace wipe
