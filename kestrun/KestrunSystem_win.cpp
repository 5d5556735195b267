// The Win32 services behind KestrunSystem.
#include "kestrun/KestrunSystem.h"

#include <windows.h>

#include <reason.h>
#include <shellapi.h>

#include "kestrun/KestrunObjects_win.h"
#include "platform/win32/ShutdownPrivilege.h"

namespace kestrun {
namespace {

// Each check stops the build if a shared constant differs from the Win32 value it is handed to, so
// callers can pass these constants straight to the calls below.
static_assert(kMoveDelayUntilRebootReplaceExisting == (MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING));
static_assert(kRestartQuestionStyle == (MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL));
static_assert(kAnswerYes == IDYES && kAnswerNo == IDNO);
static_assert(kExitRebootForce == (EWX_REBOOT | EWX_FORCE));
static_assert(kReasonPlannedOsUpgrade ==
              (SHTDN_REASON_FLAG_PLANNED | SHTDN_REASON_MAJOR_OPERATINGSYSTEM | SHTDN_REASON_MINOR_UPGRADE));
static_assert(kRecycleSilently == (FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOERRORUI));
static_assert(kShowNormal == SW_SHOWNORMAL);

// Calls a Win32 function that fills a buffer and returns the length it needs when the buffer is too
// small; empty on failure.
template <typename Call>
std::string CallWithBuffer(Call call) {
    // The buffer starts at MAX_PATH. A returned length below the buffer size counts the characters
    // written; a larger one is the size needed, so the buffer grows. For example, a 300-character
    // result first returns 301, the buffer becomes 302, and the second call returns 300.
    std::string text(MAX_PATH, '\0');
    // Three tries bound the loop when the needed length keeps changing between calls; running out
    // of tries gives empty, the same as a failure.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD length = call(text.data(), static_cast<DWORD>(text.size()));
        if (length == 0) return {};
        if (length < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(length + 1);
    }
    return {};
}

// Most overrides hand their strings to one ANSI Win32 or shell call and turn a BOOL into bool.
class Win32KestrunSystem final : public KestrunSystem {
public:
    void Wait(unsigned milliseconds) override { Sleep(milliseconds); }

    bool CopyReplacing(const std::string& source, const std::string& destination) override {
        return CopyFileA(source.c_str(), destination.c_str(), FALSE) != FALSE;
    }

    void ScheduleMove(const std::string& source, const std::string& destination, std::uint32_t flags) override {
        // The result of MoveFileExA is not passed back; the caller's flags decide whether the move
        // happens now or is only recorded.
        MoveFileExA(source.c_str(), destination.c_str(), flags);
    }

    int Ask(const std::string& text, const std::string& caption, std::uint32_t style) override {
        // MessageBoxA returns the pressed button's code, which the checks above tie to kAnswerYes
        // and kAnswerNo, or 0 when no box could be shown.
        return MessageBoxA(nullptr, text.c_str(), caption.c_str(), style);
    }

    bool EnableShutdownPrivilege() override { return handles::EnableShutdownPrivilege(); }

    bool ExitSystem(std::uint32_t flags, std::uint32_t reason) override {
        return ExitWindowsEx(flags, reason) != FALSE;
    }

    void RemoveToRecycleBin(const std::string& folder, std::uint32_t flags) override {
        std::string list = folder;
        list.append(2, '\0');  // a list of one path, ended by two zero characters
        SHFILEOPSTRUCTA operation{};
        // The foreground window owns any dialog the shell shows during the operation.
        operation.hwnd = GetForegroundWindow();
        operation.wFunc = FO_DELETE;
        operation.pFrom = list.c_str();
        operation.pTo = nullptr;
        // The caller's flags decide how the folder goes; with kRecycleSilently, FOF_ALLOWUNDO
        // sends it to the recycle bin and no confirmation or error box appears.
        operation.fFlags = static_cast<FILEOP_FLAGS>(flags);
        static_cast<void>(SHFileOperationA(&operation));
    }

    unsigned WindowsMajorVersion() override {
        OSVERSIONINFOA info{};
        info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        // The major version is all we need, and it decides only the verb.
        if (!GetVersionExA(&info)) {
            // A major version of 0 marks that the version could not be read.
            return 0;
        }
#pragma GCC diagnostic pop
        return info.dwMajorVersion;
    }

    // The path is first resolved against the current folder, then expanded to long names, so
    // "C:\PROGRA~1\x" becomes "C:\Program Files\x". When the long form cannot be had, for example
    // because the path does not exist, the resolved path is returned; an empty resolved path stays
    // empty.
    std::string FullPath(const std::string& path) override {
        std::string full = CallWithBuffer(
            [&](char* buffer, DWORD size) { return GetFullPathNameA(path.c_str(), size, buffer, nullptr); });
        // A short 8.3 name must not hide that two spellings name the same folder.
        std::string longName =
            CallWithBuffer([&](char* buffer, DWORD size) { return GetLongPathNameA(full.c_str(), buffer, size); });
        return longName.empty() ? full : longName;
    }

    std::string ProgramFolder() override {
        std::string program(MAX_PATH, '\0');
        for (;;) {
            // A length equal to the buffer size means the name was cut off, so the buffer doubles
            // from 260 to 520 and the call is repeated.
            const DWORD length = GetModuleFileNameA(nullptr, program.data(), static_cast<DWORD>(program.size()));
            if (length == 0) return {};
            if (length < program.size()) {
                program.resize(length);
                break;
            }
            program.resize(program.size() * 2);  // cut off: try again with more room
        }
        // Only the file name is cut off: "C:\Kestrun\kestrun.exe" gives "C:\Kestrun", and a name
        // without a backslash gives empty.
        const size_t lastBackslash = program.rfind('\\');
        return lastBackslash == std::string::npos ? std::string() : program.substr(0, lastBackslash);
    }

    std::optional<ObjectInfo> Inspect(const std::string& path, bool followLink) override {
        return win::InspectObject(path, followLink);
    }

    std::string LandingPath(const std::string& path) override { return win::LandingPathOf(path); }

    std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) override {
        return win::ListFolderEntries(folder);
    }

    bool RemoveLink(const std::string& path, const ObjectIdentity& expected) override {
        return win::RemoveLinkItself(path, expected);
    }

    void Start(const std::string& verb, const std::string& program, int showCommand) override {
        // An empty verb passes null, so the shell uses the file's default verb.
        ShellExecuteA(nullptr, verb.empty() ? nullptr : verb.c_str(), program.c_str(), nullptr, nullptr, showCommand);
    }
};

}  // namespace

// The caller owns the returned object.
std::unique_ptr<KestrunSystem> CreateKestrunSystem() { return std::make_unique<Win32KestrunSystem>(); }

}  // namespace kestrun
