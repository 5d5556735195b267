// The file bar's scale and the pacing of progress updates.
#include "zelvar/split/SplitView.h"

#include <algorithm>

namespace zelvar::split {

ProgressScale ScaleFor(std::int64_t sizeBytes) {
    const double size = static_cast<double>(sizeBytes);
    ProgressScale scale;
    if (size >= 1048576.0) {
        scale.divisor = 1048576.0;
    } else if (size >= 1024.0) {
        scale.divisor = 1024.0;
    }
    // For example, 5000000 bytes gives divisor 1048576 and maximum 4, and 500 bytes gives divisor
    // 1 and maximum 500. The cap keeps the range within an int.
    scale.maximum = static_cast<int>(std::min(size / scale.divisor, 2147483647.0));
    return scale;
}

ProgressPacer::ProgressPacer(os::Os& system, SplitView& view, std::int64_t sizeBytes)
    : system_(system), view_(view), scale_(ScaleFor(sizeBytes)), lastTick_(system.TickCount()) {
    view_.SetItemRange(scale_.maximum);
    view_.SetItemPosition(0);
}

void ProgressPacer::Advance(std::int64_t bytesDone) {
    if (system_.TickCount() - lastTick_ < kIntervalMs) return;
    Show(bytesDone);
}

void ProgressPacer::Show(std::int64_t bytesDone) {
    const double position = std::min(static_cast<double>(bytesDone) / scale_.divisor, 2147483647.0);
    view_.SetItemPosition(static_cast<int>(position));
    view_.ProcessMessages();
    // The clock restarts after the window's messages are processed, so the interval counts from
    // the end of this update.
    lastTick_ = system_.TickCount();
}

void ProgressPacer::Finish() { view_.SetItemPosition(scale_.maximum); }

}  // namespace zelvar::split
