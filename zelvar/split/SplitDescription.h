// The split description file (".split"): written beside the pieces, read back by the join.
#pragma once

#include <cstdint>
#include <string>

namespace zelvar::split {

// The file's bytes: seven CR LF separated Windows-1252 lines, no line break after the last one.
// `fileNameAnsi` is the source file's name (without folder) in Windows-1252.
std::string FormatDescription(const std::string& fileNameAnsi, std::int64_t fileSize, std::int64_t pieceCount);

// What the join takes from a description file.
struct Description {
    std::string fileName;  // line 3 from character 12, Windows-1252 as stored
    std::int64_t fileSize = 0;
    std::int64_t pieceCount = 0;
};

// Reads the three values by line and character position (labels are not compared). A damaged file
// (a field longer than 259 characters, a size that is not a decimal number, a count without digits or
// of 0, a missing line) gives false and a German text saying what is wrong.
[[nodiscard]] bool ParseDescription(const std::string& bytes, Description& descriptionOut, std::string& problemOut);

// The longest description file worth reading: the three values sit in the first lines.
inline constexpr std::size_t kDescriptionReadLimit = 64 * 1024;

}  // namespace zelvar::split
