// "Same object?" and "inside that folder?" asked of the objects themselves, not of their names.
#pragma once

#include <optional>
#include <string>

#include "platform/os/Os.h"

namespace os {

// True when both names lead to one object (a file under two names, a folder under another drive letter or
// through "." and ".."). False when they differ, and when either cannot be identified.
[[nodiscard]] bool SameObject(Os& system, const std::string& a, const std::string& b);

enum class Placement {
    Inside,   // the object, or the folder it would be created in, lies at or below the folder
    Outside,  // every folder above it was identified, and none is the folder
    Unknown,  // something on the way could not be identified: callers that guard data treat this as Inside
};

// Where `path` lies with respect to `folder`, both fully qualified. `path` need not exist: then the nearest
// folder above it that does is asked. Links, junctions and drive aliases on the way are followed (they are
// where the object really lies); a link that `folder` itself is, is followed too.
[[nodiscard]] Placement PlaceOf(Os& system, const std::string& path, const std::string& folder);

// The folder above a fully qualified path ("C:\a\b" -> "C:\a", "C:\a" -> "C:\", "\\srv\sh\a" -> "\\srv\sh\");
// a root has none: nullopt.
std::optional<std::string> ParentFolder(const std::string& path);

}  // namespace os
