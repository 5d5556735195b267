// Hands out the real system services of the platform the program runs on.
#pragma once

#include <memory>

#include "platform/os/Os.h"

namespace os {

// The Win32 implementation; defined only in Windows builds (platform/os/win32).
std::unique_ptr<Os> CreateSystemOs();

}  // namespace os
