// The seconds a job still needs, estimated from the throughput measured in this job.
#pragma once

#include <cstdint>

namespace wipe {

class TimeLeftEstimator {
public:
    // Below these the measured rate says too little and the estimate stays unknown (0).
    static constexpr double kMinSeconds = 0.5;
    static constexpr uint64_t kMinBytes = 1u << 20;

    void Start(double nowSeconds, uint64_t totalBytes);
    void SetTotal(uint64_t totalBytes) { totalBytes_ = totalBytes; }

    // Seconds left after `doneBytes` of the job's bytes were written at `nowSeconds`, rounded up;
    // 0 when unknown or done.
    [[nodiscard]] uint32_t SecondsLeft(double nowSeconds, uint64_t doneBytes) const;

private:
    double startSeconds_ = 0;
    uint64_t totalBytes_ = 0;
};

}  // namespace wipe
