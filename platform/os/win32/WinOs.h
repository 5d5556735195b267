// The system services on the Win32 API: wide calls for paths and names, ANSI ones for the program's texts.
#pragma once

#include "platform/os/Os.h"
#include "platform/os/win32/WinHandles.h"

namespace os::win {

// Every call goes straight to the system; nothing is cached. Failures leave their code in the
// thread's last error (registry codes included), which LastError reports. Loaded libraries stay
// loaded until the process ends: the functions bound from them may be called at any time.
class WinOs final : public Os {
public:
    // WinOs keeps no state, so a default-made one is ready at once.
    WinOs() = default;

    std::string CommandLine() override;
    // ::ExitProcess does not return, and destructors of objects still on the stack do not run.
    [[noreturn]] void ExitProcess(std::uint32_t exitCode) override;
    // The running executable's path in UTF-8, of any length, or an empty string on failure.
    std::string ModulePath() override;
    std::uint32_t LastError() override;

    // Key paths and value names go to the ANSI calls. RegRead returns the raw bytes and the stored
    // type.
    std::optional<RegValue> RegRead(RegRoot root, const std::string& key, const std::string& name) override;
    // String values only, read and written through the wide calls in UTF-8. Any other type gives
    // nullopt.
    std::optional<std::string> RegReadText(RegRoot root, const std::string& key, const std::string& name) override;
    [[nodiscard]] bool RegWrite(RegRoot root, const std::string& key, const std::string& name,
                                const RegValue& value) override;
    [[nodiscard]] bool RegWriteText(RegRoot root, const std::string& key, const std::string& name,
                                    const std::string& utf8) override;
    [[nodiscard]] bool RegKeyExists(RegRoot root, const std::string& key) override;
    [[nodiscard]] bool RegDeleteValue(RegRoot root, const std::string& key, const std::string& name) override;
    // Deletes one subkey of key, and fails when that subkey has subkeys of its own.
    [[nodiscard]] bool RegDeleteSubkey(RegRoot root, const std::string& key, const std::string& subkey) override;
    // nullopt when the key cannot be opened or the enumeration fails partway.
    std::optional<std::vector<std::string>> RegSubkeys(RegRoot root, const std::string& key) override;

    std::optional<std::string> ClipboardText() override;
    void ClipboardEmpty() override;
    // Stores the text as CF_UNICODETEXT. A successful call hands the memory to the clipboard.
    [[nodiscard]] bool ClipboardSetText(const std::string& text) override;

    int MessageBoxEx(WindowId owner, const std::string& text, const std::string& caption, std::uint32_t style,
                     std::uint16_t languageId) override;
    int MessageBox(WindowId owner, const std::string& text, const std::string& caption, std::uint32_t style) override;
    // Takes the text as UTF-8, while the caption is converted as in MessageBox.
    int MessageBoxExUtf8(WindowId owner, const std::string& textUtf8, const std::string& caption, std::uint32_t style,
                         std::uint16_t languageId) override;

    WindowId ForegroundWindow() override;
    Point CursorPos() override;
    Size ScreenSize() override;
    // An empty class name or title matches any.
    WindowId FindWindow(const std::string& className, const std::string& title) override;
    std::intptr_t SendMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) override;

    // Returns nullptr on failure, and an empty listing when the folder exists but no name matches
    // the pattern. Paths containing a NUL are refused with ERROR_INVALID_NAME, here and in the
    // other path methods.
    std::unique_ptr<DirListing> ListDirectory(const std::string& pattern) override;
    std::uint32_t GetAttributes(const std::string& path) override;
    // Refused with ERROR_ACCESS_DENIED when opening the path reaches another file than the one it
    // names.
    [[nodiscard]] bool SetAttributes(const std::string& path, std::uint32_t attributes) override;
    [[nodiscard]] bool CreateDirectory(const std::string& path) override;
    [[nodiscard]] bool RemoveDirectory(const std::string& path) override;
    [[nodiscard]] bool DeleteFile(const std::string& path) override;
    [[nodiscard]] bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) override;
    [[nodiscard]] bool MoveFile(const std::string& from, const std::string& to) override;
    // An empty `to` deletes `from` at the next restart. An existing target is replaced.
    [[nodiscard]] bool MoveFileAtReboot(const std::string& from, const std::string& to) override;
    // The file is shared for reading only while open. Append opens the file or creates it, and
    // every write goes to its end.
    std::unique_ptr<File> OpenFile(const std::string& path, FileMode mode) override;
    std::optional<ObjectIdentity> Identify(const std::string& path) override;
    std::optional<NameCount> CountNames(const std::string& path) override;
    // One answer per path, in the same order, each with its own error code. Long lists are spread
    // over up to four threads.
    std::vector<AttributesAnswer> AttributesOfEach(const std::vector<std::string>& paths) override;
    std::optional<std::string> FinalPath(const std::string& path) override;
    // nullopt where the system cannot list the names, as under Wine. The names are given under the
    // root of the path's volume.
    std::optional<std::vector<std::string>> LinkNames(const std::string& path) override;
    std::uint32_t SetErrorMode(std::uint32_t mode) override;

    std::uint32_t LogicalDrives() override;
    DriveType GetDriveType(const std::string& root) override;
    std::optional<VolumeInfo> VolumeInformation(const std::string& root) override;
    std::optional<DriveMedia> QueryDriveMedia(const std::string& path) override;
    std::optional<DiskSpace> DiskFreeSpace(const std::string& root) override;

    std::optional<RecycleBinInfo> RecycleBinQuery(const std::string& root) override;
    [[nodiscard]] bool RecycleBinEmpty(WindowId owner, const std::string& root, std::uint32_t flags) override;
    int ShellDelete(const std::vector<std::string>& paths, std::uint16_t flags) override;
    [[nodiscard]] bool ShellExecute(WindowId owner, const std::string& verb, const std::string& file,
                                    const std::string& parameters, const std::string& directory,
                                    int showCommand) override;
    void ShellChangeNotify(std::int32_t eventId, std::uint32_t flags, const std::string& path) override;
    // nullopt when the user cancels or no folder is chosen.
    std::optional<std::string> BrowseForFolder(WindowId owner, const std::string& title) override;

    [[nodiscard]] bool EnableShutdownPrivilege() override;
    std::optional<std::string> ProcessUserSid() override;
    [[nodiscard]] bool ExitWindows(std::uint32_t flags, std::uint32_t reason) override;
    OsVersion Version() override;

    std::uint32_t TickCount() override;
    void Sleep(std::uint32_t milliseconds) override;
    bool WaitForMessages(std::uint32_t milliseconds) override;
    LocalTime Now() override;
    std::string DateTimeText(const LocalTime& time) override;
    char DecimalSeparator() override;

    // A library stays loaded until the process ends, so functions bound from it remain callable.
    LibHandle LoadLibrary(const std::string& path) override;
    void* BindFunction(LibHandle library, const std::string& name) override;
};

}  // namespace os::win
