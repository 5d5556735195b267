// ZelvarSend.exe: the target of Explorer's "Send To" entries and verbs. It puts the selected paths on the
// clipboard as Unicode text, one per line, and starts Zelvar.exe from its own folder with the entry's switch;
// the free-space and recycle-bin tasks get their switch (and the drive) alone.
#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/UniqueHandle.h"
#include "tools/send/Gather.h"
#include "tools/send/SendRequest.h"

namespace {

using zelvar_send::SendRequest;
using zelvar_send::SendStatus;

constexpr wchar_t kCaption[] = L"Orvanta";
constexpr wchar_t kWindowClass[] = L"ZelvarSendClipboardOwner";
// Zelvar empties the clipboard as soon as it has read it; waiting longer than this means it never will.
constexpr DWORD kHandOverTimeoutMs = 120000;

enum ExitCode : int { kDone = 0, kBadArguments = 2, kNoZelvar = 3, kNoClipboard = 4, kNoStart = 5 };

int Fail(const std::wstring& text, int code) {
    MessageBoxW(nullptr, text.c_str(), kCaption, MB_OK | MB_ICONWARNING | MB_SETFOREGROUND);
    return code;
}

std::vector<std::wstring> ArgumentsBehindProgram() {
    int count = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments;
    for (int i = 1; argv != nullptr && i < count; ++i) arguments.emplace_back(argv[i]);
    if (argv != nullptr) LocalFree(argv);
    return arguments;
}

// A buffer filled by a call that reports the length it needs when the buffer is too small.
template <typename Call>
std::wstring Filled(Call call) {
    std::wstring text(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = call(text.data(), static_cast<DWORD>(text.size()));
        if (length == 0) return L"";
        if (length < text.size()) {
            text.resize(length);
            return text;
        }
        text.resize(length);
    }
}

// The drive's own current folder, which "X:name" is relative to; the name "X:" has nothing the
// system's clean-up could change.
std::optional<std::wstring> DriveCurrentFolder(wchar_t drive) {
    const std::wstring name{drive, L':'};
    std::wstring folder =
        Filled([&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(name.c_str(), size, buffer, nullptr); });
    if (folder.empty()) return std::nullopt;
    return folder;
}

// Explorer passes full paths; anything else is made full here, against the folder the caller was in,
// so Zelvar (started in its own folder) acts on exactly what was named. Not with GetFullPathNameW: it
// drops trailing dots and blanks, so "report." would become "report", another file, and "q\.. " the
// folder q itself.
bool MakeFull(std::wstring& path, const std::wstring& callerFolder) {
    const std::optional<std::wstring> full = zelvar_send::MakeFullPath(path, callerFolder, DriveCurrentFolder);
    if (!full) return false;
    path = *full;
    return true;
}

std::wstring OwnFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return L"";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return path.substr(0, path.find_last_of(L'\\'));
}

bool clipboardTaken = false;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROYCLIPBOARD) clipboardTaken = true;
    return DefWindowProcW(window, message, wParam, lParam);
}

// The clipboard's owner: it learns when Zelvar empties the clipboard, and while it pumps messages it
// also keeps Wine's desktop, and with it the clipboard text, alive until then.
class OwnerWindow {
public:
    OwnerWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = OwnerProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kWindowClass;
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                                  nullptr);
    }
    ~OwnerWindow() {
        if (window_ != nullptr) DestroyWindow(window_);
    }
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    HWND Get() const { return window_; }

private:
    HWND window_ = nullptr;
};

bool PutOnClipboard(HWND owner, const std::wstring& text) {
    const SIZE_T bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return false;
    void* data = GlobalLock(memory);
    if (data == nullptr) {
        GlobalFree(memory);
        return false;
    }
    CopyMemory(data, text.c_str(), bytes);
    GlobalUnlock(memory);
    bool open = false;
    for (int attempt = 0; attempt < 50 && !open; ++attempt) {
        open = OpenClipboard(owner) != FALSE;
        if (!open) Sleep(20);
    }
    bool placed = false;
    if (open) {
        placed = EmptyClipboard() && SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        CloseClipboard();
    }
    if (!placed) GlobalFree(memory);
    // Our own EmptyClipboard above sent WM_DESTROYCLIPBOARD to nobody else; start counting from here.
    clipboardTaken = false;
    return placed;
}

bool StartZelvar(const std::wstring& folder, const std::wstring& zelvar, const std::wstring& switchText,
                 PROCESS_INFORMATION& process) {
    // Nothing may follow the switch: Zelvar deletes the file that the text behind it names.
    std::wstring commandLine = L"\"" + zelvar + L"\" " + switchText;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // Started in its own folder, so Zelvar holds no handle on a folder it is asked to remove.
    return CreateProcessW(zelvar.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                          &startup, &process) != FALSE;
}

void WaitUntilTaken(HANDLE zelvarProcess) {
    const DWORD start = GetTickCount();
    while (!clipboardTaken) {
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= kHandOverTimeoutMs) return;
        const DWORD woke =
            MsgWaitForMultipleObjects(1, &zelvarProcess, FALSE, kHandOverTimeoutMs - elapsed, QS_ALLINPUT);
        if (woke != WAIT_OBJECT_0 + 1) return;  // Zelvar ended, or the wait failed
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
}

// The free-space and recycle-bin tasks read no clipboard, so nothing is handed over and nothing waited for.
int StartWithoutSelection(const std::wstring& switchText) {
    const std::wstring folder = OwnFolder();
    const std::wstring zelvar = folder + L"\\Zelvar.exe";
    if (folder.empty() || GetFileAttributesW(zelvar.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return Fail(L"Zelvar.exe kann nicht gefunden werden. Neuinstallation könnte das Problem lösen!", kNoZelvar);
    }
    const std::wstring prefix = L"/wipethedrive/";
    if (switchText.rfind(prefix, 0) == 0 &&
        GetDriveTypeW(switchText.substr(prefix.size()).c_str()) <= DRIVE_NO_ROOT_DIR) {
        return Fail(L"Das Laufwerk " + switchText.substr(prefix.size()) + L" ist nicht vorhanden.", kBadArguments);
    }
    SetCurrentDirectoryW(folder.c_str());
    PROCESS_INFORMATION process{};
    if (!StartZelvar(folder, zelvar, switchText, process))
        return Fail(L"Zelvar.exe kann nicht gestartet werden.", kNoStart);
    const handles::KernelHandle thread(process.hThread);
    const handles::KernelHandle zelvarProcess(process.hProcess);
    return kDone;
}

int Run() {
    SendRequest request = zelvar_send::ParseSendArguments(ArgumentsBehindProgram());
    switch (request.status) {
        case SendStatus::Ok: break;
        case SendStatus::NoSwitch:
        case SendStatus::UnknownSwitch:
            return Fail(
                L"ZelvarSend wird über \"Senden an\" und das Kontextmenü im Explorer aufgerufen.\n"
                L"Aufruf: ZelvarSend.exe /TweakShredder/ | /decrypt/ | /encrypt/ | /split/ Pfad ...\n"
                L"oder: ZelvarSend.exe /wipethedrive/ Laufwerk:\\ | /recyclebin",
                kBadArguments);
        case SendStatus::NoPaths: return Fail(L"Es wurden keine Dateien oder Ordner übergeben.", kBadArguments);
        case SendStatus::BadPath: return Fail(L"Ein übergebener Name ist kein gültiger Pfad.", kBadArguments);
        case SendStatus::BadDrive:
            return Fail(L"Es wurde kein Laufwerk in der Form \"D:\\\" übergeben.", kBadArguments);
    }
    if (!request.usesClipboard) return StartWithoutSelection(request.switchText);
    const std::wstring callerFolder =
        Filled([](wchar_t* buffer, DWORD size) { return GetCurrentDirectoryW(size, buffer); });
    for (std::wstring& path : request.paths) {
        if (!MakeFull(path, callerFolder))
            return Fail(L"Der Pfad\n" + path + L"\nkann nicht gelesen werden.", kBadArguments);
    }
    // Explorer starts a verb once per selected object: the first ZelvarSend hands over the whole selection.
    std::optional<std::vector<std::wstring>> selection =
        zelvar_send::GatherSelection(request.switchText, request.paths);
    if (!selection) return kDone;
    request.paths = std::move(*selection);
    const std::wstring folder = OwnFolder();
    const std::wstring zelvar = folder + L"\\Zelvar.exe";
    if (folder.empty() || GetFileAttributesW(zelvar.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return Fail(L"Zelvar.exe kann nicht gefunden werden. Neuinstallation könnte das Problem lösen!", kNoZelvar);
    }
    SetCurrentDirectoryW(folder.c_str());
    const OwnerWindow owner;
    // Without our text on the clipboard Zelvar would act on whatever the clipboard held before.
    if (owner.Get() == nullptr || !PutOnClipboard(owner.Get(), zelvar_send::ClipboardText(request.paths))) {
        return Fail(L"Die Auswahl kann nicht an Zelvar übergeben werden (Zwischenablage nicht verfügbar).",
                    kNoClipboard);
    }
    PROCESS_INFORMATION process{};
    if (!StartZelvar(folder, zelvar, request.switchText, process)) {
        if (OpenClipboard(owner.Get())) {
            EmptyClipboard();
            CloseClipboard();
        }
        return Fail(L"Zelvar.exe kann nicht gestartet werden.", kNoStart);
    }
    const handles::KernelHandle thread(process.hThread);
    const handles::KernelHandle zelvarProcess(process.hProcess);
    WaitUntilTaken(zelvarProcess.Get());
    return kDone;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return Run(); }
