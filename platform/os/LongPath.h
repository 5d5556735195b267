// The forms of a path the wide file calls get: normalised by us, then marked "\\?\" so the system takes it as is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/os/WinPath.h"

namespace os {

using winpath::PathKind;

inline PathKind ClassifyPath(std::string_view path) { return winpath::Classify(path); }

// A fully qualified path (DriveAbsolute or Unc) in its one spelling: '/' becomes '\', repeated separators
// collapse, "." and ".." are resolved (never above the drive root or the UNC share) and a trailing separator
// is kept. Names are kept exactly: trailing dots and blanks stay part of the name, as they do for the
// extended form, so a name read from a listing opens that entry and no other. nullopt for every other kind
// (a UNC path also needs its server and share; a long form is the system's own and stays as given).
inline std::optional<std::string> NormalisePath(std::string_view path) {
    return winpath::Normalise(path, winpath::kSystemCalls);
}

// What the wide file calls get: a fully qualified path normalised and prefixed ("C:\a" -> "\\?\C:\a",
// "\\srv\share\a" -> "\\?\UNC\srv\share\a"), which lifts MAX_PATH and switches off the system's own
// normalisation (it would strip trailing dots and blanks and take '/' for a separator). Any other path
// is returned unchanged and left to the system.
inline std::string ExtendedPath(std::string_view path) { return winpath::ExtendedPath(path, winpath::kSystemCalls); }

}  // namespace os
