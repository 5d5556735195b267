// Files with any name and path length, for tests whose names Windows-1252 cannot spell: UTF-8 paths in, the wide
// calls with the "\\?\" prefix underneath.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e::wide {

// The form the calls get: "\\?\" before a full "X:\..." path, so neither MAX_PATH nor name clean-up applies.
std::wstring ApiPath(const std::string& utf8Path);

// Writes the file, creating the folders above it (below the drive root) as needed.
[[nodiscard]] bool WriteFile(const std::string& utf8Path, const std::string& content);
std::optional<std::string> ReadFile(const std::string& utf8Path);
[[nodiscard]] bool CreateFolders(const std::string& utf8Path);
// INVALID_FILE_ATTRIBUTES when there is nothing of that name.
DWORD Attributes(const std::string& utf8Path);
bool Exists(const std::string& utf8Path);
[[nodiscard]] bool HardLink(const std::string& existingUtf8Path, const std::string& newLinkUtf8Path);
// The names in the folder (UTF-8, without "." and ".."), as the system lists them.
std::vector<std::string> List(const std::string& utf8Folder);
// Deletes the tree; a folder that is a link is removed itself, never entered. True when nothing is left.
[[nodiscard]] bool RemoveTree(const std::string& utf8Path);

}  // namespace e2e::wide
