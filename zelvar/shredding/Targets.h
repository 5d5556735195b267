// Turning the named objects into files to shred and folders to remove, and the confirmation sentence.
#pragma once

#include <string>
#include <vector>

#include "platform/os/Os.h"

namespace zelvar {

using StringList = std::vector<std::string>;

// Existence tests that never show a system error box for a drive without a medium.
bool TestFileExists(os::Os& system, const std::string& path);
bool TestDirectoryExists(os::Os& system, const std::string& path);

struct ScanSettings {
    const bool* cancelRequested = nullptr;  // the scan stops as soon as this becomes true
    bool recycleBinScan = false;             // collecting the recycle bins' contents
};

// Adds everything below `folder` to `files` and `folders`, depth first, each folder before its
// contents. A folder that is a link (a reparse point) is collected itself but never entered, so a
// link can never lead the job to files outside the folder.
void Scan_Files(os::Os& system, const std::string& folder, StringList& files, StringList& folders,
                const ScanSettings& settings);

// Files and folders of the named objects: files directly, folders with their contents; a drive
// root or a recycle-bin folder is scanned but never itself put into `folders`.
void CollectTargets(os::Os& system, const StringList& objects, StringList& files, StringList& folders,
                    const ScanSettings& settings);

// The confirmation sentence for the named objects; `collectedCount` is files plus folders.
std::string ConfirmationSentence(os::Os& system, const StringList& objects, std::size_t collectedCount,
                                 const std::string& methodLabel);

// Upper-cases the ASCII and Windows-1252 letters, as the ANSI upper-case conversion does.
std::string UpperAnsi(std::string text);

}  // namespace zelvar
