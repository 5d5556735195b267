// Turning the named objects into files to shred and folders to remove, and the confirmation sentence.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/os/Os.h"

namespace zelvar {

using StringList = std::vector<std::string>;

// Existence tests that never show a system error box for a drive without a medium.
bool TestFileExists(os::Os& system, const std::string& path);
bool TestDirectoryExists(os::Os& system, const std::string& path);

// The form in which a named object is worked on, or nullopt when the name is not a full path. Full
// paths are "X:\..." and "\\server\share\..." (also behind "\\?\"); drive-relative ("M:", "M:x"),
// rooted ("\x") and relative names (".", "x") are refused, since what they name depends on the
// current folder. "." components go, ".." removes the component before it (never past the root),
// "/" counts as "\", and a trailing backslash is kept except on a root ("M:\." is the root "M:\").
std::optional<std::string> WorkingPath(const std::string& path);

// True when the name itself is a link or junction, asked without following it (a trailing backslash,
// which would make the system follow it, is left off).
bool IsLink(os::Os& system, const std::string& path);

// True when `path` is a drive root ("X:\") or a share root ("\\server\share").
bool IsRootPath(const std::string& workingPath);

// True when `path`, once normalised, lies strictly inside `folder`.
bool LiesInside(const std::string& path, const std::string& folder);

// True when the path's first component after the drive is RECYCLED (or RECYCLER with `orRecycler`):
// "C:\RECYCLED" and "C:\RECYCLED\x" are, "C:\RecycledFotos" is not.
bool IsRecycleBinPath(const std::string& path, bool orRecycler);

struct ScanSettings {
    const bool* cancelRequested = nullptr;  // the scan stops as soon as this becomes true
    bool recycleBinScan = false;            // collecting the recycle bins' contents
    // Entries the scan would not act on because their names are not plain names (a separator, a
    // colon, "." or ".."); they are reported as not destroyed. May be null.
    std::vector<std::string>* refused = nullptr;
    // Links (reparse points) are not collected but go to `refused`: where everything found is destroyed
    // (a recycle bin), a link found there is listed, never removed or followed.
    bool refuseLinks = false;
};

// Adds everything below `folder` to `files` and `folders`, depth first, each folder before its
// contents. A folder that is a link (a reparse point) is collected itself but never entered, so a
// link can never lead the job to files outside the folder; and no entry is collected that does not
// lie inside `folder`.
void Scan_Files(os::Os& system, const std::string& folder, StringList& files, StringList& folders,
                const ScanSettings& settings);

// Files and folders of the named objects: files directly, folders with their contents; a drive or
// share root is scanned but never itself put into `folders`. A named link is collected under its own
// name and never entered, with or without a trailing backslash; a named RECYCLED or RECYCLER folder is
// a folder like any other. Empty names are skipped; objects that are not full paths or do not exist go
// to `missing` (when given).
void CollectTargets(os::Os& system, const StringList& objects, StringList& files, StringList& folders,
                    const ScanSettings& settings, StringList* missing = nullptr);

inline constexpr const char* kCannotDelete = "Objekte können nicht gelöscht werden";

// The confirmation sentence for the named objects, in UTF-8 (kCannotDelete when there is nothing to
// destroy); `collectedCount` is files plus folders. A name in the sentence is spelt as it is.
std::string ConfirmationSentence(os::Os& system, const StringList& objects, std::size_t collectedCount,
                                 const std::string& methodLabel);

// Upper-cases the ASCII and Windows-1252 letters, as the ANSI upper-case conversion does.
std::string UpperAnsi(std::string text);

// The upper-case form of a path for case-insensitive comparison (UTF-8; other bytes as Windows-1252).
std::string UpperName(const std::string& path);

}  // namespace zelvar
