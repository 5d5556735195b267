// A fresh installation folder named in the registry, as the family's installer would leave it.
#pragma once

#include <optional>
#include <string>

namespace e2e {

inline constexpr char kInstallOptionsKey[] = "Software\\Orvanta\\Options";
inline constexpr char kInstallLocationValue[] = "InstallLocation";
inline constexpr char kShredderOptionsKey[] = "Software\\Orvanta\\Shredder\\Options";

// Where tests make their folders: the Windows path of ZELVAR_E2E_WORK (a Windows or a host path) when set,
// else the Windows temp folder; without trailing backslash (a drive root, as the test prefix's W: is, reads "W:").
std::string WorkRoot();

// Deletes the recursive folder tree at path; true when nothing is left.
[[nodiscard]] bool RemoveFolderTree(const std::string& path);

// Creates a new empty folder below WorkRoot() whose name starts with prefix; nullopt on failure.
std::optional<std::string> MakeWorkFolder(const std::string& prefix);

// Makes the folder, copies engineDll (when given; a Windows or a host path) into it as zelvar.dll and writes
// InstallLocation (no trailing backslash). On destruction the previous InstallLocation is restored (or the value
// deleted when there was none) and the folder removed.
class TempInstall {
public:
    explicit TempInstall(const std::string& engineDll = {});
    ~TempInstall();
    TempInstall(const TempInstall&) = delete;
    TempInstall& operator=(const TempInstall&) = delete;

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& Folder() const { return folder_; }
    // Folder() + "\\" + name.
    std::string PathOf(const std::string& name) const;

private:
    std::string folder_;
    std::optional<std::string> previousLocation_;
    bool wroteLocation_ = false;
    std::string error_;
};

// Removes Zelvar's own settings so that a test starts from the defaults.
[[nodiscard]] bool WipeShredderOptions();

}  // namespace e2e
