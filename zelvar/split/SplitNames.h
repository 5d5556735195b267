// Names, folders and sizes of the split task: piece names, base names, the piece size of the wizard's choice.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/os/Os.h"

namespace zelvar::split {

// The size presets of the split options page, by item index; the last three read the custom field.
inline constexpr std::int64_t kPresetPieceSizes[] = {1457644, 1237319, 100431872, 257425408, 681984000, 737280000};
inline constexpr int kFirstCustomEntry = 6;
inline constexpr int kLastCustomEntry = 8;

// The name after the last backslash or slash of a path.
std::string FileNamePart(const std::string& path);
// The folder of a path, ending with a backslash (empty when the path names no folder).
std::string FolderPart(const std::string& path);
std::string WithTrailingBackslash(const std::string& folder);
// The name without its last extension; a name without a point is taken whole.
std::string BaseName(const std::string& fileName);
// The base name, a point and the number with at least three digits: "video.001", "video.1000".
std::string PieceName(const std::string& baseName, std::int64_t number);
// True when the name ends with ".split" in any case.
bool HasSplitExtension(const std::string& path);
// True when both paths name the same file (Windows compares names without regard to case).
bool SamePath(const std::string& a, const std::string& b);

// The piece size of a size entry: a preset, or the custom number (the locale's decimal separator)
// times 1, 1024 or 1048576, truncated toward zero. nullopt when the custom text is not a number or the
// product does not fit a 64-bit size; 0 for an index without an entry.
std::optional<std::int64_t> PieceSizeOfEntry(int itemIndex, const std::string& customText, char decimalSeparator);
// The piece size for a wanted number of pieces: the file size divided by the number, plus one.
std::int64_t PieceSizeForCount(std::int64_t fileSize, int wantedPieces);
// How many pieces a file of this size gives (the last one holds the rest).
std::int64_t PieceCount(std::int64_t fileSize, std::int64_t pieceSize);

// The size of an existing file as its directory entry gives it (the full 64 bits); nullopt for a folder or
// nothing there.
std::optional<std::int64_t> FileAgeAndSize(os::Os& system, const std::string& path);
bool FileExists(os::Os& system, const std::string& path);
// Creates the folder and every missing folder above it. Only a full path ("C:\..." or "\\server\share\...")
// is created: a relative text would land wherever the program happens to stand.
[[nodiscard]] bool CreateFolderTree(os::Os& system, const std::string& folder);

}  // namespace zelvar::split
