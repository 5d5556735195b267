// The identity calls of Kestrun's Win32 system layer: objects opened by handle, links not followed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kestrun/KestrunSystem.h"

namespace kestrun::win {

// As KestrunSystem::Inspect, LandingPath, ListFolder and RemoveLink describe them; paths in the ANSI code page.
[[nodiscard]] std::optional<ObjectInfo> InspectObject(const std::string& path, bool followLink);
[[nodiscard]] std::string LandingPathOf(const std::string& path);
[[nodiscard]] std::optional<std::vector<FolderEntry>> ListFolderEntries(const std::string& folder);
[[nodiscard]] bool RemoveLinkItself(const std::string& path, const ObjectIdentity& expected);

}  // namespace kestrun::win
