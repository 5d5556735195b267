// Windows path rules for the fake system: drive letters, backslashes, case-insensitive names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace os::fake {

// Upper-cases a Windows-1252 text the way Windows compares names (ASCII and the Latin-1 letters).
std::string UpperCase(const std::string& text);

// An absolute path split into its drive letter (upper case) and its names (as given).
struct ParsedPath {
    char drive = 0;
    std::vector<std::string> parts;  // empty for the drive root

    bool IsRoot() const { return parts.empty(); }
    std::string Text() const;  // "C:\" for a root, else "C:\a\b"
    std::string Key() const;   // Text() in upper case: equal for equal paths
    ParsedPath Parent() const;
    const std::string& Name() const { return parts.back(); }
};

// Accepts "C:", "C:\", "C:\a\b", "C:\a\b\" and forward slashes; resolves "." and ".."; rejects relative
// paths and names with characters Windows forbids. On failure errorOut gets the Windows error code.
std::optional<ParsedPath> ParsePath(const std::string& path, std::uint32_t& errorOut);

// FindFirstFile-style matching of one name against a pattern with '*' and '?', ignoring case.
// "*.*" matches every name, dots or not.
bool MatchesPattern(const std::string& name, const std::string& pattern);

}  // namespace os::fake
