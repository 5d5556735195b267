// Counting the recycle bins' items and listing the local hard drives.
#include "zelvar/shredding/RecycleBin.h"

namespace zelvar {

namespace {

// Maps a drive index to its root, e.g. 0 gives "A:\" and 2 gives "C:\".
std::string DriveRoot(int index) { return std::string(1, static_cast<char>('A' + index)) + ":\\"; }

}  // namespace

// Bit i of the logical-drive mask stands for the letter 'A'+i; a letter whose bit is clear is
// skipped.
std::int64_t AnzahlElementePapierkorb(os::Os& system) {
    const std::uint32_t drives = system.LogicalDrives();
    std::int64_t items = 0;
    for (int i = 0; i < 26; ++i) {
        if (!(drives & (1u << i))) continue;
        const std::string root = DriveRoot(i);
        const std::optional<os::RecycleBinInfo> info = system.RecycleBinQuery(root);
        // A drive adds its items only when the bin query succeeded and the drive is fixed, so RAM
        // drives count nothing here.
        if (info && system.GetDriveType(root) == os::DriveType::Fixed && info->items != 0) items += info->items;
    }
    return items;
}

std::string RecycleBinQuestion(std::int64_t items, const std::string& methodLabel) {
    return "Sind Sie sicher, dass Sie den Papierkorb (Inhalt " + std::to_string(items) +
           " Elemente) mit der Methode \"" + methodLabel + "\" leeren wollen?";
}

void GetLocalHardDrives(os::Os& system, StringList& roots) {
    // `roots` is cleared first, so it ends empty when no fixed or RAM drive is present.
    roots.clear();
    const std::uint32_t drives = system.LogicalDrives();
    for (int i = 0; i < 26; ++i) {
        if (!(drives & (1u << i))) continue;
        const std::string root = DriveRoot(i);
        const os::DriveType type = system.GetDriveType(root);
        if (type == os::DriveType::Fixed || type == os::DriveType::RamDisk) roots.push_back(root);
    }
}

}  // namespace zelvar
