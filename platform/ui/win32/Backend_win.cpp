// The Win32 application backend: the hidden application window, the message loops, text measuring and frames.
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/win32/FileDialog_win.h"
#include "platform/ui/win32/Win32Ui_win.h"

namespace ui::win32 {

namespace {

// Class name of the hidden application window. The constructor registers it in
// RegisterApplicationClass before CreateWindowExW names it.
constexpr wchar_t kApplicationClass[] = L"TApplication";

// The application window stands for the program (its title is the task-bar text). Closing it
// closes the main form, as closing the main form's own window would.
LRESULT CALLBACK ApplicationProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only WM_CLOSE is handled here; every other message gets the default processing.
    if (message != WM_CLOSE) return DefWindowProcW(window, message, wParam, lParam);
    Guard("application window", [] {
        Application* application = Application::Current();
        if (!application) return;
        if (Form* main = application->MainForm()) {
            // With a main form, the close is passed on only while its close command is enabled, so
            // a form that blocks closing also blocks it from the task bar. Without a main form the
            // application ends directly.
            if (main->CloseCommandEnabled()) main->Close();
        } else {
            application->Terminate();
        }
    });
    // Returning 0 instead of calling DefWindowProcW keeps the application window alive, because
    // the default WM_CLOSE would destroy it.
    return 0;
}

// The registration result is not checked. If it fails, CreateWindowExW fails too and window_ stays
// null, which TitleChanged, Handle and the destructor all tolerate.
void RegisterApplicationClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ApplicationProc;
    wc.hInstance = ProgramInstance();
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kApplicationClass;
    RegisterClassExW(&wc);
}

void InitCommonControls() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    // These classes cover the controls the widgets use: animation, progress, up-down, list view
    // and the extended combo box (USEREX). The constructor runs this before any control window can
    // be made.
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_USEREX_CLASSES | ICC_ANIMATE_CLASS |
                     ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS | ICC_LISTVIEW_CLASSES;
    InitCommonControlsEx(&controls);
}

// The windows a modal form shuts off while it runs: every other visible, enabled top-level window
// of this thread.
struct DisabledWindows {
    HWND modal;
    std::vector<HWND> windows;
};

// Records only the windows it actually disables. A window that was already hidden or disabled is
// left alone and is not re-enabled afterwards. Returning TRUE continues the enumeration.
BOOL CALLBACK DisableOne(HWND window, LPARAM data) {
    auto* disabled = reinterpret_cast<DisabledWindows*>(data);
    if (window != disabled->modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        disabled->windows.push_back(window);
    }
    return TRUE;
}

BOOL CALLBACK StopClip(HWND window, LPARAM) {
    wchar_t className[32] = {};
    // ACM_STOP returns once the control's playing thread has ended.
    if (GetClassNameW(window, className, 32) && lstrcmpiW(className, ANIMATE_CLASSW) == 0) {
        SendMessageW(window, ACM_STOP, 0, 0);
    }
    return TRUE;
}

BOOL CALLBACK StopClipsOf(HWND window, LPARAM) {
    // EnumChildWindows walks all descendants, not just direct children, so clips inside panels and
    // pages stop as well.
    EnumChildWindows(window, StopClip, 0);
    return TRUE;
}

class Win32AppBackend : public AppBackend {
public:
    // The common controls and the container class are set up before any window exists. The
    // application window is created at zero size and without WS_VISIBLE, so it never shows as a
    // window of its own.
    Win32AppBackend() {
        InitCommonControls();
        EnsureContainerClass();
        RegisterApplicationClass();
        const Application* application = Application::Current();
        // The application title is a Windows-1252 program text, so it goes through UTF-8 before
        // being widened for the wide API.
        const std::wstring title = Wide(text::Windows1252ToUtf8(application ? application->Title() : "Zelvar"));
        window_ = CreateWindowExW(0, kApplicationClass, title.c_str(),
                                  WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                                  nullptr, nullptr, ProgramInstance(), nullptr);
    }

    ~Win32AppBackend() override {
        if (window_) DestroyWindow(window_);
    }

    // Copying is deleted so that two objects never destroy the same window in their destructors.
    Win32AppBackend(const Win32AppBackend&) = delete;
    Win32AppBackend& operator=(const Win32AppBackend&) = delete;

    void RunLoop(Application& application) override {
        MSG msg;
        while (!application.Terminated()) {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) {
                // A quit that the application did not ask for still ends it.
                if (!application.Terminated()) application.Terminate();
                break;
            }
            // A GetMessageW error (-1) leaves the loop without marking the application terminated.
            if (got < 0) break;
            DispatchOne(msg);
        }
    }

    void ProcessMessages() override {
        MSG msg;
        // PeekMessageW does not block, so this returns as soon as the queue is empty.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The quit is taken from the queue, as the forms library does; Terminated() now
                // tells every loop to end.
                Application* application = Application::Current();
                if (application && !application->Terminated()) application->Terminate();
                break;
            }
            DispatchOne(msg);
        }
    }

    void RunModal(Form& form) override {
        WindowPeer* peer = PeerOf(&form);
        HWND modal = peer ? peer->Window() : nullptr;
        DisabledWindows disabled{modal, {}};
        // EnumThreadWindows reaches only top-level windows, so the modal form's own children are
        // never disabled.
        EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(&disabled));

        Application* application = Application::Current();
        MSG msg;
        // The result is checked before each wait, so a handler that sets ModalResult ends the loop
        // right after its message is dispatched.
        while (form.ModalResult() == kModalNone && !(application && application->Terminated())) {
            const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
            if (got == 0) {
                // A WM_QUIT taken here marks the application terminated, so the outer RunLoop ends
                // too, even though the quit message itself is gone.
                if (application && !application->Terminated()) application->Terminate();
                break;
            }
            if (got < 0) break;
            DispatchOne(msg);
        }

        // Owners come back before the modal window goes, so that the activation returns to them.
        for (HWND window : disabled.windows) {
            if (IsWindow(window)) EnableWindow(window, TRUE);
        }
        // The form is hidden, not destroyed, so it can be shown modally again. Without a peer
        // there is nothing to hide.
        if (modal && IsWindow(modal)) ShowWindow(modal, SW_HIDE);
    }

    void Terminate() override { PostQuitMessage(0); }

    void StopClips() override { EnumThreadWindows(GetCurrentThreadId(), StopClipsOf, 0); }

    void TitleChanged(const std::string& utf8) override {
        if (window_) SetWindowTextUtf8(window_, utf8);
    }

    // Gives 0 when the application window could not be created.
    os::WindowId Handle() const override { return reinterpret_cast<os::WindowId>(window_); }

    int TextWidth(const Font& font, const std::string& utf8) override {
        HDC dc = GetDC(nullptr);
        if (!dc) return 0;
        HGDIOBJ previous = SelectObject(dc, FontFor(font));
        SIZE size{};
        const std::wstring text = Wide(utf8);
        // The width is measured on the UTF-16 text with the control's font selected into a screen
        // DC. The old font is restored before the DC is released.
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
        SelectObject(dc, previous);
        ReleaseDC(nullptr, dc);
        return size.cx;
    }

    os::Size FrameSize(const FormStyle& style) override {
        RECT frame{0, 0, 0, 0};
        // AdjustWindowRectEx grows an empty rectangle by the caption and borders. For example,
        // {-3,-22,3,3} gives a size of 6 by 25. WS_CLIPCHILDREN matches the style FormPeer::Create
        // uses.
        AdjustWindowRectEx(&frame, FormStyleBits(style) | WS_CLIPCHILDREN, FALSE, FormExStyleBits(style));
        return {frame.right - frame.left, frame.bottom - frame.top};
    }

    std::optional<std::string> OpenFileDialog(Form* owner, const std::string& title, const std::string& filter,
                                              const std::string& initialDir, const std::string& fileName) override {
        WindowPeer* peer = PeerOf(owner);
        // With no owner form, or an owner that has no window, the application window owns the
        // dialog.
        return ShowOpenFileDialog(peer ? peer->Window() : window_, title, filter, initialDir, fileName);
    }

private:
    HWND window_ = nullptr;
};

}  // namespace

}  // namespace ui::win32

namespace ui {

std::unique_ptr<AppBackend> CreateAppBackend() { return std::make_unique<win32::Win32AppBackend>(); }

}  // namespace ui
