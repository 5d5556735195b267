// The few system services Kestrun needs, behind one interface: Win32 in the program, a fake in tests.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kestrun {

// Values of the Win32 constants the logic passes through; KestrunSystem_win.cpp checks them
// against the system headers, which the logic does not include.
inline constexpr std::uint32_t kMoveDelayUntilRebootReplaceExisting = 0x5;  // MOVEFILE_...
inline constexpr std::uint32_t kRestartQuestionStyle = 0x1024;              // MB_YESNO|MB_ICONQUESTION|MB_SYSTEMMODAL
inline constexpr int kAnswerYes = 6;                                        // IDYES
inline constexpr int kAnswerNo = 7;                                         // IDNO
inline constexpr std::uint32_t kExitRebootForce = 0x6;                      // EWX_REBOOT|EWX_FORCE
inline constexpr std::uint32_t kReasonPlannedOsUpgrade = 0x80020003;        // SHTDN_REASON_...
inline constexpr std::uint32_t kRecycleSilently = 0x454;  // FOF_SILENT|NOCONFIRMATION|ALLOWUNDO|NOERRORUI
inline constexpr int kShowNormal = 1;                     // SW_SHOWNORMAL

// Who a file or folder is, whatever name reached it: its volume and its number there. Two names
// reach the same object exactly when their identities are equal.
struct ObjectIdentity {
    std::uint64_t volume = 0;
    std::uint64_t fileIdLow = 0;
    std::uint64_t fileIdHigh = 0;  // 128-bit file numbers (ReFS); 0 where the system gives 64 bits
    bool operator==(const ObjectIdentity&) const = default;
    auto operator<=>(const ObjectIdentity&) const = default;
};

// What a name reaches, seen through a handle.
struct ObjectInfo {
    ObjectIdentity identity;
    bool folder = false;
    // The name itself is a link (symbolic link, junction, mount point), as the handle or the
    // folder's entry marks it. Where the system opens a link through (Wine does so with host
    // links), `identity` and `finalPath` are its target's; Wine marks such a link to a folder in
    // its folder's entry only, and one to a file nowhere.
    bool link = false;
    // Where the handle landed, as "K:\..." or "\\server\share\..." (a root with its backslash);
    // empty when it cannot be told in the ANSI code page.
    std::string finalPath;
};

// One name in a folder, as the folder lists it.
struct FolderEntry {
    std::string name;
    bool folder = false;
    bool link = false;  // the entry is marked as a link (reparse point)
};

class KestrunSystem {
public:
    virtual ~KestrunSystem() = default;

    virtual void Wait(unsigned milliseconds) = 0;

    // CopyFileA with replace; false when the file could not be copied (for example it is in use).
    [[nodiscard]] virtual bool CopyReplacing(const std::string& source, const std::string& destination) = 0;

    // MoveFileExA; Kestrun does not look at the outcome, so there is none.
    virtual void ScheduleMove(const std::string& source, const std::string& destination, std::uint32_t flags) = 0;

    // A message box without owner window; returns the button pressed (kAnswerYes, kAnswerNo...).
    [[nodiscard]] virtual int Ask(const std::string& text, const std::string& caption, std::uint32_t style) = 0;

    // Enables SeShutdownPrivilege on the process token; false when the token cannot be opened,
    // the privilege is unknown or it could not be enabled.
    [[nodiscard]] virtual bool EnableShutdownPrivilege() = 0;

    // ExitWindowsEx; true when the system accepted the request (it is carried out later).
    [[nodiscard]] virtual bool ExitSystem(std::uint32_t flags, std::uint32_t reason) = 0;

    // SHFileOperationA FO_DELETE of one folder with the given flags, owned by the foreground
    // window; failures are not reported.
    virtual void RemoveToRecycleBin(const std::string& folder, std::uint32_t flags) = 0;

    [[nodiscard]] virtual unsigned WindowsMajorVersion() = 0;

    // The full path the system would act on for `path` (relative to the current folder, with the
    // long names of the parts that exist); empty when it cannot be formed.
    [[nodiscard]] virtual std::string FullPath(const std::string& path) = 0;

    // The folder Kestrun.exe was started from, as a full path; empty when it cannot be found.
    [[nodiscard]] virtual std::string ProgramFolder() = 0;

    // The object a full path names. Links in the parts before the last are followed, as by every
    // call; the last part is opened as itself unless `followLink`. Nothing when the object cannot
    // be opened or its identity not read.
    [[nodiscard]] virtual std::optional<ObjectInfo> Inspect(const std::string& path, bool followLink) = 0;

    // Where opening a full path without following a link in its last part lands, written as
    // ObjectInfo::finalPath; empty when it cannot be opened or told, or the handle is on a link.
    // Much cheaper than Inspect, for the many files of a folder: no identity is read.
    [[nodiscard]] virtual std::string LandingPath(const std::string& path) = 0;

    // The names in a folder, without "." and ".."; nothing when it cannot be listed completely
    // (also when a name cannot be written in the ANSI code page).
    [[nodiscard]] virtual std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) = 0;

    // Removes the link `path` itself, never anything it leads to, and only while the name still
    // opens as that very link (`expected`, as Inspect without following saw it). False when it
    // cannot be made sure that only the link goes, or its removal failed.
    [[nodiscard]] virtual bool RemoveLink(const std::string& path, const ObjectIdentity& expected) = 0;

    // ShellExecuteA without arguments or working folder; an empty verb is the default verb.
    // Does not wait and reports nothing.
    virtual void Start(const std::string& verb, const std::string& program, int showCommand) = 0;
};

// The real services of the running system (defined only in the Windows build).
[[nodiscard]] std::unique_ptr<KestrunSystem> CreateKestrunSystem();

}  // namespace kestrun
