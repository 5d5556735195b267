// What happens after a job: end, show the report, log off, power off or restart.
#include "zelvar/shell/Unit1.h"

namespace zelvar {

namespace {

constexpr int kRestart = 0;
constexpr int kPowerOff = 1;
constexpr int kLogOff = 2;

}  // namespace

void TForm1::DoExitAction() {
    switch (Options.ActionAfterWork) {
        case 0:
            if (ObjectList.empty()) {
                App().Terminate();
            } else {
                Button1Click();
            }
            break;
        case 1: Button1Click(); break;
        case 2: CloseWindows(kLogOff); break;
        case 3: CloseWindows(kPowerOff); break;
        case 4: CloseWindows(kRestart); break;
        default: break;
    }
}

void TForm1::DoWipeExitAction() {
    switch (Options.ActionAfterWork) {
        case 1: CloseWindows(kRestart); break;
        case 2: CloseWindows(kPowerOff); break;
        case 3: CloseWindows(kLogOff); break;
        default: break;
    }
    App().Terminate();
}

void TForm1::CloseWindows(int kind) {
    if (kind < kRestart || kind > kLogOff) return;
    (void)System.EnableShutdownPrivilege();
    App().ProcessMessages();
    constexpr std::uint32_t kForced = os::kEwxForce | os::kEwxForceIfHung;
    std::uint32_t flags = os::kEwxLogoff | kForced;
    if (kind == kRestart) {
        flags = os::kEwxReboot | kForced;
    } else if (kind == kPowerOff) {
        const bool windows9x = System.Version().platformId == os::kPlatformWin32Windows;
        flags = (windows9x ? os::kEwxShutdown : os::kEwxPowerOff) | kForced;
    }
    (void)System.ExitWindows(flags, 0);
}

}  // namespace zelvar
