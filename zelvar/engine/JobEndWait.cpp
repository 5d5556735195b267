// The pause of a job loop: a wait for the posted end or input, or the polling break.
#include "zelvar/engine/JobEndWait.h"

namespace zelvar {

JobEndWait::JobEndWait(os::Os& system, Engine& engine, ZvContext context, os::WindowId window)
    : system_(system), engine_(engine), context_(context) {
    posted_ = window != 0 && engine_.NotifyEnd(context_, window, kJobEndMessage) == 0;
}

JobEndWait::~JobEndWait() {
    if (posted_) (void)engine_.NotifyEnd(context_, 0, 0);
}

void JobEndWait::Pause() {
    if (posted_) {
        (void)system_.WaitForMessages(kJobRefreshMs);
    } else {
        system_.Sleep(kJobPollBreakMs);
    }
}

}  // namespace zelvar
