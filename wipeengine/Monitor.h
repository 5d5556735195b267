// A lock with a condition to wait on, for the engine's hand-overs between threads: on Windows the system's slim
// reader/writer lock and condition variable, which wait in the process (under Wine on futexes) instead of asking
// the system for an event per wait, as the thread library's condition variable does.
#pragma once

#include <memory>

namespace wipe {

class Monitor {
public:
    Monitor();
    ~Monitor();
    Monitor(const Monitor&) = delete;
    Monitor& operator=(const Monitor&) = delete;

    void Lock();
    void Unlock();
    // With the lock held: releases it, sleeps until a NotifyAll (or spuriously), and takes it again.
    void Wait();
    void NotifyAll();

    // With the lock held: waits until `ready()` holds.
    template <typename Ready>
    void WaitUntil(Ready ready) {
        while (!ready()) Wait();
    }

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Holds a monitor's lock for its scope.
class MonitorLock {
public:
    explicit MonitorLock(Monitor& monitor) : monitor_(monitor) { monitor_.Lock(); }
    ~MonitorLock() { monitor_.Unlock(); }
    MonitorLock(const MonitorLock&) = delete;
    MonitorLock& operator=(const MonitorLock&) = delete;

private:
    Monitor& monitor_;
};

}  // namespace wipe
