// Small helpers for Windows paths held as ANSI strings.
#pragma once

#include <string>
#include <string_view>

namespace wipe {

// The folder part of a path with its trailing separator ("C:\a\" for "C:\a\b.txt"); empty if none.
[[nodiscard]] std::string ParentWithSeparator(std::string_view path);
// The last component ("b.txt" for "C:\a\b.txt").
[[nodiscard]] std::string LastComponent(std::string_view path);
// The path without trailing separators, a drive root ("C:\") kept whole.
[[nodiscard]] std::string WithoutTrailingSeparators(std::string_view path);
// "C:\" for "C:", "c:\" or "C:\anything"; empty when the path does not start with a drive letter.
[[nodiscard]] std::string DriveRoot(std::string_view path);
// True for "C:\" and "C:" and "C:\\" only.
[[nodiscard]] bool IsDriveRoot(std::string_view path);
// `path` joined with `name`, with exactly one separator between them.
[[nodiscard]] std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace wipe
