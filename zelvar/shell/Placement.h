// Where the main window opens: at the mouse pointer, kept on the screen.
#pragma once

#include "platform/os/OsTypes.h"

namespace zelvar {

os::Point PlaceAtPointer(os::Point pointer, os::Size window, os::Size screen);

}  // namespace zelvar
