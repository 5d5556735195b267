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

namespace {

// The folders one drive keeps deleted items in, in the order they are searched: the older layout
// ("RECYCLED" on FAT, "RECYCLER\<sid>" on NTFS) when the drive's file system can be read, then the
// user's "$Recycle.Bin\<sid>" on any file system.
struct DriveBins {
    std::string legacy;   // empty when the drive's volume information cannot be read
    std::string current;  // empty without a user identifier
};

DriveBins BinsOf(os::Os& system, const std::string& root, const std::string& userSid) {
    DriveBins bins;
    if (const std::optional<os::VolumeInfo> volume = system.VolumeInformation(root)) {
        if (UpperAnsi(volume->fileSystem) != "NTFS") {
            bins.legacy = root + "RECYCLED";
        } else {
            bins.legacy = root + (userSid.empty() ? "RECYCLER" : "RECYCLER\\" + userSid);
        }
    }
    if (!userSid.empty()) bins.current = root + "$Recycle.Bin\\" + userSid;
    return bins;
}

// Everything in a user's "$Recycle.Bin" folder: the "$R" items (files and whole folder trees) and
// the "$I" records, which name what was deleted and where it came from. Only the folder's own
// desktop.ini stays; no name filter beyond that, so a deleted "Info.txt" is shredded too.
void ScanCurrentBin(os::Os& system, const std::string& bin, const bool& cancelRequested, StringList& files,
                    StringList& folders) {
    StringList binFiles;
    const ScanSettings scanning{&cancelRequested, false};
    Scan_Files(system, bin, binFiles, folders, scanning);
    const std::string desktopIni = UpperName(bin + "\\desktop.ini");
    for (std::string& file : binFiles) {
        if (UpperName(file) != desktopIni) files.push_back(std::move(file));
    }
}

}  // namespace

void LocateRecycledItems(os::Os& system, const std::string& userSid, const bool& cancelRequested, StringList& files,
                         StringList& folders) {
    StringList roots;
    GetLocalHardDrives(system, roots);
    files.clear();
    folders.clear();
    RecycleBinScan = true;
    std::vector<DriveBins> bins(roots.size());
    for (std::size_t i = roots.size(); i-- > 0 && !cancelRequested;) bins[i] = BinsOf(system, roots[i], userSid);
    if (cancelRequested) return;
    const ScanSettings legacyScanning{&cancelRequested, true};
    for (std::size_t i = bins.size(); i-- > 0 && !cancelRequested;) {
        if (!bins[i].legacy.empty() && TestDirectoryExists(system, bins[i].legacy)) {
            Scan_Files(system, bins[i].legacy, files, folders, legacyScanning);
        }
        if (!bins[i].current.empty() && TestDirectoryExists(system, bins[i].current)) {
            ScanCurrentBin(system, bins[i].current, cancelRequested, files, folders);
        }
    }
}

EmptyRecycleBinJob::EmptyRecycleBinJob(os::Os& system, Engine& engine, ZvContext context, const bool& cancelRequested,
                                       JobView& view)
    : system_(system), engine_(engine), context_(context), cancelRequested_(cancelRequested), view_(view) {}

void EmptyRecycleBinJob::Run(const std::string& userSid, StringList& files, StringList& folders) {
    LocateRecycledItems(system_, userSid, cancelRequested_, files, folders);
    names_.ReadRecords(system_, files);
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
