// The system services the program logic may use: one narrow interface, a Win32 and a fake implementation.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/ErrorCode.h"
#include "platform/os/OsTypes.h"

namespace os {

// An open file: a binary byte stream. Text files are written with explicit CR LF by the caller.
enum class ReadStatus {
    Ok,         // every byte asked for came
    EndOfFile,  // the file ended first
    Failed,     // the system refused the read (LastError tells why)
};

// What one read did: `bytes` landed in the buffer before `status` arose, whatever the status.
struct ReadResult {
    std::size_t bytes = 0;
    ReadStatus status = ReadStatus::Ok;
};

class File {
public:
    virtual ~File() = default;
    // Reads up to sizeBytes from the current position.
    [[nodiscard]] virtual ReadResult Read(void* buffer, std::size_t sizeBytes) = 0;
    // Writes sizeBytes; returns the number written (fewer on error, e.g. a full disk).
    virtual std::size_t Write(const void* data, std::size_t sizeBytes) = 0;
    [[nodiscard]] virtual bool Seek(std::int64_t offset) = 0;
    virtual std::int64_t Position() = 0;
    virtual std::int64_t Size() = 0;
    [[nodiscard]] virtual bool Flush() = 0;
};

// One folder listing, entry by entry in the order the file system returns them ("." and ".." included).
class DirListing {
public:
    virtual ~DirListing() = default;
    [[nodiscard]] virtual bool Next(FindData& entry) = 0;
};

// Two text forms cross this interface:
// - UTF-8: every path and every name of the file system, in both directions (file, folder, drive, shell and
//   library calls, listings, the command line, the module path, the folder browser's answer), the clipboard
//   text and the volume label. The Win32 implementation calls the wide API; a fully qualified path is
//   normalised and given the "\\?\" prefix (platform/os/LongPath.h), so paths past MAX_PATH work and a
//   name is taken exactly as spelt: trailing dots and blanks are part of it, '/' is a separator only before
//   the prefix is added. Relative and drive-relative paths are left to the system. A path holding a NUL
//   byte is refused (ERROR_INVALID_NAME).
// - Windows-1252: the program's own texts: registry keys, names and values, message box texts and captions
//   (converted for the wide message box; a box whose text names files takes it in UTF-8, MessageBoxExUtf8), window
//   classes and titles, the folder browser's title, and the locale's date, time and separator. A path shown or stored
//   there is converted by the caller (text::Utf8ToWindows1252).
class Os {
public:
    virtual ~Os() = default;

    // --- Process ---
    virtual std::string CommandLine() = 0;  // the whole command line (UTF-8), program path included
    [[noreturn]] virtual void ExitProcess(std::uint32_t exitCode) = 0;
    virtual std::string ModulePath() = 0;  // full path of the running program (UTF-8)
    virtual std::uint32_t LastError() = 0;

    // --- Registry (Windows-1252): every call opens the key, does one thing and closes it again ---
    virtual std::optional<RegValue> RegRead(RegRoot root, const std::string& key, const std::string& name) = 0;
    // A string value (REG_SZ or REG_EXPAND_SZ, not expanded) read through the wide call, as UTF-8: for values
    // that name a path, which another program may have written with characters Windows-1252 cannot spell.
    // nullopt when the value is missing or of another type.
    virtual std::optional<std::string> RegReadText(RegRoot root, const std::string& key, const std::string& name) = 0;
    // Opens the key for writing, creating it and every missing key on its path.
    [[nodiscard]] virtual bool RegWrite(RegRoot root, const std::string& key, const std::string& name,
                                        const RegValue& value) = 0;
    // A REG_SZ value written through the wide call from UTF-8, every character kept: the twin of RegReadText
    // for values that name a path. Creates the key like RegWrite.
    [[nodiscard]] virtual bool RegWriteText(RegRoot root, const std::string& key, const std::string& name,
                                            const std::string& utf8) = 0;
    [[nodiscard]] virtual bool RegKeyExists(RegRoot root, const std::string& key) = 0;
    [[nodiscard]] virtual bool RegDeleteValue(RegRoot root, const std::string& key, const std::string& name) = 0;
    [[nodiscard]] virtual bool RegDeleteSubkey(RegRoot root, const std::string& key, const std::string& subkey) = 0;
    // Names of the subkeys in the order the registry lists them; nullopt when the key cannot be opened.
    virtual std::optional<std::vector<std::string>> RegSubkeys(RegRoot root, const std::string& key) = 0;

    // --- Clipboard (UTF-8) ---
    // The Unicode text (CF_UNICODETEXT) when the clipboard holds it, else CF_TEXT read as Windows-1252;
    // nullopt when the clipboard holds no text.
    virtual std::optional<std::string> ClipboardText() = 0;
    virtual void ClipboardEmpty() = 0;
    // Sets CF_UNICODETEXT; Windows makes the CF_TEXT form for programs that ask for it.
    [[nodiscard]] virtual bool ClipboardSetText(const std::string& text) = 0;

    // --- Message boxes (Windows-1252) ---
    // A Unicode message box (MessageBoxExW) showing the program's text; returns the button pressed
    // (kIdOk, kIdYes, ...).
    virtual int MessageBoxEx(WindowId owner, const std::string& text, const std::string& caption, std::uint32_t style,
                             std::uint16_t languageId) = 0;
    virtual int MessageBox(WindowId owner, const std::string& text, const std::string& caption,
                           std::uint32_t style) = 0;
    // The same box for a text that carries names: `textUtf8` is shown exactly as it is, every character
    // Windows-1252 cannot spell included; the caption is a program text (Windows-1252).
    virtual int MessageBoxExUtf8(WindowId owner, const std::string& textUtf8, const std::string& caption,
                                 std::uint32_t style, std::uint16_t languageId) = 0;

    // --- Windows of the desktop (class names and titles in Windows-1252) ---
    virtual WindowId ForegroundWindow() = 0;
    virtual Point CursorPos() = 0;
    virtual Size ScreenSize() = 0;
    virtual WindowId FindWindow(const std::string& className, const std::string& title) = 0;
    virtual std::intptr_t SendMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam,
                                      std::intptr_t lParam) = 0;

    // --- Files and folders (UTF-8 paths and names) ---
    virtual std::unique_ptr<DirListing> ListDirectory(const std::string& pattern) = 0;  // null when it cannot open
    virtual std::uint32_t GetAttributes(const std::string& path) = 0;  // kInvalidAttributes when missing
    [[nodiscard]] virtual bool SetAttributes(const std::string& path, std::uint32_t attributes) = 0;
    [[nodiscard]] virtual bool CreateDirectory(const std::string& path) = 0;
    [[nodiscard]] virtual bool RemoveDirectory(const std::string& path) = 0;
    [[nodiscard]] virtual bool DeleteFile(const std::string& path) = 0;
    [[nodiscard]] virtual bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) = 0;
    [[nodiscard]] virtual bool MoveFile(const std::string& from, const std::string& to) = 0;
    // Replaces (or with an empty `to`, deletes) `from` at the next system start.
    [[nodiscard]] virtual bool MoveFileAtReboot(const std::string& from, const std::string& to) = 0;
    virtual std::unique_ptr<File> OpenFile(const std::string& path, FileMode mode) = 0;  // null on failure
    // The object the path names, without following a link at its end; nullopt when it cannot be opened.
    virtual std::optional<ObjectIdentity> Identify(const std::string& path) = 0;
    // The names the object has and its attributes, asked the same way; nullopt when it cannot be opened. What a
    // job asks of each of many files, where the volume's identity is not needed.
    virtual std::optional<NameCount> CountNames(const std::string& path) {
        const std::optional<ObjectIdentity> identity = Identify(path);
        if (!identity) return std::nullopt;
        return NameCount{identity->linkCount, identity->attributes};
    }
    // GetAttributes and LastError of each of `paths`, in order, as the single calls answer them: a job asks
    // this of every file it handled once it ends. A system may ask for several paths at once.
    virtual std::vector<AttributesAnswer> AttributesOfEach(const std::vector<std::string>& paths) {
        std::vector<AttributesAnswer> answers;
        answers.reserve(paths.size());
        for (const std::string& path : paths) {
            const std::uint32_t attributes = GetAttributes(path);
            answers.push_back({attributes, attributes == kInvalidAttributes ? LastError() : 0});
        }
        return answers;
    }
    // The full path of the object the path reaches, every link, junction and drive alias on the way followed
    // (GetFinalPathNameByHandle, without its "\\?\"); nullopt when it cannot be opened or named.
    virtual std::optional<std::string> FinalPath(const std::string& path) = 0;
    // Every name of a file (its hard links) as full paths, the named one among them; nullopt when the system
    // cannot list them.
    virtual std::optional<std::vector<std::string>> LinkNames(const std::string& path) = 0;
    virtual std::uint32_t SetErrorMode(std::uint32_t mode) = 0;  // returns the previous mode

    // --- Drives: roots ("C:\\") in UTF-8, given to the system unprefixed ---
    virtual std::uint32_t LogicalDrives() = 0;  // bit 0 = A:
    virtual DriveType GetDriveType(const std::string& root) = 0;
    virtual std::optional<VolumeInfo> VolumeInformation(const std::string& root) = 0;
    virtual std::optional<DiskSpace> DiskFreeSpace(const std::string& root) = 0;
    // The medium under the drive letter of `path`; nullopt where the device does not answer (Wine, a share).
    virtual std::optional<DriveMedia> QueryDriveMedia(const std::string& path) {
        (void)path;
        return std::nullopt;
    }

    // --- Shell: paths in UTF-8, unprefixed (the shell takes no extended paths); the browser's title in
    // Windows-1252 ---
    virtual std::optional<RecycleBinInfo> RecycleBinQuery(const std::string& root) = 0;
    [[nodiscard]] virtual bool RecycleBinEmpty(WindowId owner, const std::string& root, std::uint32_t flags) = 0;
    // SHFileOperationW with FO_DELETE (to the recycle bin with FOF_ALLOWUNDO); returns its result, 0 = done.
    virtual int ShellDelete(const std::vector<std::string>& paths, std::uint16_t flags) = 0;
    // ShellExecuteW (verb, file, parameters and folder in UTF-8); true when the shell reports success (a result above
    // 32).
    [[nodiscard]] virtual bool ShellExecute(WindowId owner, const std::string& verb, const std::string& file,
                                            const std::string& parameters, const std::string& directory,
                                            int showCommand) = 0;
    // A path type of SHCNF_PATHA is handed over as SHCNF_PATHW.
    virtual void ShellChangeNotify(std::int32_t eventId, std::uint32_t flags, const std::string& path) = 0;
    virtual std::optional<std::string> BrowseForFolder(WindowId owner, const std::string& title) = 0;

    // --- Power ---
    // Opens the own token, enables SeShutdownPrivilege and closes the token again.
    [[nodiscard]] virtual bool EnableShutdownPrivilege() = 0;
    // The security identifier of the user the process runs as ("S-1-5-21-..."), from its token;
    // nullopt when the token cannot be read.
    virtual std::optional<std::string> ProcessUserSid() = 0;
    [[nodiscard]] virtual bool ExitWindows(std::uint32_t flags, std::uint32_t reason) = 0;
    virtual OsVersion Version() = 0;

    // --- Time and locale ---
    virtual std::uint32_t TickCount() = 0;
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    // Returns as soon as input or a posted message waits in the calling thread's queue (one already
    // there counts, seen or not), else after `milliseconds`; true when a message waits. Takes none.
    virtual bool WaitForMessages(std::uint32_t milliseconds) = 0;
    virtual LocalTime Now() = 0;
    // The user's short date, a blank and the long time; the time is left out at exactly midnight.
    virtual std::string DateTimeText(const LocalTime& time) = 0;
    virtual char DecimalSeparator() = 0;

    // --- Libraries ---
    // LoadLibraryW of a UTF-8 path or bare module name (unprefixed, so the search order applies); null on failure.
    virtual LibHandle LoadLibrary(const std::string& path) = 0;
    virtual void* BindFunction(LibHandle library, const std::string& name) = 0;  // null when missing
};

}  // namespace os
