// The recycle-bin job: shred what lies in the recycle-bin folders, then have the shell empty them.
#include "zelvar/shell/Unit1.h"
#include "zelvar/shredding/RecycleBin.h"

namespace zelvar {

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

void TForm1::PapierkorbLeeren() {
    FileList.clear();
    FolderList.clear();
    LocateRecycledItems(System, ProfileSid, CancelRequested, FileList, FolderList);
    HandOverAndPoll();
    RemoveFolders(false);
    if (!CancelRequested) {
        (void)System.RecycleBinEmpty(0, "", os::kShErbNoConfirmation | os::kShErbNoProgressUi | os::kShErbNoSound);
    }
    if (const os::WindowId explorer = System.FindWindow("ExploreWClass", "")) {
        (void)System.SendMessage(explorer, kWmCommand, kExplorerRefreshCommand, 0);
    }
    WipeEnde();
}

}  // namespace zelvar
