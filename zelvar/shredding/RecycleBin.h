// The recycle bins of the local hard drives: counting their items and finding their folders.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/Os.h"
#include "zelvar/shredding/Targets.h"

namespace zelvar {

// Items in the recycle bins of the fixed drives, summed over the drives the system reports.
std::int64_t AnzahlElementePapierkorb(os::Os& system);

// The question of the recycle-bin task, naming the items in the bins and the method.
std::string RecycleBinQuestion(std::int64_t items, const std::string& methodLabel);

// Roots ("C:\") of the present fixed and RAM drives, A to Z.
void GetLocalHardDrives(os::Os& system, StringList& roots);

}  // namespace zelvar
