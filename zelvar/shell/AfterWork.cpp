// What happens after a job: end, show the report, log off, power off or restart.
#include "zelvar/shell/AfterWork.h"

#include "zelvar/settings/ShredderOptions.h"

namespace zelvar {

// The index is cast to AfterWorkAction unchecked; a value outside 0 to 4 reaches the default and
// does nothing, so the program neither ends nor shows its report here.
void DoExitAction(os::Os& system, ui::Application& app, int action, bool anyFailure,
                  const std::function<void()>& showReport) {
    switch (static_cast<AfterWorkAction>(action)) {
        case AfterWorkAction::End:
            // With End, a failure shows the report instead of ending the program, so the user sees
            // what was not destroyed.
            if (anyFailure) {
                showReport();
            } else {
                app.Terminate();
            }
            break;
        case AfterWorkAction::ShowReport: showReport(); break;
        case AfterWorkAction::LogOff: CloseWindows(system, app, ShutdownKind::LogOff); break;
        case AfterWorkAction::PowerOff: CloseWindows(system, app, ShutdownKind::PowerOff); break;
        case AfterWorkAction::Restart: CloseWindows(system, app, ShutdownKind::Restart); break;
        default: break;
    }
}

// Every path ends in Terminate; FreeSpaceAfterWork::Nothing and any unknown index reach it without
// asking Windows to end the session.
void DoWipeExitAction(os::Os& system, ui::Application& app, int action, bool cancelled) {
    if (cancelled) {
        app.Terminate();
        return;
    }
    switch (static_cast<FreeSpaceAfterWork>(action)) {
        case FreeSpaceAfterWork::Restart: CloseWindows(system, app, ShutdownKind::Restart); break;
        case FreeSpaceAfterWork::PowerOff: CloseWindows(system, app, ShutdownKind::PowerOff); break;
        case FreeSpaceAfterWork::LogOff: CloseWindows(system, app, ShutdownKind::LogOff); break;
        default: break;
    }
    app.Terminate();
}

// The privilege result is discarded and ExitWindows is asked anyway; a refusal of either goes
// unreported.
void CloseWindows(os::Os& system, ui::Application& app, ShutdownKind kind) {
    (void)system.EnableShutdownPrivilege();
    app.ProcessMessages();
    // Force and force-if-hung are added to every kind, so other programs are closed without being
    // asked to save.
    constexpr std::uint32_t kForced = os::kEwxForce | os::kEwxForceIfHung;
    std::uint32_t flags = os::kEwxLogoff | kForced;
    if (kind == ShutdownKind::Restart) {
        flags = os::kEwxReboot | kForced;
    } else if (kind == ShutdownKind::PowerOff) {
        // On the Win32-Windows platform id the shutdown flag is sent in place of power-off; every
        // other platform id gets power-off.
        const bool windows9x = system.Version().platformId == os::kPlatformWin32Windows;
        flags = (windows9x ? os::kEwxShutdown : os::kEwxPowerOff) | kForced;
    }
    (void)system.ExitWindows(flags, 0);
}

}  // namespace zelvar
