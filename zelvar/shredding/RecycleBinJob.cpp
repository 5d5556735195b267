// The recycle-bin job: the bins' folders, shredding their contents and the shell's emptying.
#include "zelvar/shredding/RecycleBinJob.h"

#include "zelvar/shredding/RecycleBin.h"
#include "zelvar/shredding/ShredJob.h"

namespace zelvar {

bool RecycleBinScan = false;

namespace {

constexpr std::uint32_t kExplorerRefreshCommand = 41504;
constexpr std::uint32_t kWmCommand = 0x0111;

}  // namespace

void LocateRecycledItems(os::Os& system, const std::string& profileSid, const bool& cancelRequested,
                         StringList& files, StringList& folders) {
    StringList bins;
    GetLocalHardDrives(system, bins);
    files.clear();
    folders.clear();
    RecycleBinScan = true;
    for (std::size_t i = bins.size(); i-- > 0 && !cancelRequested;) {
        const std::optional<os::VolumeInfo> volume = system.VolumeInformation(bins[i]);
        if (!volume) {
            bins.erase(bins.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (UpperAnsi(volume->fileSystem) != "NTFS") {
            bins[i] += "RECYCLED";
        } else {
            bins[i] += profileSid.empty() ? "RECYCLER" : "RECYCLER\\" + profileSid;
        }
    }
    if (cancelRequested) return;
    const ScanSettings scanning{&cancelRequested, true};
    for (std::size_t i = bins.size(); i-- > 0 && !cancelRequested;) {
        if (TestDirectoryExists(system, bins[i])) Scan_Files(system, bins[i], files, folders, scanning);
    }
}

EmptyRecycleBinJob::EmptyRecycleBinJob(os::Os& system, Engine& engine, ZvContext context,
                                       const bool& cancelRequested, JobView& view)
    : system_(system), engine_(engine), context_(context), cancelRequested_(cancelRequested), view_(view) {}

void EmptyRecycleBinJob::Run(const std::string& profileSid, StringList& files, StringList& folders) {
    LocateRecycledItems(system_, profileSid, cancelRequested_, files, folders);
    ShredJob shredding(system_, engine_, context_, cancelRequested_, view_);
    shredding.HandOverAndPoll(files, files.size() + folders.size());
    shredding.RemoveFolders(folders, false);
    if (!cancelRequested_) {
        (void)system_.RecycleBinEmpty(0, "", os::kShErbNoConfirmation | os::kShErbNoProgressUi | os::kShErbNoSound);
    }
    if (const os::WindowId explorer = system_.FindWindow("ExploreWClass", "")) {
        (void)system_.SendMessage(explorer, kWmCommand, kExplorerRefreshCommand, 0);
    }
}

}  // namespace zelvar
