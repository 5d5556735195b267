// The folder scan of the encryption and decryption tasks.
#include "zelvar/crypt/CryptScan.h"

#include "platform/text/Encoding.h"

namespace zelvar::crypt {

namespace {

bool IsRecycleBinPath(const std::string& path) {
    const std::string upper = text::UpperUtf8(path);
    // Eleven characters are a drive letter followed by the ten of ":\RECYCLED" or ":\RECYCLER";
    // comparing the upper-cased path makes the test ignore case, so "c:\recycler\x" is skipped.
    if (upper.size() < 11) return false;
    return upper.compare(1, 10, ":\\RECYCLED") == 0 || upper.compare(1, 10, ":\\RECYCLER") == 0;
}

}  // namespace

void ScanCryptFiles(os::Os& system, const std::string& folder, std::vector<std::string>& files,
                    const bool& cancelRequested) {
    if (cancelRequested) return;
    const std::string base = folder + "\\";
    std::unique_ptr<os::DirListing> listing = system.ListDirectory(base + "*.*");
    if (!listing) return;
    os::FindData entry;
    // Cancel is tested before every entry and at each recursion, and a folder that cannot be
    // listed adds nothing. Folder links are neither entered nor added, while every other entry
    // that is not a folder is collected.
    while (!cancelRequested && listing->Next(entry)) {
        if (entry.name == "." || entry.name == "..") continue;
        const std::string path = base + entry.name;
        if (IsRecycleBinPath(path)) continue;
        if (entry.attributes & os::kAttrDirectory) {
            if (!(entry.attributes & os::kAttrReparsePoint)) ScanCryptFiles(system, path, files, cancelRequested);
            continue;
        }
        files.push_back(path);
    }
}

}  // namespace zelvar::crypt
