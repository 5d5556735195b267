// Polling with a deadline, the one way the driver waits for another process to reach a state.
#pragma once

#include <windows.h>

namespace e2e {

// Generous: a cold Wine start of a GUI program takes about a second, a loaded CI machine several.
inline constexpr DWORD kDefaultTimeoutMs = 15000;
inline constexpr DWORD kPollIntervalMs = 20;

// Sleeps up to sleepMs while dispatching messages of windows this thread owns, so that another process that
// sends to them (a clipboard owner notification, say) is never left waiting on us.
void PumpAndSleep(DWORD sleepMs);

// Asks done() until it says true or timeoutMs have passed; the last answer counts.
template <class Predicate>
bool WaitUntil(Predicate&& done, DWORD timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (done()) return true;
        if (GetTickCount64() >= deadline) return done();
        PumpAndSleep(kPollIntervalMs);
    }
}

}  // namespace e2e
