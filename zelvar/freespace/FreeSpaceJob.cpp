// The free-space job: setup of the engine, the poll cycle and the outcome.
#include "zelvar/freespace/FreeSpaceJob.h"

#include "platform/text/Encoding.h"
#include "zelvar/engine/JobEndWait.h"
#include "zelvar/freespace/FreeSpaceTexts.h"
#include "zelvar/shredding/Report.h"

namespace zelvar {

namespace {

constexpr std::int32_t kTextCapacity = 255;
constexpr std::size_t kTextBufferBytes = 260;
constexpr int kPercentMax = 100;

}  // namespace

FreeSpaceJob::FreeSpaceJob(os::Os& system, Engine& engine, ZvContext context, std::string drive,
                           const bool& cancelRequested)
    : system_(system),
      engine_(engine),
      context_(context),
      drive_(std::move(drive)),
      cancelRequested_(cancelRequested) {}

std::int64_t FreeSpaceJob::FreeBytes() {
    const std::optional<std::string> root = DriveRoot(drive_);
    if (!root) return -1;
    const std::optional<os::DiskSpace> space = system_.DiskFreeSpace(*root);
    return space ? space->freeToCaller : -1;
}

void FreeSpaceJob::Start() {
    if (prepared_) return;
    prepared_ = true;
    startTicks_ = system_.TickCount();
    initialFreeBytes_ = FreeBytes();
    actionRefused_ = engine_.SetDataAction(context_, ZV_ACTION_FREE_SPACE) != 0;
    (void)engine_.AddDelItem(context_, drive_);
    startTime_ = system_.Now();
    if (!actionRefused_) started_ = engine_.Start(context_);
}

FreeSpaceOutcome FreeSpaceJob::Run(FreeSpaceView& view) {
    view_ = &view;
    Start();
    view.SetOverallRange(kPercentMax);
    if (actionRefused_) view.ShowMessage("ZELVAR_OK");
    view.ShowCaption(FreeSpaceCaption(drive_));
    if (started_ == -1) started_ = engine_.Start(context_);
    // No pause for the engine to get going: a started context reports itself active from the start.
    if (started_ == 0) PollUntilIdle();
    return Outcome(started_);
}

void FreeSpaceJob::PollUntilIdle() {
    std::uint8_t active = 0;
    JobEndWait wait(system_, engine_, context_, view_->JobWindow());
    do {
        PollOnce();
        view_->ProcessMessages();
        if (cancelRequested_) break;
        // Until the engine posts the end, a click or the next refresh: a click is answered at once.
        wait.Pause();
        active = 0;
        (void)engine_.IsActive(context_, &active);
    } while (!cancelRequested_ && active != 0);
}

void FreeSpaceJob::PollOnce() {
    char buffer[kTextBufferBytes] = {};
    // The engine promises not to change the capacity; set again anyway, the buffer can never overflow.
    std::int32_t capacity = kTextCapacity;
    (void)engine_.StatusText(context_, buffer, &capacity);
    buffer[kTextCapacity] = 0;
    view_->ShowStatus(buffer);

    std::string item;
    (void)engine_.CurrentItemUtf8(context_, item);
    view_->ShowItem(item);

    const int percent = FreeSpacePercent(initialFreeBytes_, FreeBytes());
    view_->SetOverallPosition(percent);
    view_->ShowTitle(FreeSpaceTitle(drive_, percent));

    std::uint32_t pass = 0, passes = 0, secondsLeft = 0;
    (void)engine_.CurrentPass(context_, &pass);
    (void)engine_.Passes(context_, &passes);
    (void)engine_.SecondsLeft(context_, &secondsLeft);
    view_->ShowPassLine(FreeSpacePassLine(pass, passes, ElapsedSeconds(startTicks_, system_.TickCount()), secondsLeft));
}

FreeSpaceOutcome FreeSpaceJob::Outcome(std::int32_t started) {
    if (cancelRequested_) return FreeSpaceOutcome::Cancelled;
    if (started != 0) {
        view_->ShowFailure("Der freie Speicher auf Laufwerk " + drive_ +
                               " konnte nicht überschrieben werden: die Löschroutine ließ sich nicht starten.",
                           "");
        return FreeSpaceOutcome::NotStarted;
    }
    // Asked once the wipe is over, like every other job: the note belongs to what was overwritten.
    const std::vector<std::string> flash = FlashDrivesOf(system_, {{drive_}});
    if (!flash.empty()) flashNote_ = FlashDriveNote(flash);
    std::uint8_t failed = 0;
    if (engine_.functions.nichterfolgreich_) (void)engine_.functions.nichterfolgreich_(context_, &failed);
    if (failed == 0) return FreeSpaceOutcome::Finished;
    view_->ShowFailure("Der freie Speicher auf Laufwerk " + drive_ + " konnte nicht vollständig überschrieben werden.",
                       flashNote_);
    return FreeSpaceOutcome::Failed;
}

}  // namespace zelvar
