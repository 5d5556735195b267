// Overwriting names: renames to random names of the same length, and the removal of empty folders.
#pragma once

#include <cstdint>
#include <string>

#include "wipeengine/FastRandom.h"
#include "wipeengine/WipeFs.h"

namespace wipe {

// How often a name is replaced. The first rename to a random name of the same length overwrites the
// name where the file system rewrites its entry in place (the file record on NTFS). Where it writes a
// new entry and frees the old one instead (a folder index, ext2), a further rename lands wherever free
// room happens to be, no likelier over the old name than the renames of the folder's other files: it
// buys nothing certain and costs a request each. The forensic image test finds no name with one
// rename and finds the names with none.
inline constexpr int kScrubRenames = 1;

// A random name of `length` letters and digits.
[[nodiscard]] std::string RandomName(FastRandom& rng, size_t length);

// Renames `path` kScrubRenames times to random names of the same length in its folder and returns
// the path it ends under (the original one if no rename succeeded).
[[nodiscard]] std::u16string ScrubName(WipeFs& fs, FastRandom& rng, const std::u16string& path);
// The same through an entry held open for `path`.
[[nodiscard]] std::u16string ScrubName(WipeEntry& entry, FastRandom& rng, const std::u16string& path);

// Removes an empty folder, scrubbing its name first when `scrub` is set. A link is removed as a
// link; a folder that is not empty is left untouched and under its own name.
[[nodiscard]] FsStatus RemoveEmptyFolder(WipeFs& fs, FastRandom& rng, const std::u16string& path, bool scrub);

}  // namespace wipe
