// What happens after a job: end, show the report, log off, power off or restart.
#include "zelvar/shell/Unit1.h"

namespace zelvar {

void TForm1::DoExitAction() {
    switch (static_cast<AfterWorkAction>(Options.ActionAfterWork)) {
        case AfterWorkAction::End:
            if (ObjectList.empty()) {
                App().Terminate();
            } else {
                Button1Click();
            }
            break;
        case AfterWorkAction::ShowReport: Button1Click(); break;
        case AfterWorkAction::LogOff: CloseWindows(ShutdownKind::LogOff); break;
        case AfterWorkAction::PowerOff: CloseWindows(ShutdownKind::PowerOff); break;
        case AfterWorkAction::Restart: CloseWindows(ShutdownKind::Restart); break;
        default: break;
    }
}

void TForm1::DoWipeExitAction() {
    // A cancelled wipe ends without the chosen action: a forced shutdown would close other
    // programs without saving, right after the user had said stop.
    if (CancelRequested) {
        App().Terminate();
        return;
    }
    switch (static_cast<FreeSpaceAfterWork>(Options.ActionAfterWork)) {
        case FreeSpaceAfterWork::Restart: CloseWindows(ShutdownKind::Restart); break;
        case FreeSpaceAfterWork::PowerOff: CloseWindows(ShutdownKind::PowerOff); break;
        case FreeSpaceAfterWork::LogOff: CloseWindows(ShutdownKind::LogOff); break;
        default: break;
    }
    App().Terminate();
}

void TForm1::CloseWindows(ShutdownKind kind) {
    (void)System.EnableShutdownPrivilege();
    App().ProcessMessages();
    constexpr std::uint32_t kForced = os::kEwxForce | os::kEwxForceIfHung;
    std::uint32_t flags = os::kEwxLogoff | kForced;
    if (kind == ShutdownKind::Restart) {
        flags = os::kEwxReboot | kForced;
    } else if (kind == ShutdownKind::PowerOff) {
        const bool windows9x = System.Version().platformId == os::kPlatformWin32Windows;
        flags = (windows9x ? os::kEwxShutdown : os::kEwxPowerOff) | kForced;
    }
    (void)System.ExitWindows(flags, 0);
}

}  // namespace zelvar
