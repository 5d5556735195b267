// Message pumping while the driver waits.
#include "tests/e2e/driver/Wait.h"

namespace e2e {

void PumpAndSleep(DWORD sleepMs) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, sleepMs, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

}  // namespace e2e
