// e2e_keepalive.exe: holds Wine's desktop (and with it the clipboard) alive for a whole end-to-end test run.
//
//   e2e_keepalive.exe [--event NAME] [--ready-file PATH] [--stop-file PATH]   runs until told to stop
//   e2e_keepalive.exe --stop [--event NAME]                                   tells running instances to stop
//
// It stops on WM_CLOSE to its message-only window (class "ZelvarE2eKeepAlive"), when the named event is set
// (which --stop does) or when the stop file exists. PATH may be a Windows or a host path. The ready file is
// written once the window exists, so a script can wait for it before the tests start.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "tests/e2e/driver/Text.h"
#include "tests/e2e/driver/WineHost.h"

namespace {

constexpr char kWindowClass[] = "ZelvarE2eKeepAlive";
constexpr char kDefaultEvent[] = "ZelvarE2eKeepAliveStop";
constexpr DWORD kStopFilePollMs = 200;

struct Options {
    bool stop = false;
    std::string event = kDefaultEvent;
    std::string readyFile;
    std::string stopFile;
};

Options ParseOptions() {
    Options options;
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    auto text = [&](int i) { return e2e::AnsiFromWide(arguments[i]); };
    // Host paths arrive as Unicode from UTF-8: map them to Windows paths before they become ANSI.
    auto path = [&](int i) {
        std::wstring wide = arguments[i];
        if (wide.empty() || wide[0] != L'/') return e2e::AnsiFromWide(wide);
        return e2e::WindowsPath(e2e::Utf8FromWide(wide)).value_or(std::string());
    };
    for (int i = 1; i < count; ++i) {
        std::string argument = text(i);
        bool hasValue = i + 1 < count;
        if (argument == "--stop") {
            options.stop = true;
        } else if (argument == "--event" && hasValue) {
            options.event = text(++i);
        } else if (argument == "--ready-file" && hasValue) {
            options.readyFile = path(++i);
        } else if (argument == "--stop-file" && hasValue) {
            options.stopFile = path(++i);
        }
    }
    LocalFree(arguments);
    return options;
}

LRESULT CALLBACK KeepAliveProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool FileExists(const std::string& path) {
    return !path.empty() && GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WriteReadyFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    std::string pid = std::to_string(GetCurrentProcessId()) + "\n";
    DWORD written = 0;
    BOOL ok = WriteFile(file, pid.data(), static_cast<DWORD>(pid.size()), &written, nullptr);
    CloseHandle(file);
    return ok != FALSE;
}

// Returns the exit code: 0 when asked to stop, 2 when the window or event could not be made.
int Run(const Options& options) {
    HANDLE stopEvent = CreateEventA(nullptr, TRUE, FALSE, options.event.c_str());
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = KeepAliveProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, kWindowClass, kWindowClass, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  windowClass.hInstance, nullptr);
    if (stopEvent == nullptr || window == nullptr) return 2;
    if (!options.readyFile.empty() && !WriteReadyFile(options.readyFile)) return 2;

    for (;;) {
        DWORD woken = MsgWaitForMultipleObjects(1, &stopEvent, FALSE, kStopFilePollMs, QS_ALLINPUT);
        if (woken == WAIT_OBJECT_0 || FileExists(options.stopFile)) {
            DestroyWindow(window);
            break;
        }
        MSG msg;
        bool quit = false;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) quit = true;
            DispatchMessageA(&msg);
        }
        if (quit) break;
    }
    CloseHandle(stopEvent);
    return 0;
}

// Returns 0 when an instance was waiting on the event, 1 when none runs.
int SignalStop(const Options& options) {
    HANDLE stopEvent = OpenEventA(EVENT_MODIFY_STATE, FALSE, options.event.c_str());
    if (stopEvent == nullptr) return 1;
    SetEvent(stopEvent);
    CloseHandle(stopEvent);
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Options options = ParseOptions();
    return options.stop ? SignalStop(options) : Run(options);
}
