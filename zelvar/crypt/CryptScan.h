// Collecting the files below a folder named for encryption or decryption.
#pragma once

#include <string>
#include <vector>

#include "platform/os/Os.h"

namespace zelvar::crypt {

// Appends the files below `folder` (no trailing backslash) to `files`, depth first, each sub-folder
// scanned as soon as it is listed; folders themselves are never added. Skips ":\RECYCLED" and
// ":\RECYCLER" right after a drive letter (a drive's recycle bin and everything in it) and never
// enters a folder link, so every collected path lies inside `folder`. Stops as soon as
// `cancelRequested` is set.
void ScanCryptFiles(os::Os& system, const std::string& folder, std::vector<std::string>& files,
                    const bool& cancelRequested);

}  // namespace zelvar::crypt
