// The free-space job: hands a drive to the engine, polls it until it is idle and reports how it ended.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/Os.h"
#include "zelvar/engine/EngineBinding.h"
#include "zelvar/job/JobView.h"

namespace zelvar {

// What the free-space dialog shows beyond a job's usual view.
class FreeSpaceView : public JobView {
public:
    virtual void ShowCaption(const std::string& text) = 0;  // the dialog's caption
    virtual void ShowTitle(const std::string& text) = 0;    // the task-bar button's text
    // The engine did not overwrite the free space completely: the dialog says so and the user
    // acknowledges it. A `note` (the flash-drive note, or empty) follows the text in the message.
    virtual void ShowFailure(const std::string& text, const std::string& note) = 0;
};

enum class FreeSpaceOutcome {
    Finished,    // the engine ran to its end and reports the drive done
    Cancelled,   // the cancel flag was set during the job
    NotStarted,  // beginne_ refused
    Failed,      // the engine ended but reports the drive as not done
};

class FreeSpaceJob {
public:
    // `drive` is the drive text as given ("D:\"); the engine receives it as it is. `cancelRequested`
    // is set by the dialog's cancel handler, which also stops the engine.
    FreeSpaceJob(os::Os& system, Engine& engine, ZvContext context, std::string drive, const bool& cancelRequested);

    // Hands the drive to the engine and starts it, before the dialog is made: the wipe runs while the
    // dialog is built and shown. An engine that refuses the free-space action is started by Run only,
    // after its message.
    void Start();
    // From the moment the dialog is shown to the engine's end (Start first, where it was not called).
    // A failure is shown before this returns.
    FreeSpaceOutcome Run(FreeSpaceView& view);

    const os::LocalTime& StartTime() const { return startTime_; }
    // After Run: the note on what overwriting cannot reach when the drive is flash (SSD, memory card),
    // else empty (Windows-1252). A failure's message carries it already.
    const std::string& FlashNote() const { return flashNote_; }

private:
    std::int64_t FreeBytes();
    void PollUntilIdle();
    void PollOnce();
    FreeSpaceOutcome Outcome(std::int32_t started);

    os::Os& system_;
    Engine& engine_;
    ZvContext context_;
    std::string drive_;
    const bool& cancelRequested_;
    FreeSpaceView* view_ = nullptr;
    bool prepared_ = false;
    bool actionRefused_ = false;
    std::int32_t started_ = -1;  // the engine's answer to beginne_; -1 while not asked
    os::LocalTime startTime_{};
    std::uint32_t startTicks_ = 0;
    std::int64_t initialFreeBytes_ = -1;
    std::string flashNote_;
};

}  // namespace zelvar
