// Paths Kestrun forms from its fields, and the checks that keep it inside the folders it was given.
#pragma once

#include <string>
#include <string_view>

namespace kestrun {

// Folder, one backslash, name: always exactly one added backslash, whatever the folder ends with.
[[nodiscard]] std::string JoinPath(std::string_view folder, std::string_view name);

// True when the upper-cased path contains "SETUP", "HINWEIS" or "INFO" anywhere; such files are
// left to the program that prepared the update.
[[nodiscard]] bool HasSkipWord(std::string_view sourcePath);

// A file name field comes from outside. It may name a file in a sub-folder, but it must stay
// below the folder it is joined to: not empty, no drive or stream (":"), not rooted, no empty
// component and no component made only of dots and blanks (Windows drops trailing dots and
// blanks, so ".. " walks up just as ".." does), and no part that names a device ("CON", "nul.txt").
[[nodiscard]] bool IsSafeFileName(std::string_view name);

// The source folder field cut before its last backslash: the source folder itself when the field
// ends with a backslash, the folder containing it otherwise, empty without any backslash.
[[nodiscard]] std::string RemovalTarget(std::string_view sourceFolderField);

// Whether a removal target may be sent to the recycle bin. Never an empty target and never a
// root in any spelling ("C:", "C:\.", "\", "\\server\share"); also never a path that could reach
// one or name more than one folder: wildcards, a colon other than the drive's, a component made
// only of dots and blanks.
[[nodiscard]] bool IsRemovableTarget(std::string_view target);

// True for a full folder path ("X:\..." or "\\server\share..."), whose meaning does not depend on
// the current drive or folder.
[[nodiscard]] bool IsFullFolderPath(std::string_view path);

// The family's main program in the installation folder.
[[nodiscard]] std::string MainProgramPath(std::string_view destinationFolder);

}  // namespace kestrun
