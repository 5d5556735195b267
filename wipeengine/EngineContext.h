// A context of the engine: its settings, its pending items, and the worker thread that runs its jobs.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "wipeengine/Progress.h"
#include "wipeengine/WipeFs.h"
#include "wipeengine/WipeJob.h"

namespace wipe {

enum class StartResult { Started, NothingToDo, Busy, NoRandomSource, NoThread };

class EngineContext {
public:
    EngineContext(WipeFs& fs, int methodCode, int passCount, uint32_t options);
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    [[nodiscard]] bool SetAction(int action);
    // Only while idle: a running job keeps the options it started with either way.
    [[nodiscard]] bool SetOptions(uint32_t options);
    [[nodiscard]] uint32_t Options() const;
    [[nodiscard]] int MethodCode() const { return methodCode_; }
    [[nodiscard]] int PassCount() const { return passCount_; }
    // The pending items; a running job works on its own copy.
    void ClearItems();
    void AddItem(std::u16string path);

    [[nodiscard]] StartResult Start();
    // Asks the job to stop and waits until it has (a stop takes effect within one buffer write),
    // but never longer than `maxWait`.
    void Stop(std::chrono::milliseconds maxWait = std::chrono::seconds(10));
    // From now on the end of every job of this context posts `message` to `window` (wParam = `tag`),
    // once per job, from the worker after it reports idle; a zero window stops that. When the last job
    // has already ended, the end is posted at once: registering never misses an end.
    void NotifyEndTo(uintptr_t window, uint32_t message, uintptr_t tag);

    [[nodiscard]] bool Active() const { return active_.load(); }
    [[nodiscard]] bool Finished() const;  // the last job ran to its end
    [[nodiscard]] bool Ended() const;     // the last job is over, finished or stopped
    [[nodiscard]] ProgressSnapshot Snapshot() const { return progress_.Snapshot(); }
    [[nodiscard]] std::vector<std::u16string> NotDestroyed() const;
    // Why each of them was not destroyed (ZV_REASON_*), by the same index.
    [[nodiscard]] std::vector<int32_t> Reasons() const;

private:
    void Work(JobOrder order, FastRandom rng);

    WipeFs& fs_;
    const int methodCode_;
    const int passCount_;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    uint32_t options_;
    int action_ = kActionFiles;
    std::vector<std::u16string> items_;
    bool finished_ = false;
    bool ended_ = false;
    uintptr_t endWindow_ = 0;  // where the end goes, with endMessage_ and endTag_; 0 = nowhere
    uint32_t endMessage_ = 0;
    uintptr_t endTag_ = 0;
    std::vector<std::u16string> notDestroyed_;
    std::vector<int32_t> reasons_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> active_{false};
    Progress progress_;
    std::thread worker_;
};

}  // namespace wipe
