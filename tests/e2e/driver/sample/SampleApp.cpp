// e2e_sample_app.exe: a small window with one control of each kind, driven by the driver's own tests.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/e2e/driver/sample/SampleControls.h"
#include "tests/e2e/driver/sample/SampleIds.h"

namespace sample {
namespace {

constexpr UINT_PTR kLateTimer = 1;
constexpr UINT kLateDelayMs = 700;

// Set in WinMain from "/exit=N" before the window exists. WM_DESTROY hands it to PostQuitMessage,
// so it becomes the WM_QUIT wParam that WinMain returns; with "/exit=3", "Beenden" ends the
// process with 3.
int exitCode = 0;
// The edit's previous window procedure, stored by Build when it subclasses the edit. EditProc
// passes every message other than Enter and Escape on to it.
WNDPROC originalEditProc = nullptr;

void SetStatus(HWND window, const std::string& text) { SetDlgItemTextA(window, kStatus, text.c_str()); }

// GetDlgItem finds only direct children, so the id is looked up in the main window, then the outer
// panel, then the inner panel, and the first match wins. Before Build has run (under /late), both
// panels are null and are skipped, so the result is null.
HWND Control(HWND window, int id) {
    HWND outer = GetDlgItem(window, kOuterPanel);
    HWND inner = outer ? GetDlgItem(outer, kInnerPanel) : nullptr;
    for (HWND parent : {window, outer, inner}) {
        if (HWND found = parent ? GetDlgItem(parent, id) : nullptr) return found;
    }
    return nullptr;
}

// The edit reports Enter and Escape, so that key presses can be seen to arrive.
LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    // Enter and Escape return 0 here and never reach the original procedure. The status goes to
    // the root window, because the edit is a child of the main window.
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        SetStatus(GetAncestor(edit, GA_ROOT), wParam == VK_RETURN ? "Taste: Enter" : "Taste: Escape");
        return 0;
    }
    return CallWindowProcA(originalEditProc, edit, message, wParam, lParam);
}

// Must run exactly once. A second call would create a second set of controls. It would also store
// EditProc as originalEditProc, so EditProc would forward to itself.
void Build(HWND window) {
    CreateControls(window);
    HWND edit = Control(window, kEdit);
    originalEditProc =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
}

// The bar's range is 0 to 200 and it starts at 40, so the first click sets 50 and shows
// "Fortschritt: 50". The status shows the computed position, not one read back from the bar.
void OnNext(HWND window) {
    HWND progress = Control(window, kProgress);
    int position = static_cast<int>(SendMessageA(progress, PBM_GETPOS, 0, 0)) + 10;
    SendMessageA(progress, PBM_SETPOS, position, 0);
    SetStatus(window, "Fortschritt: " + std::to_string(position));
}

// The German language id makes the buttons read "&Ja" and "&Nein". MB_SYSTEMMODAL makes the box
// topmost. Any result other than IDYES or IDNO shows "Antwort: ?".
void OnQuestion(HWND window) {
    int answer = MessageBoxExA(window, kQuestionText, kMessageCaption, MB_YESNO | MB_SYSTEMMODAL | MB_ICONWARNING,
                               MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN));
    SetStatus(window, answer == IDYES ? "Antwort: Ja" : answer == IDNO ? "Antwort: Nein" : "Antwort: ?");
}

// MessageBoxExA blocks until the box closes, so the status stays "Bereit" while the box is open.
void OnNotice(HWND window) {
    MessageBoxExA(window, kNoticeText, kMessageCaption, MB_SYSTEMMODAL | MB_ICONWARNING, 0);
    SetStatus(window, "Hinweis bestätigt");
}

// The buffer holds at most 1023 characters plus the terminator. GetDlgItemTextA returns the length
// without the zero, so +1 copies it too; "abc" allocates and copies 4 bytes.
void OnCopy(HWND window) {
    char text[1024] = {};
    int length = GetDlgItemTextA(window, kEdit, text, sizeof(text));
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(length) + 1);
    std::memcpy(GlobalLock(memory), text, static_cast<std::size_t>(length) + 1);
    GlobalUnlock(memory);
    // The && chain stops at the first failure, so EmptyClipboard and SetClipboardData run only
    // after a successful OpenClipboard.
    bool copied = OpenClipboard(window) && EmptyClipboard() && SetClipboardData(CF_TEXT, memory) != nullptr;
    CloseClipboard();
    // The clipboard owns the memory only after SetClipboardData succeeds; otherwise it is freed
    // here.
    if (!copied) GlobalFree(memory);
    SetStatus(window, copied ? "Kopiert" : "Kopieren fehlgeschlagen");
}

void OnPaste(HWND window) {
    if (!OpenClipboard(window)) {
        SetStatus(window, "Zwischenablage belegt");
        return;
    }
    std::string text;
    bool hadText = false;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        // The text is copied into a std::string before GlobalUnlock, because the locked pointer is
        // valid only until then.
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
        hadText = true;
    }
    // The clipboard is emptied after every paste, whether or not it held text;
    // ClipboardHandOverTest expects it to be empty afterwards. With no text, the edit is set to an
    // empty string.
    EmptyClipboard();
    CloseClipboard();
    SetDlgItemTextA(window, kEdit, text.c_str());
    SetStatus(window, hadText ? "Eingefügt" : "Zwischenablage leer");
}

// The combo-ex reports only its index. The plain combo reports the item's text, so choosing index
// 2 shows "Auswahl: Peter Gutmann Methode - 35 Durchgänge". If the selection is CB_ERR, the buffer
// stays zeroed and only "Auswahl: " is shown.
void OnComboChange(HWND window, int id) {
    HWND combo = Control(window, id);
    int selection = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
    if (id == kComboEx) {
        SetStatus(window, "AuswahlEx: " + std::to_string(selection));
        return;
    }
    char text[256] = {};
    SendMessageA(combo, CB_GETLBTEXT, selection, reinterpret_cast<LPARAM>(text));
    SetStatus(window, std::string("Auswahl: ") + text);
}

// Notifications from controls in the panels arrive here through PanelProc, still carrying the
// control's own id.
void OnCommand(HWND window, int id, int code) {
    if (code == CBN_SELCHANGE && (id == kCombo || id == kComboEx)) return OnComboChange(window, id);
    if (code != BN_CLICKED) return;
    switch (id) {
        case kNextButton: return OnNext(window);
        case kQuestionButton: return OnQuestion(window);
        case kNoticeButton: return OnNotice(window);
        case kCopyButton: return OnCopy(window);
        case kPasteButton: return OnPaste(window);
        case kExitButton: DestroyWindow(window); return;
        case kCheckBox:
            // The check box is a child of the outer panel, so its state is read through the panel
            // and not the main window.
            SetStatus(window,
                      IsDlgButtonChecked(GetDlgItem(window, kOuterPanel), kCheckBox) ? "Haken: an" : "Haken: aus");
            return;
        default: return;
    }
}

LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            // Any occurrence of "/late" anywhere in the command line delays Build until the timer
            // fires.
            if (std::strstr(GetCommandLineA(), kLateArgument)) {
                SetTimer(window, kLateTimer, kLateDelayMs, nullptr);
            } else {
                Build(window);
            }
            return 0;
        case WM_TIMER:
            // kLateTimer is the only timer. It is killed before Build so that Build runs once.
            KillTimer(window, kLateTimer);
            Build(window);
            return 0;
        case WM_COMMAND: OnCommand(window, LOWORD(wParam), HIWORD(wParam)); return 0;
        case WM_DESTROY: PostQuitMessage(exitCode); return 0;
        default: return DefWindowProcA(window, message, wParam, lParam);
    }
}

// atoi reads the digits after "/exit=": "/exit=7" gives 7. Absent or without digits, the result is
// 0.
int ExitCodeArgument() {
    const char* found = std::strstr(GetCommandLineA(), kExitArgument);
    return found ? std::atoi(found + std::strlen(kExitArgument)) : 0;
}

}  // namespace
}  // namespace sample

// Common controls are initialised and the panel class registered before the main window is
// created, because WM_CREATE may call Build at once, and Build needs both.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls{
        sizeof(controls), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS | ICC_LISTVIEW_CLASSES | ICC_USEREX_CLASSES};
    InitCommonControlsEx(&controls);
    sample::exitCode = sample::ExitCodeArgument();
    sample::RegisterPanelClass(instance);
    WNDCLASSA mainClass{};
    mainClass.lpfnWndProc = sample::MainProc;
    mainClass.hInstance = instance;
    mainClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // System colour brushes are given as the colour index plus one.
    mainClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    mainClass.lpszClassName = sample::kWindowClass;
    RegisterClassA(&mainClass);
    HWND window = CreateWindowExA(0, sample::kWindowClass, sample::kTitle, WS_OVERLAPPEDWINDOW, 40, 40, 496, 400,
                                  nullptr, nullptr, instance, nullptr);
    // Exit code 2 means the main window could not be created, the same code e2e_keepalive.exe uses
    // when its setup fails.
    if (window == nullptr) return 2;
    // With "/hidden" the window is never shown, but its controls are still built.
    if (!std::strstr(GetCommandLineA(), sample::kHiddenArgument)) ShowWindow(window, showCommand);
    MSG msg;
    // GetMessageA returns 0 on WM_QUIT and -1 on error; either ends the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // After WM_QUIT, wParam holds the exitCode passed to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}
