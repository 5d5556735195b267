// EngineContext: the worker stores its report before it reports idle, so a caller that sees idle reads the final state.
#include "wipeengine/EngineContext.h"

#include <optional>

#include "wipeengine/EndNotice.h"

namespace wipe {

EngineContext::EngineContext(WipeFs& fs, int methodCode, int passCount, uint32_t options)
    : fs_(fs), methodCode_(methodCode), passCount_(passCount), options_(options) {}

EngineContext::~EngineContext() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
}

bool EngineContext::SetAction(int action) {
    if (action != kActionFiles && action != kActionFreeSpace) return false;
    std::lock_guard lock(mutex_);
    action_ = action;
    return true;
}

bool EngineContext::SetOptions(uint32_t options) {
    std::lock_guard lock(mutex_);
    if (active_) return false;
    options_ = options;
    return true;
}

uint32_t EngineContext::Options() const {
    std::lock_guard lock(mutex_);
    return options_;
}

void EngineContext::ClearItems() {
    std::lock_guard lock(mutex_);
    items_.clear();
}

void EngineContext::AddItem(std::u16string path) {
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(path));
}

StartResult EngineContext::Start() {
    std::unique_lock lock(mutex_);
    if (active_) return StartResult::Busy;
    if (items_.empty()) return StartResult::NothingToDo;
    std::optional<FastRandom> rng = FastRandom::FromSystem();
    if (!rng) return StartResult::NoRandomSource;
    if (worker_.joinable()) worker_.join();  // the last job is over; its thread only returns
    JobOrder order{action_, methodCode_, passCount_, options_, items_};
    stop_ = false;
    finished_ = false;
    ended_ = false;
    notDestroyed_.clear();
    reasons_.clear();
    progress_.BeginJob(0, 0);
    active_ = true;
    try {
        worker_ =
            std::thread([this, order = std::move(order), seed = *rng]() mutable { Work(std::move(order), seed); });
    } catch (...) {
        active_ = false;
        return StartResult::NoThread;
    }
    return StartResult::Started;
}

void EngineContext::Work(JobOrder order, FastRandom rng) {
    JobReport report = RunJob(fs_, order, progress_, stop_, rng);
    uintptr_t window = 0;
    uint32_t message = 0;
    uintptr_t tag = 0;
    {
        std::lock_guard lock(mutex_);
        notDestroyed_ = std::move(report.notDestroyed);
        reasons_.clear();
        for (const ItemOutcome why : report.why) reasons_.push_back(ReasonCode(why));
        finished_ = !report.stopped;
        ended_ = true;
        active_ = false;
        // Taken under the lock that NotifyEndTo takes: a registration either comes before this (and
        // is posted here) or sees ended_ (and posts itself), never neither or both.
        window = endWindow_;
        message = endMessage_;
        tag = endTag_;
    }
    idle_.notify_all();
    // After idle: whoever wakes on the post finds the job over and its report stored.
    if (window != 0) PostJobEnd(window, message, tag);
}

void EngineContext::NotifyEndTo(uintptr_t window, uint32_t message, uintptr_t tag) {
    {
        std::lock_guard lock(mutex_);
        endWindow_ = window;
        endMessage_ = message;
        endTag_ = tag;
        if (window == 0 || !ended_) return;
    }
    PostJobEnd(window, message, tag);
}

void EngineContext::Stop(std::chrono::milliseconds maxWait) {
    stop_ = true;
    std::unique_lock lock(mutex_);
    idle_.wait_for(lock, maxWait, [&] { return !active_.load(); });
}

bool EngineContext::Finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

bool EngineContext::Ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
}

std::vector<std::u16string> EngineContext::NotDestroyed() const {
    std::lock_guard lock(mutex_);
    return notDestroyed_;
}

std::vector<int32_t> EngineContext::Reasons() const {
    std::lock_guard lock(mutex_);
    return reasons_;
}

}  // namespace wipe
