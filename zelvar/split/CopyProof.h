// Proving a copy before its source is destroyed: the files written are read back and their joined
// content compared, by digest, with what was read from the source while the copy was made.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/os/Os.h"
#include "zelvar/crypto/ContentHash.h"
#include "zelvar/split/SplitView.h"

namespace zelvar::split {

// What the outcome says of a source kept because its copy did not read back as it (Windows-1252).
std::string CopyNotProvenText();

// The digest and length of the files' contents read back one after the other, as the drive gives them
// now; nullopt when one of them cannot be opened or read. `buffer` is the job's copy buffer.
struct ReadBack {
    crypto::ContentHash::Digest digest{};
    std::int64_t bytes = 0;
};
[[nodiscard]] std::optional<ReadBack> ReadBackFiles(os::Os& system, SplitView& view,
                                                    const std::vector<std::string>& paths, std::vector<char>& buffer);

// True when the files read back give exactly `expectedBytes` bytes with the digest `expected`.
[[nodiscard]] bool ProvesCopy(os::Os& system, SplitView& view, const std::vector<std::string>& paths,
                              std::vector<char>& buffer, const crypto::ContentHash::Digest& expected,
                              std::int64_t expectedBytes);

}  // namespace zelvar::split
