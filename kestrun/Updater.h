// One Kestrun run: install the files, offer a restart if any had to wait, clean up, start Orvanta.
#pragma once

#include <string_view>

#include "kestrun/KestrunSystem.h"

namespace kestrun {

// How a run ended; the value is Kestrun's exit code.
enum class UpdateOutcome : int {
    Done = 0,                       // also a command line with too few fields: nothing to do
    RemovalRefused = 2,             // installed and started, but the removal target was not safe
    InstallationFolderRefused = 3,  // nothing done: there was no installation folder to write into
    SourceFolderRefused = 4,        // nothing done: the new files' folder is empty, a root, a bare drive or a device
};

// The whole run for the arguments after the program name. Never throws; everything that fails is
// silent except the restart question, and a refused removal or installation folder shows only in
// the outcome.
[[nodiscard]] UpdateOutcome RunUpdate(KestrunSystem& system, std::string_view arguments) noexcept;

// Enables the shutdown privilege and asks for a forced restart for an operating-system upgrade.
// True when the system accepted the restart.
[[nodiscard]] bool RestartComputer(KestrunSystem& system);

}  // namespace kestrun
