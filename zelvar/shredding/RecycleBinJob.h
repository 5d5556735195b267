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

// The files and folders in the recycle-bin folders of the local hard drives, later drive letters
// first: on each drive the older layout (RECYCLED, RECYCLER\<sid>) and the user's
// "$Recycle.Bin\<sid>". `userSid` names whose bin is searched; sets `RecycleBinScan`.
void LocateRecycledItems(os::Os& system, const std::string& userSid, const bool& cancelRequested, StringList& files,
                         StringList& folders);

class EmptyRecycleBinJob {
public:
    EmptyRecycleBinJob(os::Os& system, Engine& engine, ZvContext context, const bool& cancelRequested, JobView& view);

    // Collects the bins' contents into `files` and `folders`, shreds them, removes the folders and,
    // unless cancelled, lets the shell empty the bins; then asks Explorer to refresh.
    void Run(const std::string& userSid, StringList& files, StringList& folders);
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
