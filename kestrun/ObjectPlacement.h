// Where an object lies relative to a folder, decided on the objects themselves and not on names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kestrun/KestrunSystem.h"

namespace kestrun {

enum class Placement {
    Inside,   // the folder itself or below it
    Outside,  // neither
    Unknown,  // an object on the way could not be opened: count it as inside when guarding
};

// The folder holding a full path ("K:\a\b" -> "K:\a", "K:\a" -> "K:\", "\\s\h\a" -> "\\s\h\"),
// nothing for a root or a path that is not full.
[[nodiscard]] std::optional<std::string> ParentFolder(std::string_view fullPath);

// The last part of a path, without the trailing dots and blanks that Windows drops.
[[nodiscard]] std::string_view LastName(std::string_view path);

// Whether the object a full path names is `folder` or lies below it: the path is opened (its
// last part followed or not), and the folders holding the place where it landed are compared
// with `folder` by identity, up to the root of that place.
[[nodiscard]] Placement PlaceRelativeTo(KestrunSystem& system, const std::string& path, const ObjectIdentity& folder,
                                        bool followLink);

// Whether the name `name` in the folder `parent` (as Inspect saw both) reaches an object elsewhere:
// a link, or a name that lands under another name or in another folder (how a host link to a file
// shows under Wine). Also true when that cannot be told.
[[nodiscard]] bool ReachesElsewhere(KestrunSystem& system, const ObjectInfo& info, std::string_view name,
                                    const ObjectInfo& parent);

}  // namespace kestrun
