// Monitor on the standard library's mutex and condition variable.
#include <condition_variable>
#include <mutex>

#include "wipeengine/Monitor.h"

namespace wipe {

struct Monitor::State {
    std::mutex mutex;
    std::condition_variable condition;
};

Monitor::Monitor() : state_(std::make_unique<State>()) {}
Monitor::~Monitor() = default;

void Monitor::Lock() { state_->mutex.lock(); }
void Monitor::Unlock() { state_->mutex.unlock(); }

void Monitor::Wait() {
    // The caller holds the mutex; the lock object only lends it to the wait.
    std::unique_lock lock(state_->mutex, std::adopt_lock);
    state_->condition.wait(lock);
    lock.release();
}

void Monitor::NotifyAll() { state_->condition.notify_all(); }

}  // namespace wipe
