// The Os of native tests: in-memory drives, files and registry, scripted answers and a log of every call.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/Os.h"
#include "platform/os/ErrorCode.h"

namespace os {

namespace fake {
struct Journal;
class FileSystem;
class Registry;
}  // namespace fake

// Thrown by FakeOs::ExitProcess, so a test can observe the exit instead of losing its process.
struct FakeExit {
    std::uint32_t code = 0;
};

// File operations whose failure a test can inject for one path.
enum class FsOp {
    ListDirectory,
    GetAttributes,
    SetAttributes,
    CreateDirectory,
    RemoveDirectory,
    DeleteFile,
    CopyFile,
    MoveFile,
    MoveFileAtReboot,
    OpenFile,
    Identify  // Identify and FinalPath
};

enum class MessageBoxKind { MessageBox, MessageBoxEx, MessageBoxExUtf8 };

// A box as the user saw it. Its text in both forms: `textUtf8` exactly as shown, `text` in Windows-1252
// ('?' for what the code page cannot spell), so a program text compares with its literal.
struct MessageBoxCall {
    MessageBoxKind kind = MessageBoxKind::MessageBoxEx;
    WindowId owner = 0;
    std::string text;
    std::string textUtf8;
    std::string caption;
    std::uint32_t style = 0;
    std::uint16_t languageId = 0;  // 0 for MessageBox
    int answer = 0;
};

struct ExitWindowsCall {
    std::uint32_t flags = 0;
    std::uint32_t reason = 0;
};

struct ShellExecuteCall {
    WindowId owner = 0;
    std::string verb, file, parameters, directory;
    int showCommand = 0;
};

struct ShellDeleteCall {
    std::vector<std::string> paths;
    std::uint16_t flags = 0;
};

struct RecycleBinEmptyCall {
    WindowId owner = 0;
    std::string root;
    std::uint32_t flags = 0;
};

struct ShellChangeNotifyCall {
    std::int32_t eventId = 0;
    std::uint32_t flags = 0;
    std::string path;
};

struct BrowseForFolderCall {
    WindowId owner = 0;
    std::string title;
};

struct FindWindowCall {
    std::string className, title;
};

struct SendMessageCall {
    WindowId window = 0;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

struct RebootMove {
    std::string from;
    std::string to;  // empty: delete at the next start
};

class FakeOs : public Os {
public:
    FakeOs();
    ~FakeOs() override;
    FakeOs(const FakeOs&) = delete;
    FakeOs& operator=(const FakeOs&) = delete;

    // ===== Set-up and inspection for tests (none of these is logged) =====

    // --- Drives and files. Paths are absolute UTF-8 ("C:\a\b"), '/' accepted, and mean what WinOs makes of
    // them: "." and ".." are resolved, names are exact (WinOs hands fully qualified paths to the system with
    // the "\\?\" prefix, so a trailing dot or blank stays part of the name: "a." and "a" are two entries),
    // any length up to 32767 UTF-16 units with names up to 255. The extended form "\\?\C:\a" is taken
    // as is. Names are compared without regard to case (text::UpperUtf8 folding; malformed UTF-8 bytes
    // compare as they are), except in a folder made case-sensitive. ---
    // Adds (or replaces, emptied) a drive. Free space shrinks as writes through the Os grow files and
    // grows when files are deleted; files put in place with AddFile are free of charge.
    void AddDrive(char letter, DriveType type = DriveType::Fixed, const std::string& fileSystem = "NTFS",
                  std::int64_t totalBytes = 100'000'000'000, std::int64_t freeBytes = 50'000'000'000,
                  const std::string& label = "", std::uint32_t serial = 0x12345678);
    // An absent medium: the drive is listed, but every access fails with ERROR_NOT_READY (21), and while
    // the error mode lacks kSemFailCriticalErrors each such access counts as a system error box.
    void SetDrivePresent(char letter, bool present);
    void SetDriveFreeBytes(char letter, std::int64_t freeBytes);
    std::int64_t DriveFreeBytes(char letter) const;
    // Create missing parent folders; replace a file already there (a folder keeps its contents).
    void AddFolder(const std::string& path, std::uint32_t attributes = kAttrDirectory);
    void AddFile(const std::string& path, const std::string& content = "", std::uint32_t attributes = kAttrArchive);
    // A folder reparse point (junction or symbolic link): a folder with kAttrReparsePoint. Things added
    // below it are listed like any folder's, so a test can see whether a caller followed it.
    void AddLink(const std::string& path);
    // Links that lead somewhere, as Windows follows them: a folder link (junction, symbolic link) or a file link
    // to `target`, an absolute path. Links on the way to a name are followed; one at the end of a path is
    // followed by OpenFile, CopyFile, listings and FinalPath, and not by the attribute calls, Identify, delete,
    // remove and move, which act on the link itself.
    void AddLink(const std::string& path, const std::string& target);
    void AddFileLink(const std::string& path, const std::string& target);
    // A second name (hard link) for an existing file: both names share its bytes; its space is freed with the last.
    void AddHardLink(const std::string& path, const std::string& existing);
    // A drive letter for a folder of another drive, as SUBST or a share mapped twice makes one.
    void AddDriveAlias(char letter, const std::string& folder);
    // What the medium under a drive letter answers (nullopt, as by default: it does not answer).
    void SetDriveMedia(char letter, std::optional<DriveMedia> media) { driveMedia_[letter] = media; }
    int DriveMediaQueries() const { return driveMediaQueries_; }
    // Whether LinkNames can list a file's names (Windows can; Wine answers "not implemented").
    void SetLinkNamesListed(bool listed) { linkNamesListed_ = listed; }
    bool Exists(const std::string& path) const;
    bool FileExists(const std::string& path) const;
    bool FolderExists(const std::string& path) const;
    std::optional<std::string> FileContent(const std::string& path) const;  // nullopt unless a file
    std::uint32_t AttributesOf(const std::string& path) const;              // kInvalidAttributes when missing

    // --- Failures ---
    // The operation `op` on `path` fails with `error` (times < 0: every time; else that many times).
    // For ListDirectory give the folder; for CopyFile and MoveFile either side matches.
    void FailOperation(FsOp op, const std::string& path, std::uint32_t error, int times = -1);
    void FailListing(const std::string& folder, std::uint32_t error = ErrorCode::kAccessDenied);
    // Another process holds the file open: opening, deleting, moving and copying it fail with 32
    // (ERROR_SHARING_VIOLATION). For a folder: it is listed as usual, but removing or moving it (or a folder
    // above it) fails with 32.
    void LockFile(const std::string& path, bool locked = true);
    // Reads of the file fail from `offset` on (a bad sector); what lies before it reads as usual.
    void FailReadsFrom(const std::string& path, std::int64_t offset);
    // A folder whose names are told apart by case (as Windows allows per folder, and as a Wine drive on a
    // case-sensitive host shows them): "a.txt" and "A.txt" are two entries, found only by their exact name.
    // Throws when turning it off would merge two names.
    void SetCaseSensitive(const std::string& folder, bool caseSensitive = true);
    void ClearFailures();

    std::uint32_t ErrorMode() const { return errorMode_; }
    int CriticalErrorBoxes() const { return criticalErrorBoxes_; }
    const std::vector<RebootMove>& RebootMoves() const { return rebootMoves_; }

    // --- Registry ---
    void SetRegValue(RegRoot root, const std::string& key, const std::string& name, const RegValue& value);
    void SetRegString(RegRoot root, const std::string& key, const std::string& name, const std::string& text);
    // A string value as another program writes it through the wide calls (UTF-8 here).
    void SetRegText(RegRoot root, const std::string& key, const std::string& name, const std::string& utf8);
    void SetRegDword(RegRoot root, const std::string& key, const std::string& name, std::uint32_t number);
    void AddRegKey(RegRoot root, const std::string& key);
    std::optional<RegValue> RegValueOf(RegRoot root, const std::string& key, const std::string& name) const;
    // The text of a REG_SZ or REG_EXPAND_SZ value without its NUL; nullopt when missing or of another type.
    std::optional<std::string> RegStringOf(RegRoot root, const std::string& key, const std::string& name) const;
    bool HasRegKey(RegRoot root, const std::string& key) const;
    // Opening `key` (or a key below it) fails with `error`, for reading and for writing.
    void FailRegKey(RegRoot root, const std::string& key, std::uint32_t error = ErrorCode::kAccessDenied);

    // --- Clipboard: UTF-8 text, as WinOs reads it ---
    void SetClipboard(std::optional<std::string> text) { clipboard_ = std::move(text); }
    const std::optional<std::string>& Clipboard() const { return clipboard_; }
    int ClipboardEmptyCount() const { return clipboardEmptied_; }
    void SetClipboardFails(bool fails) { clipboardFails_ = fails; }  // OpenClipboard refuses

    // --- Message boxes: answers from the queue, else the handler, else the default answer, else
    // kIdOk for OK-only and OK/Cancel styles and kIdYes for Yes/No and Yes/No/Cancel. ---
    void QueueAnswer(int answer) { answers_.push_back(answer); }
    void SetDefaultAnswer(std::optional<int> answer) { defaultAnswer_ = answer; }
    void SetMessageBoxHandler(std::function<int(const MessageBoxCall&)> handler) { boxHandler_ = std::move(handler); }
    const std::vector<MessageBoxCall>& MessageBoxes() const { return messageBoxes_; }

    // --- Desktop windows ---
    void SetForegroundWindow(WindowId window) { foreground_ = window; }
    void SetCursorPos(Point point) { cursor_ = point; }
    void SetScreenSize(Size size) { screen_ = size; }
    // FindWindow answers `window` when the class (and the title, unless the caller gives an empty one)
    // match without regard to case. Unknown windows give 0.
    void AddWindow(const std::string& className, const std::string& title, WindowId window);
    void SetSendMessageResult(std::intptr_t result) { sendMessageResult_ = result; }
    const std::vector<FindWindowCall>& FindWindowCalls() const { return findWindowCalls_; }
    const std::vector<SendMessageCall>& SendMessageCalls() const { return sendMessageCalls_; }

    // --- Shell ---
    // Per drive letter; nullopt makes the query fail. Unset drives report an empty bin.
    void SetRecycleBin(char letter, std::optional<RecycleBinInfo> info);
    void SetRecycleBinEmptyResult(bool ok) { recycleBinEmptyOk_ = ok; }
    // ShellDelete answers this; with 0 it removes the paths (whole folder trees) from the file system
    // and, with kFofAllowUndo, counts them into their drive's recycle bin.
    void SetShellDeleteResult(int result) { shellDeleteResult_ = result; }
    void SetShellExecuteResult(bool ok) { shellExecuteOk_ = ok; }
    void QueueBrowseAnswer(std::optional<std::string> folder) { browseAnswers_.push_back(std::move(folder)); }
    const std::vector<RecycleBinEmptyCall>& RecycleBinEmptyCalls() const { return recycleBinEmptyCalls_; }
    const std::vector<ShellDeleteCall>& ShellDeleteCalls() const { return shellDeleteCalls_; }
    const std::vector<ShellExecuteCall>& ShellExecuteCalls() const { return shellExecuteCalls_; }
    const std::vector<ShellChangeNotifyCall>& ShellChangeNotifyCalls() const { return changeNotifyCalls_; }
    const std::vector<BrowseForFolderCall>& BrowseForFolderCalls() const { return browseCalls_; }

    // --- Power ---
    void SetShutdownPrivilegeFails(bool fails) { privilegeFails_ = fails; }
    void SetProcessUserSid(std::optional<std::string> sid) { processUserSid_ = std::move(sid); }
    void SetExitWindowsResult(bool ok) { exitWindowsOk_ = ok; }
    void SetVersion(OsVersion version) { version_ = version; }
    bool ShutdownPrivilegeEnabled() const { return privilegeEnabled_; }
    const std::vector<ExitWindowsCall>& ExitWindowsCalls() const { return exitWindowsCalls_; }

    // --- Time and locale ---
    void SetNow(const LocalTime& now) { now_ = now; }
    void SetTickCount(std::uint32_t ticks) { ticks_ = ticks; }
    // Every TickCount call advances the clock by `step` ms after answering (0: it stands still).
    void SetTickStep(std::uint32_t step) { tickStep_ = step; }
    void SetDecimalSeparator(char separator) { decimalSeparator_ = separator; }
    const std::vector<std::uint32_t>& SleepCalls() const { return sleepCalls_; }
    // A message posted to the thread's queue: the next WaitForMessages returns at once and takes it, as
    // the window's message processing would.
    void PostToQueue();
    struct MessageWait {
        std::uint32_t milliseconds = 0;  // the longest it would have waited
        bool woken = false;              // a message ended it; else it waited the time out
    };
    // Runs at the start of every WaitForMessages, with its number from 1: what other threads do meanwhile.
    std::function<void(std::size_t wait)> onMessageWait;
    const std::vector<MessageWait>& MessageWaits() const { return messageWaits_; }

    // --- Libraries ---
    // Registers a library under a full path or a bare module name ("HHCTRL.OCX"), both without regard
    // to case. With requireFile the path must also name a file of the fake file system to load.
    void RegisterLibrary(const std::string& pathOrModule, std::map<std::string, void*> functions,
                         bool requireFile = false);
    template <typename F>
    static void* Fn(F* function) {
        return reinterpret_cast<void*>(function);
    }
    const std::vector<std::string>& LoadLibraryCalls() const { return loadLibraryCalls_; }
    const std::vector<std::string>& BindFunctionCalls() const { return bindFunctionCalls_; }

    // --- Process ---
    void SetCommandLine(const std::string& commandLine) { commandLine_ = commandLine; }
    void SetModulePath(const std::string& path) { modulePath_ = path; }
    void SetLastError(std::uint32_t error);
    const std::optional<std::uint32_t>& ExitCode() const { return exitCode_; }

    // --- The call log: one readable line per Os call, e.g. "DeleteFile C:\a.txt",
    // "SetAttributes C:\a.txt 0x80", "MessageBoxEx Hinweis   0x1030", "WriteFile C:\a.txt 512". ---
    const std::vector<std::string>& Log() const;
    std::vector<std::string> LogStartingWith(const std::string& prefix) const;
    void ClearLog();

    // ===== Os =====
    std::string CommandLine() override;
    [[noreturn]] void ExitProcess(std::uint32_t exitCode) override;
    std::string ModulePath() override;
    std::uint32_t LastError() override;

    std::optional<RegValue> RegRead(RegRoot root, const std::string& key, const std::string& name) override;
    std::optional<std::string> RegReadText(RegRoot root, const std::string& key, const std::string& name) override;
    [[nodiscard]] bool RegWrite(RegRoot root, const std::string& key, const std::string& name,
                                const RegValue& value) override;
    [[nodiscard]] bool RegWriteText(RegRoot root, const std::string& key, const std::string& name,
                                    const std::string& utf8) override;
    [[nodiscard]] bool RegKeyExists(RegRoot root, const std::string& key) override;
    [[nodiscard]] bool RegDeleteValue(RegRoot root, const std::string& key, const std::string& name) override;
    [[nodiscard]] bool RegDeleteSubkey(RegRoot root, const std::string& key, const std::string& subkey) override;
    std::optional<std::vector<std::string>> RegSubkeys(RegRoot root, const std::string& key) override;

    std::optional<std::string> ClipboardText() override;
    void ClipboardEmpty() override;
    [[nodiscard]] bool ClipboardSetText(const std::string& text) override;

    int MessageBoxEx(WindowId owner, const std::string& text, const std::string& caption, std::uint32_t style,
                     std::uint16_t languageId) override;
    int MessageBox(WindowId owner, const std::string& text, const std::string& caption, std::uint32_t style) override;
    int MessageBoxExUtf8(WindowId owner, const std::string& textUtf8, const std::string& caption, std::uint32_t style,
                         std::uint16_t languageId) override;

    WindowId ForegroundWindow() override;
    Point CursorPos() override;
    Size ScreenSize() override;
    WindowId FindWindow(const std::string& className, const std::string& title) override;
    std::intptr_t SendMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam,
                              std::intptr_t lParam) override;

    std::unique_ptr<DirListing> ListDirectory(const std::string& pattern) override;
    std::uint32_t GetAttributes(const std::string& path) override;
    [[nodiscard]] bool SetAttributes(const std::string& path, std::uint32_t attributes) override;
    [[nodiscard]] bool CreateDirectory(const std::string& path) override;
    [[nodiscard]] bool RemoveDirectory(const std::string& path) override;
    [[nodiscard]] bool DeleteFile(const std::string& path) override;
    [[nodiscard]] bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) override;
    [[nodiscard]] bool MoveFile(const std::string& from, const std::string& to) override;
    [[nodiscard]] bool MoveFileAtReboot(const std::string& from, const std::string& to) override;
    std::unique_ptr<File> OpenFile(const std::string& path, FileMode mode) override;
    std::optional<ObjectIdentity> Identify(const std::string& path) override;
    std::optional<std::string> FinalPath(const std::string& path) override;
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
    std::optional<std::string> BrowseForFolder(WindowId owner, const std::string& title) override;

    [[nodiscard]] bool EnableShutdownPrivilege() override;
    std::optional<std::string> ProcessUserSid() override { return processUserSid_; }
    [[nodiscard]] bool ExitWindows(std::uint32_t flags, std::uint32_t reason) override;
    OsVersion Version() override;

    std::uint32_t TickCount() override;
    void Sleep(std::uint32_t milliseconds) override;
    bool WaitForMessages(std::uint32_t milliseconds) override;
    LocalTime Now() override;
    std::string DateTimeText(const LocalTime& time) override;
    char DecimalSeparator() override;

    LibHandle LoadLibrary(const std::string& path) override;
    void* BindFunction(LibHandle library, const std::string& name) override;

private:
    struct Injected {
        FsOp op;
        std::string key;
        std::uint32_t error;
        int times;
    };
    struct Library {
        std::map<std::string, void*> functions;
        bool requireFile = false;
    };
    struct Window {
        std::string className, title;
        WindowId id;
    };

    void Record(const std::string& line);
    int AskUser(MessageBoxCall call);
    bool Fail(std::uint32_t error);  // sets the last error, notes a system error box; returns false
    std::optional<std::uint32_t> InjectedError(FsOp op, const std::string& path);
    std::optional<std::uint32_t> RegKeyError(RegRoot root, const std::string& key) const;
    std::optional<char> DriveOfRoot(const std::string& root) const;

    std::shared_ptr<fake::Journal> journal_;
    std::unique_ptr<fake::FileSystem> fs_;
    std::unique_ptr<fake::Registry> registry_;

    std::vector<Injected> injected_;
    struct FailedKey {
        RegRoot root;
        std::vector<std::string> parts;  // upper case
        std::uint32_t error;
    };
    std::vector<FailedKey> failedRegKeys_;
    std::map<char, std::optional<DriveMedia>> driveMedia_;
    int driveMediaQueries_ = 0;
    std::uint32_t errorMode_ = 0;
    bool linkNamesListed_ = true;
    int criticalErrorBoxes_ = 0;
    std::vector<RebootMove> rebootMoves_;

    std::optional<std::string> clipboard_;
    int clipboardEmptied_ = 0;
    bool clipboardFails_ = false;

    std::deque<int> answers_;
    std::optional<int> defaultAnswer_;
    std::function<int(const MessageBoxCall&)> boxHandler_;
    std::vector<MessageBoxCall> messageBoxes_;

    WindowId foreground_ = 0x10010;
    Point cursor_{};
    Size screen_{1024, 768};
    std::vector<Window> windows_;
    std::intptr_t sendMessageResult_ = 0;
    std::vector<FindWindowCall> findWindowCalls_;
    std::vector<SendMessageCall> sendMessageCalls_;

    std::map<char, std::optional<RecycleBinInfo>> recycleBins_;
    bool recycleBinEmptyOk_ = true;
    int shellDeleteResult_ = 0;
    bool shellExecuteOk_ = true;
    std::deque<std::optional<std::string>> browseAnswers_;
    std::vector<RecycleBinEmptyCall> recycleBinEmptyCalls_;
    std::vector<ShellDeleteCall> shellDeleteCalls_;
    std::vector<ShellExecuteCall> shellExecuteCalls_;
    std::vector<ShellChangeNotifyCall> changeNotifyCalls_;
    std::vector<BrowseForFolderCall> browseCalls_;

    bool privilegeFails_ = false;
    std::optional<std::string> processUserSid_;
    bool privilegeEnabled_ = false;
    bool exitWindowsOk_ = true;
    OsVersion version_{6, 1, 7601, kPlatformWin32Nt};
    std::vector<ExitWindowsCall> exitWindowsCalls_;

    LocalTime now_{2024, 3, 5, 2, 14, 7, 9, 0};
    std::uint32_t ticks_ = 1'000'000;
    std::uint32_t tickStep_ = 0;
    char decimalSeparator_ = ',';
    std::vector<std::uint32_t> sleepCalls_;
    std::size_t queuedMessages_ = 0;
    std::vector<MessageWait> messageWaits_;

    std::map<std::string, std::unique_ptr<Library>> libraries_;  // by upper-case path or module name
    std::vector<std::string> loadLibraryCalls_;
    std::vector<std::string> bindFunctionCalls_;

    std::string commandLine_ = "C:\\Programme\\Orvanta\\Zelvar.exe";
    std::string modulePath_ = "C:\\Programme\\Orvanta\\Zelvar.exe";
    std::optional<std::uint32_t> exitCode_;
};

}  // namespace os
