// One Kestrun run: install the files, offer a restart if any had to wait, clean up, start Orvanta.
#pragma once

#include <string_view>

#include "kestrun/KestrunSystem.h"

namespace kestrun {

// The whole run for the arguments after the program name. Never throws; everything that fails is
// silent except the restart question.
void RunUpdate(KestrunSystem& system, std::string_view arguments) noexcept;

// Enables the shutdown privilege and asks for a forced restart for an operating-system upgrade.
// True when the system accepted the restart.
[[nodiscard]] bool RestartComputer(KestrunSystem& system);

}  // namespace kestrun
