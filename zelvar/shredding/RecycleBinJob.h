// The recycle-bin job: shred what lies in the recycle-bin folders, then have the shell empty them.
#pragma once

#include <string>

#include "platform/os/Os.h"
#include "zelvar/engine/EngineBinding.h"
#include "zelvar/job/JobView.h"
#include "zelvar/shredding/RecycleRecord.h"
#include "zelvar/shredding/Targets.h"

namespace zelvar {

// Set for the rest of the run once the recycle bins are being collected.
extern bool RecycleBinScan;

// What the search of the bins found besides the items: the bin folders it searched, and what it
// would not act on.
struct RecycledItems {
    StringList bins;  // the folders searched: everything in them is destroyed, nothing outside them
    // Links on the way to a bin or inside one (the bin folder, the user's folder, an item): never
    // followed, never handed to the engine; reported as not destroyed.
    StringList refused;
};

// The files and folders in the recycle-bin folders of the local hard drives, later drive letters
// first: on each drive the older layout (RECYCLED, RECYCLER\<sid>) and the user's
// "$Recycle.Bin\<sid>". `userSid` names whose bin is searched; sets `RecycleBinScan`. A bin reached
// through a link is not searched, one already searched under another drive letter is not searched
// again, and a drive letter that stands for a folder of another drive (SUBST) has no bins of its own.
RecycledItems LocateRecycledItems(os::Os& system, const std::string& userSid, const bool& cancelRequested,
                                  StringList& files, StringList& folders);

// What the recycle-bin job did not hand to the engine; the end of the job lists them as not destroyed.
struct RecycleBinRun {
    StringList refused;    // links, see RecycledItems
    StringList leftAlone;  // items with other names (hard links) outside the bins
};

class EmptyRecycleBinJob {
public:
    EmptyRecycleBinJob(os::Os& system, Engine& engine, ZvContext context, const bool& cancelRequested, JobView& view);

    // Collects the bins' contents into `files` and `folders`, shreds them, removes the folders and,
    // unless cancelled, lets the shell empty the bins; then asks Explorer to refresh.
    RecycleBinRun Run(const std::string& userSid, StringList& files, StringList& folders);
    // The names the report gives the bins' items, read from their records before they were shredded.
    const RecycledNames& Names() const { return names_; }

private:
    os::Os& system_;
    Engine& engine_;
    ZvContext context_;
    const bool& cancelRequested_;
    JobView& view_;
    RecycledNames names_;
};

}  // namespace zelvar
