// The forms of a path the wide file calls get: normalised by us, then marked "\\?\" so the system takes it as is.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace os {

enum class PathKind {
    Relative,       // "a\b", "." and ".."
    DriveRelative,  // "C:" or "C:a": relative to that drive's current folder
    Rooted,         // "\a": the root of the current drive
    DriveAbsolute,  // "C:\a"
    Unc,            // "\\server\share\a"
    Extended,       // "\\?\...", "\\.\..." or "\??\...": the system's own namespaces, taken as given
};

PathKind ClassifyPath(std::string_view path);

// A fully qualified path (DriveAbsolute or Unc) in its one spelling: '/' becomes '\', repeated separators
// collapse, "." and ".." are resolved (never above the drive root or the UNC share) and a trailing separator
// is kept. Names are kept exactly: trailing dots and blanks stay part of the name, as they do for the
// extended form, so a name read from a listing opens that entry and no other. nullopt for every other kind
// (a UNC path also needs its server and share).
std::optional<std::string> NormalisePath(std::string_view path);

// What the wide file calls get: a fully qualified path normalised and prefixed ("C:\a" -> "\\?\C:\a",
// "\\srv\share\a" -> "\\?\UNC\srv\share\a"), which lifts MAX_PATH and switches off the system's own
// normalisation (it would strip trailing dots and blanks and take '/' for a separator). Any other path
// is returned unchanged and left to the system.
std::string ExtendedPath(std::string_view path);

// Back from the extended form to the ordinary one, for paths the system hands out ("\\?\C:\a" -> "C:\a",
// "\\?\UNC\srv\share" -> "\\srv\share"); other paths are returned unchanged.
std::string OrdinaryPath(std::string_view path);

}  // namespace os
