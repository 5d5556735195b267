// What the tasks of one run share: the run's lists, the settings and the method, the engine and its contexts.
#pragma once

#include <string>

#include "platform/os/Os.h"
#include "zelvar/engine/EngineBinding.h"
#include "zelvar/engine/MethodTable.h"
#include "zelvar/settings/ShredderOptions.h"
#include "zelvar/shredding/Targets.h"

namespace zelvar {

// Held by the main form from its construction to the end of the run; every task gets it by reference.
struct RunState {
    explicit RunState(os::Os& system) : System(system) {}

    os::Os& System;
    // The clipboard's lines in their order; after a shredding job, what it did not destroy.
    StringList ObjectList;
    StringList FileList;           // the files to work on
    StringList FolderList;         // folders to remove after their contents, outer before inner
    std::string SwitchArgument;    // names a file that is deleted at the end of the run
    bool CancelRequested = false;  // every job and scan stops when it is set
    // Method resolution reads the free-space settings (the free-space task) instead of those for files.
    bool FreeSpaceMethod = false;
    std::string InstallLocation;  // UTF-8, without a trailing backslash
    std::string EnginePath;
    std::string ProfileSid;  // whose recycle bin the recycle-bin task shreds
    ZvContext WipeContext = 0;
    ZvContext LogShredContext = 0;
    ShredderOptions Options;
    MethodResolution Method;
    StringList ReportLines;  // the last shredding job's report
    os::LocalTime JobStartTime{};
    Engine WipeEngine;
};

// Fills ObjectList with the clipboard's lines (empty when it holds no text) and empties the clipboard.
void TakeObjectsFromClipboard(RunState& state);

// Reads the option masks and resolves the method, for files or for free space as FreeSpaceMethod says.
void ResolveRunMethod(RunState& state);

}  // namespace zelvar
