// Progress: every setter takes the lock briefly; the worker calls them once per buffer at most.
#include "wipeengine/Progress.h"

#include <algorithm>

namespace wipe {

namespace {

uint8_t Percent(uint64_t done, uint64_t total) {
    // A total of zero gives 0 instead of dividing by zero.
    if (total == 0) return 0;
    // Clamped at 100 when the job shrank below what was already written.
    if (done >= total) return 100;
    // Truncates: 999 of 1000 gives 99, so 100 shows only when done reaches total.
    return static_cast<uint8_t>(done * 100 / total);
}

// All passes together: 3 passes over 1 GB make 3 GB.
uint64_t JobBytes(const ProgressSnapshot& s) { return s.onePassBytes * s.passes; }

}  // namespace

Progress::Progress() : epoch_(std::chrono::steady_clock::now()) {}

double Progress::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

// The default id means no owner, and then every thread's steps show.
bool Progress::ShownHere() const { return owner_ == std::thread::id() || owner_ == std::this_thread::get_id(); }

void Progress::BeginJob(uint32_t passes, uint64_t onePassBytes) {
    std::lock_guard lock(mutex_);
    state_ = ProgressSnapshot{};
    owner_ = std::thread::id();
    state_.passes = passes;
    state_.onePassBytes = onePassBytes;
    state_.status = std::string(status::kReady);
    estimate_.Start(Now(), JobBytes(state_));
}

void Progress::AdjustJobBytes(int64_t onePassDelta) {
    std::lock_guard lock(mutex_);
    if (onePassDelta < 0) {
        // Shrinking clamps at zero instead of wrapping: 100 bytes with a delta of -150 give 0.
        state_.onePassBytes -= std::min<uint64_t>(state_.onePassBytes, static_cast<uint64_t>(-onePassDelta));
    } else {
        state_.onePassBytes += static_cast<uint64_t>(onePassDelta);
    }
    // The estimator gets the new total before percent and time left are worked out again from it.
    estimate_.SetTotal(JobBytes(state_));
    UpdateDerivedLocked();
}

void Progress::SetStatus(std::string_view text) {
    std::lock_guard lock(mutex_);
    // Only the owning thread changes the status; the same text leaves the string untouched.
    if (ShownHere() && state_.status != text) state_.status.assign(text);
}

void Progress::SetItem(std::u16string_view item) { SetItem(item, std::this_thread::get_id()); }

void Progress::SetOwner(std::thread::id owner) {
    std::lock_guard lock(mutex_);
    owner_ = owner;
}

void Progress::SetItem(std::u16string_view item, std::thread::id owner) {
    std::lock_guard lock(mutex_);
    owner_ = owner;
    // The item, its percent and its pass change together, so no reader sees the new item with the
    // last item's pass.
    state_.item.assign(item);
    state_.itemPercent = 0;
    state_.pass = state_.passes > 0 ? 1 : 0;
}

void Progress::SetPass(uint32_t pass) {
    std::lock_guard lock(mutex_);
    if (ShownHere()) state_.pass = pass;
}

void Progress::SetItemPercent(uint64_t done, uint64_t total) {
    std::lock_guard lock(mutex_);
    if (ShownHere()) state_.itemPercent = Percent(done, total);
}

void Progress::AddWritten(uint64_t bytes) {
    std::lock_guard lock(mutex_);
    // Written bytes count from every thread, whoever owns the item shown.
    state_.writtenBytes += bytes;
    UpdateDerivedLocked();
}

void Progress::AddTipBytes(uint64_t bytes) {
    std::lock_guard lock(mutex_);
    state_.tipBytes += bytes;
}

void Progress::EndJob(bool stopped) {
    std::lock_guard lock(mutex_);
    state_.status = std::string(stopped ? status::kStopped : status::kDone);
    // A stopped job keeps the percentages it reached; only a finished one jumps to 100.
    state_.secondsLeft = 0;
    if (!stopped) {
        state_.totalPercent = 100;
        state_.itemPercent = 100;
    }
}

void Progress::UpdateDerivedLocked() {
    const uint64_t total = JobBytes(state_);
    state_.totalPercent = Percent(state_.writtenBytes, total);
    // Written bytes are capped at the total, so the estimate never runs past the end of the job.
    state_.secondsLeft = estimate_.SecondsLeft(Now(), std::min(state_.writtenBytes, total));
}

ProgressSnapshot Progress::Snapshot() const {
    std::lock_guard lock(mutex_);
    // Copied under the lock, so a reader never sees half of an update.
    return state_;
}

}  // namespace wipe
