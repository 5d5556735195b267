// What follows a job: the program ends, shows its report, or Windows logs off, powers off or restarts.
#pragma once

#include <functional>

#include "platform/os/Os.h"
#include "platform/ui/Application.h"

namespace zelvar {

enum class ShutdownKind { Restart, PowerOff, LogOff };

// Enables the shutdown privilege and asks Windows to end the session the forced way; nothing is
// shown when Windows refuses.
void CloseWindows(os::Os& system, ui::Application& app, ShutdownKind kind);

// The stored action after a shredding job (the settings' numbering, `ShredderOptions::ActionAfterWork`):
// end the program unless something was not destroyed, show the report, or end the session.
// `showReport` shows the task's summary; a task without one passes a function that does nothing.
void DoExitAction(os::Os& system, ui::Application& app, int action, bool anyFailure,
                  const std::function<void()>& showReport);

// The free-space dialog's action (its own numbering), then the end of the program. A cancelled job
// ends without it: a forced shutdown would close other programs without saving, right after the
// user had said stop.
void DoWipeExitAction(os::Os& system, ui::Application& app, int action, bool cancelled);

}  // namespace zelvar
