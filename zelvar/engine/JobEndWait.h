// The pause between two looks at a running engine job: until the engine posts the job's end, the user
// clicks or the display is due again; with an engine that cannot post the end, a short sleep.
#pragma once

#include <cstdint>

#include "platform/os/Os.h"
#include "zelvar/engine/EngineBinding.h"

namespace zelvar {

// The message the engine posts to the job's window when the job ends (WM_APP + 0x20); the window's own
// procedure passes it by, the wait is what it wakes.
inline constexpr std::uint32_t kJobEndMessage = 0x8020;
// How often the progress display is refreshed while nothing else happens: lively enough for the eye.
inline constexpr std::uint32_t kJobRefreshMs = 50;
// Between two polls where the engine cannot post the end: short enough that the end is seen at once.
inline constexpr std::uint32_t kJobPollBreakMs = 1;

// Registered for the life of the object: constructed after beginne_, it asks the engine to post the end
// to `window` (the one whose messages the job's view processes) and withdraws that when it goes.
class JobEndWait {
public:
    JobEndWait(os::Os& system, Engine& engine, ZvContext context, os::WindowId window);
    ~JobEndWait();
    JobEndWait(const JobEndWait&) = delete;
    JobEndWait& operator=(const JobEndWait&) = delete;

    // One pause; the caller then processes the window's messages and asks the engine whether it is idle.
    void Pause();

    // True when the engine posts the end (else the pauses are the polling breaks).
    bool Posted() const { return posted_; }

private:
    os::Os& system_;
    Engine& engine_;
    ZvContext context_;
    bool posted_ = false;
};

}  // namespace zelvar
