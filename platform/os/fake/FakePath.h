// Windows path rules for the fake system: drive letters, backslashes, case-insensitive UTF-8 names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace os::fake {

// Upper-cases a Windows-1252 text the way Windows compares names (ASCII and the Latin-1 letters): for the
// program's own texts (registry keys and values, window titles).
std::string UpperCase(const std::string& text);

// The form of a UTF-8 name under which it is looked up without regard to case: well-formed characters
// upper-cased as Windows compares file names, malformed bytes kept as they are (two different malformed
// names never meet).
std::string NameKey(const std::string& name);

// The longest name (in UTF-16 units) and the longest path that Windows takes.
inline constexpr std::size_t kMaxNameUnits = 255;
inline constexpr std::size_t kMaxPathUnits = 32767;

// An absolute path split into its drive letter (upper case) and its names (as given).
struct ParsedPath {
    char drive = 0;
    std::vector<std::string> parts;  // empty for the drive root

    bool IsRoot() const { return parts.empty(); }
    std::string Text() const;  // "C:\" for a root, else "C:\a\b"
    std::string Key() const;   // NameKey of Text(): equal for paths equal without regard to case
    ParsedPath Parent() const;
    const std::string& Name() const { return parts.back(); }
};

// Parses a path the way WinOs hands it to the system. "C:", "C:\", "C:\a\b" and "C:\a\b\" are normalised as
// os::NormalisePath does ('/' is a separator, "." and ".." are resolved); the extended form "\\?\C:\a\b" is
// taken as is, where '/', "." and ".." and empty names are invalid. Names are exact in both: trailing dots and
// blanks are kept, as the wide calls with the "\\?\" prefix keep them. Relative paths, names with characters
// Windows forbids, names longer than 255 UTF-16 units and paths longer than 32767 are refused, with the
// os::ErrorCode in errorOut.
std::optional<ParsedPath> ParsePath(const std::string& path, std::uint32_t& errorOut);

// FindFirstFile-style matching of one name against a pattern with '*' and '?' (one character), ignoring case.
// "*.*" matches every name, dots or not.
bool MatchesPattern(const std::string& name, const std::string& pattern);

}  // namespace os::fake
