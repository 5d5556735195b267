// The Linux host beneath Wine: path mapping and host hard links for forensic checks.
#pragma once

#include <optional>
#include <string>

namespace e2e {

// True when running under Wine (ntdll exports wine_get_version).
bool IsWine();

// The host (UTF-8) path of a Windows (Windows-1252) path, through kernel32's wine_get_unix_file_name; nullopt
// outside Wine or when the path cannot be mapped. The file need not exist, its folder must.
std::optional<std::string> HostPath(const std::string& windowsPath);
// The Windows path of a host path (on the drive whose folder holds it; "\\?\unix\..." when none does),
// through wine_get_dos_file_name.
std::optional<std::string> WindowsPath(const std::string& hostPath);
// A Windows path as is; a host path (starting with '/') mapped to its Windows path.
std::string AsWindowsPath(const std::string& windowsOrHostPath);

// Another name for the same file (CreateHardLinkA): under Wine a host hard link, which keeps the file's storage
// reachable after the program under test has deleted the original name.
[[nodiscard]] bool CreateHardLinkTo(const std::string& existingPath, const std::string& newLinkPath);

// A host symbolic link at linkHostPath pointing to targetHostPath (both host paths, UTF-8), made by the host's ln:
// Wine's CreateSymbolicLinkW reports success and makes nothing. Waits until the link is there (Wine does not
// wait for a host program it starts); false when it does not appear, or outside Wine.
[[nodiscard]] bool CreateHostSymlink(const std::string& targetHostPath, const std::string& linkHostPath);
// Removes a host symbolic link (never its target) with the host's rm: under Wine, DeleteFileW and
// RemoveDirectoryW on a link remove what it points to. The target must exist, so the link's going can be seen.
[[nodiscard]] bool RemoveHostSymlink(const std::string& linkHostPath);

}  // namespace e2e
