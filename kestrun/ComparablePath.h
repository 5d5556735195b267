// One spelling per folder, so that two spellings of the same folder compare equal.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestrun {

// The comparable form of a full path ("K:\..." or "\\server\share\...", also behind "\\?\" or
// "\\.\"), read as winpath::kUpdater reads it: "/" read as "\", doubled and trailing separators dropped, "." dropped,
// ".." taken back (never above the root), trailing dots and blanks of a component dropped as Windows drops them,
// letters in upper case (ASCII and Windows-1252). Nothing for a path that is not full (relative,
// drive-relative, rooted without a drive), a share without its name, or a component made only of
// dots and blanks other than "." and "..", whose meaning differs between Windows versions. A drive root is
// written "K:", and "K:" is read back as that root.
[[nodiscard]] std::optional<std::string> ComparablePath(std::string_view fullPath);

// Whether two names are equal as NTFS compares them: letters in any case (ASCII and Windows-1252).
[[nodiscard]] bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// Whether `inner` is `outer` or lies below it; both in comparable form.
[[nodiscard]] bool IsSameOrInside(std::string_view inner, std::string_view outer);

}  // namespace kestrun
