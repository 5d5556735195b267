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
// user's "$Recycle.Bin\<sid>" on any file system. Each is the list of folders from the drive's root
// down to the bin, every one of which must be no link.
struct DriveBins {
    StringList legacy;   // empty when the drive's volume information cannot be read
    StringList current;  // empty without a user identifier
};

DriveBins BinsOf(os::Os& system, const std::string& root, const std::string& userSid) {
    DriveBins bins;
    if (const std::optional<os::VolumeInfo> volume = system.VolumeInformation(root)) {
        if (UpperAnsi(volume->fileSystem) != "NTFS") {
            bins.legacy = {root + "RECYCLED"};
        } else {
            bins.legacy = {root + "RECYCLER"};
            if (!userSid.empty()) bins.legacy.push_back(root + "RECYCLER\\" + userSid);
        }
    }
    if (!userSid.empty()) bins.current = {root + "$Recycle.Bin", root + "$Recycle.Bin\\" + userSid};
    return bins;
}

// A letter that stands for a folder of another drive (SUBST, a share mapped twice) keeps no bins: a
// "$Recycle.Bin" there is a folder of that drive's user, not a bin.
bool StandsForAFolder(os::Os& system, const std::string& root) {
    const std::optional<std::string> reached = system.FinalPath(root);
    return reached && !IsRootPath(*reached);
}

// The bin at the end of `chain` when it is there and can be searched: none of its folders is a link
// (one that is goes to `refused`), and it is not a folder already searched under another name.
std::optional<std::string> Searchable(os::Os& system, const StringList& chain, std::vector<os::ObjectIdentity>& seen,
                                      StringList& refused) {
    if (chain.empty() || !TestDirectoryExists(system, chain.back())) return std::nullopt;
    for (const std::string& folder : chain) {
        if (IsLink(system, folder)) {
            refused.push_back(folder);
            return std::nullopt;
        }
    }
    const std::optional<os::ObjectIdentity> identity = system.Identify(chain.back());
    if (!identity) {
        refused.push_back(chain.back());
        return std::nullopt;
    }
    for (const os::ObjectIdentity& searched : seen) {
        if (searched.SameObjectAs(*identity)) return std::nullopt;
    }
    seen.push_back(*identity);
    return chain.back();
}

// Everything in a user's "$Recycle.Bin" folder: the "$R" items (files and whole folder trees) and
// the "$I" records, which name what was deleted and where it came from. Only the folder's own
// desktop.ini stays; no name filter beyond that, so a deleted "Info.txt" is shredded too.
void ScanCurrentBin(os::Os& system, const std::string& bin, const bool& cancelRequested, StringList& files,
                    StringList& folders, StringList& refused) {
    StringList binFiles;
    const ScanSettings scanning{&cancelRequested, false, &refused, true};
    Scan_Files(system, bin, binFiles, folders, scanning);
    const std::string desktopIni = UpperName(bin + "\\desktop.ini");
    for (std::string& file : binFiles) {
        if (UpperName(file) != desktopIni) files.push_back(std::move(file));
    }
}

}  // namespace

RecycledItems LocateRecycledItems(os::Os& system, const std::string& userSid, const bool& cancelRequested,
                                  StringList& files, StringList& folders) {
    StringList roots;
    GetLocalHardDrives(system, roots);
    files.clear();
    folders.clear();
    RecycleBinScan = true;
    RecycledItems found;
    std::vector<DriveBins> bins(roots.size());
    for (std::size_t i = roots.size(); i-- > 0 && !cancelRequested;) {
        if (!StandsForAFolder(system, roots[i])) bins[i] = BinsOf(system, roots[i], userSid);
    }
    if (cancelRequested) return found;
    const ScanSettings legacyScanning{&cancelRequested, true, &found.refused, true};
    std::vector<os::ObjectIdentity> seen;
    for (std::size_t i = bins.size(); i-- > 0 && !cancelRequested;) {
        if (const auto legacy = Searchable(system, bins[i].legacy, seen, found.refused)) {
            found.bins.push_back(*legacy);
            Scan_Files(system, *legacy, files, folders, legacyScanning);
        }
        if (const auto current = Searchable(system, bins[i].current, seen, found.refused)) {
            found.bins.push_back(*current);
            ScanCurrentBin(system, *current, cancelRequested, files, folders, found.refused);
        }
    }
    return found;
}

EmptyRecycleBinJob::EmptyRecycleBinJob(os::Os& system, Engine& engine, ZvContext context, const bool& cancelRequested,
                                       JobView& view)
    : system_(system), engine_(engine), context_(context), cancelRequested_(cancelRequested), view_(view) {}

RecycleBinRun EmptyRecycleBinJob::Run(const std::string& userSid, StringList& files, StringList& folders) {
    const RecycledItems found = LocateRecycledItems(system_, userSid, cancelRequested_, files, folders);
    names_.ReadRecords(system_, files);
    ShredJob shredding(system_, engine_, context_, cancelRequested_, view_);
    // An item still hard-linked to a name outside the bins (its original, say) keeps its content.
    shredding.HandOverAndPoll(files, files.size() + folders.size(), found.bins);
    shredding.RemoveFolders(folders, false);
    if (!cancelRequested_) {
        (void)system_.RecycleBinEmpty(0, "", os::kShErbNoConfirmation | os::kShErbNoProgressUi | os::kShErbNoSound);
    }
    if (const os::WindowId explorer = system_.FindWindow("ExploreWClass", "")) {
        (void)system_.SendMessage(explorer, kWmCommand, kExplorerRefreshCommand, 0);
    }
    return RecycleBinRun{found.refused, shredding.LeftAlone()};
}

}  // namespace zelvar
