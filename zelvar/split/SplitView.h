// What the split and join jobs show while they work, beyond what every job shows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/Os.h"
#include "zelvar/job/JobView.h"

namespace zelvar::split {

// The split progress page: the file in work (ShowItem), its own bar with a range that follows the
// file's size, the bar of the whole run (SetOverallRange, StepOverall), the English trace that
// goes to standard output, and the notices the user acknowledges.
class SplitView : public JobView {
public:
    virtual void SetItemRange(int maximum) = 0;
    virtual void SetItemPosition(int position) = 0;
    virtual void Trace(const std::string& text) = 0;
    // A message of the run, captioned "Orvanta", with the message-box style given (icon and modality). The
    // text is UTF-8: it may name files, and every name is shown as it is.
    virtual void ShowNotice(const std::string& text, std::uint32_t style) = 0;
};

// The file bar's scale: sizes below 1 KiB count bytes, below 1 MiB kibibytes, above that mebibytes.
struct ProgressScale {
    double divisor = 1;
    int maximum = 0;
};
ProgressScale ScaleFor(std::int64_t sizeBytes);

// Moves the file bar and lets the window process its messages, at most every kIntervalMs: a large
// buffer per step keeps the copying fast, and the time rule keeps the window as lively as ever.
class ProgressPacer {
public:
    static constexpr std::uint32_t kIntervalMs = 50;

    ProgressPacer(os::Os& system, SplitView& view, std::int64_t sizeBytes);
    void Advance(std::int64_t bytesDone);  // when the interval has passed
    void Show(std::int64_t bytesDone);     // now
    void Finish();                         // the bar full

private:
    os::Os& system_;
    SplitView& view_;
    ProgressScale scale_;
    std::uint32_t lastTick_;
};

}  // namespace zelvar::split
