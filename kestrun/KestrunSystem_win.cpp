// The Win32 services behind KestrunSystem.
#include "kestrun/KestrunSystem.h"

#include <windows.h>

#include <reason.h>
#include <shellapi.h>

namespace kestrun {
namespace {

static_assert(kMoveDelayUntilRebootReplaceExisting == (MOVEFILE_DELAY_UNTIL_REBOOT | MOVEFILE_REPLACE_EXISTING));
static_assert(kRestartQuestionStyle == (MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL));
static_assert(kAnswerYes == IDYES && kAnswerNo == IDNO);
static_assert(kExitRebootForce == (EWX_REBOOT | EWX_FORCE));
static_assert(kReasonPlannedOsUpgrade ==
              (SHTDN_REASON_FLAG_PLANNED | SHTDN_REASON_MAJOR_OPERATINGSYSTEM | SHTDN_REASON_MINOR_UPGRADE));
static_assert(kRecycleSilently == (FOF_SILENT | FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOERRORUI));
static_assert(kShowNormal == SW_SHOWNORMAL);

// Owns a kernel handle.
class Handle {
public:
    Handle() = default;
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (handle_ != nullptr) {
            CloseHandle(handle_);
        }
    }
    HANDLE* Receive() { return &handle_; }
    HANDLE Get() const { return handle_; }

private:
    HANDLE handle_ = nullptr;
};

class Win32KestrunSystem final : public KestrunSystem {
public:
    void Wait(unsigned milliseconds) override { Sleep(milliseconds); }

    bool CopyReplacing(const std::string& source, const std::string& destination) override {
        return CopyFileA(source.c_str(), destination.c_str(), FALSE) != FALSE;
    }

    void ScheduleMove(const std::string& source, const std::string& destination, std::uint32_t flags) override {
        MoveFileExA(source.c_str(), destination.c_str(), flags);
    }

    int Ask(const std::string& text, const std::string& caption, std::uint32_t style) override {
        return MessageBoxA(nullptr, text.c_str(), caption.c_str(), style);
    }

    bool EnableShutdownPrivilege() override {
        Handle token;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive())) {
            return false;
        }
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        if (!LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
            return false;
        }
        // Success with ERROR_NOT_ALL_ASSIGNED means the token does not hold the privilege at all.
        const BOOL adjusted = AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr);
        return adjusted && GetLastError() == ERROR_SUCCESS;
    }

    bool ExitSystem(std::uint32_t flags, std::uint32_t reason) override {
        return ExitWindowsEx(flags, reason) != FALSE;
    }

    void RemoveToRecycleBin(const std::string& folder, std::uint32_t flags) override {
        std::string list = folder;
        list.append(2, '\0');  // a list of one path, ended by two zero characters
        SHFILEOPSTRUCTA operation{};
        operation.hwnd = GetForegroundWindow();
        operation.wFunc = FO_DELETE;
        operation.pFrom = list.c_str();
        operation.pTo = nullptr;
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
            return 0;
        }
#pragma GCC diagnostic pop
        return info.dwMajorVersion;
    }

    void Start(const std::string& verb, const std::string& program, int showCommand) override {
        ShellExecuteA(nullptr, verb.empty() ? nullptr : verb.c_str(), program.c_str(), nullptr, nullptr,
                      showCommand);
    }
};

}  // namespace

std::unique_ptr<KestrunSystem> CreateKestrunSystem() { return std::make_unique<Win32KestrunSystem>(); }

}  // namespace kestrun
