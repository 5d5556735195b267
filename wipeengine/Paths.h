// Small helpers for Windows paths held as UTF-16, the form every name on the disk has.
#pragma once

#include <string>
#include <string_view>

namespace wipe {

// An ASCII text (a literal, a generated name) as UTF-16.
[[nodiscard]] std::u16string U16(std::string_view ascii);

// The folder part of a path with its trailing separator ("C:\a\" for "C:\a\b.txt"); empty if none.
[[nodiscard]] std::u16string ParentWithSeparator(std::u16string_view path);
// The last component ("b.txt" for "C:\a\b.txt").
[[nodiscard]] std::u16string LastComponent(std::u16string_view path);
// The path without trailing separators, a drive root ("C:\") kept whole.
[[nodiscard]] std::u16string WithoutTrailingSeparators(std::u16string_view path);
// "C:\" for "C:", "c:\" or "C:\anything"; empty when the path does not start with a drive letter.
[[nodiscard]] std::u16string DriveRoot(std::u16string_view path);
// True for "C:\" and "C:" and "C:\\" only.
[[nodiscard]] bool IsDriveRoot(std::u16string_view path);
// `path` joined with `name`, with exactly one separator between them.
[[nodiscard]] std::u16string JoinPath(std::u16string_view folder, std::u16string_view name);

// True for "C:\..." and "\\server\share..." (also behind "\\?\"): the paths that mean the same
// file whatever the current folder is.
[[nodiscard]] bool IsFullyQualified(std::u16string_view path);
// A fully qualified path as Windows resolves it (winpath::kEngine), done by hand so that nothing else
// changes: '/' becomes '\', repeated separators and "." components go, ".." takes the component before it
// (never the root), a "\\?\" or "\\?\UNC\" prefix is dropped, the drive letter is upper case. Trailing
// dots and spaces stay: they are part of a name that only the long-path form can reach. Any other path
// is returned as it is.
[[nodiscard]] std::u16string Normalized(std::u16string_view path);
// True when `path` names something strictly below `folder`, as names compare on Windows (in any case);
// anything not fully qualified counts as outside.
[[nodiscard]] bool LiesInside(std::u16string_view folder, std::u16string_view path);
// True for a name a listing may give back: not empty, not "." or "..", and no separator or colon
// that would make it address something else than an entry of the listed folder.
[[nodiscard]] bool IsPlainName(std::u16string_view name);

}  // namespace wipe
