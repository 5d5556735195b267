// Windows that hold controls (forms, panels; pages have their own file) and route their children's messages.
#include <set>

#include "platform/ui/Widgets.h"
#include "platform/ui/win32/Win32Ui_win.h"

namespace ui::win32 {

namespace {

constexpr wchar_t kContainerClass[] = L"ZelvarContainer";

// Every class registered here uses ContainerProc. CS_DBLCLKS lets double clicks through. A class
// that already exists counts as success, so registering again is harmless.
bool RegisterOwnClass(const wchar_t* name, HICON icon) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ContainerProc;
    wc.hInstance = ProgramInstance();
    wc.hIcon = icon;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = name;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HICON ProgramIcon() {
    // Uses the program's MAINICON resource, falling back to the stock application icon when that
    // resource is absent.
    HICON icon = LoadIconW(ProgramInstance(), L"MAINICON");
    return icon ? icon : LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
}

void FillBackground(HWND window, HDC dc, const Control& control) {
    RECT client;
    GetClientRect(window, &client);
    FillRect(dc, &client, BrushFor(BackgroundOf(control)));
}

// Walks every descendant, marking only the default button as BS_DEFPUSHBUTTON and all others as
// plain. Buttons that have no window yet are skipped. TRUE redraws each button.
void SetButtonStyles(Control& container, const Button* defaultButton) {
    for (Control* child : container.Children()) {
        if (child->GetKind() == Kind::Button) {
            if (WindowPeer* peer = PeerOf(child); peer && peer->Window()) {
                SendMessageW(peer->Window(), BM_SETSTYLE, child == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                             TRUE);
            }
        }
        SetButtonStyles(*child, defaultButton);
    }
}

// Puts the focus where the user expects it when a form becomes active: its active control if that
// can take it, else the first control in tab order, else the form itself.
void FocusActiveControl(Form& form, HWND window) {
    WindowPeer* peer = PeerOf(form.ActiveControl());
    HWND target = peer ? peer->Window() : nullptr;
    // IsChild accepts any descendant. A hidden or disabled target would refuse the focus, so the
    // first tab stop is used instead.
    if (!target || !IsChild(window, target) || !IsWindowVisible(target) || !IsWindowEnabled(target)) {
        target = GetNextDlgTabItem(window, nullptr, FALSE);
    }
    // GetNextDlgTabItem may return null, so the result is checked again, with the form itself as
    // the last resort.
    SetFocus(target && IsChild(window, target) ? target : window);
}

bool HandleFormMessage(Form& form, HWND window, UINT message, WPARAM wParam, LRESULT& result) {
    switch (message) {
        case WM_CLOSE:
            result = 0;
            // WM_CLOSE never reaches DefWindowProcW, so the window is not destroyed here; whether
            // and how the form closes is up to Close.
            if (form.CloseCommandEnabled()) form.Close();
            return true;
        case WM_SYSCOMMAND:
            // The low four bits of a system command are used by Windows itself, hence the mask.
            // Alt+F4 and the system menu's Close are swallowed while closing is disabled.
            if ((wParam & 0xFFF0) == SC_CLOSE && !form.CloseCommandEnabled()) {
                result = 0;
                return true;
            }
            return false;
        case WM_ACTIVATE:
            // A nonzero high word means the form is minimized. Deactivation and minimized
            // activation keep the default handling; otherwise focus placement replaces the
            // default.
            if (LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam)) return false;
            result = 0;
            FocusActiveControl(form, window);
            return true;
        default: return false;
    }
}

bool HandleHandCursor(HWND window, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    HWND target = reinterpret_cast<HWND>(wParam);
    // Only the container itself and its direct children are considered; anything else gets the
    // default cursor handling.
    if (LOWORD(lParam) != HTCLIENT || (target != window && GetParent(target) != window)) return false;
    Control* control = ControlOf(target);
    if (!control || control->GetCursor() != Cursor::Hand) return false;
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_HAND)));
    // TRUE tells Windows the cursor is set, so it stops looking further.
    result = TRUE;
    return true;
}

struct IdSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchId(HWND child, LPARAM data) {
    auto* search = reinterpret_cast<IdSearch*>(data);
    // Windows with the id but no Control attached are skipped. Returning FALSE stops the search at
    // the first match.
    if (GetDlgCtrlID(child) != search->id || !ControlOf(child)) return TRUE;
    search->found = child;
    return FALSE;
}

HWND DescendantById(HWND window, int id) {
    IdSearch search{id, nullptr};
    // Because EnumChildWindows searches all descendants, a match may be nested; found stays null
    // when nothing matches.
    EnumChildWindows(window, MatchId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Returns true when the message was handled and `result` holds the answer.
bool HandleContainerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message a window gets, so the Control link and the form
        // registration are dropped here. The message still goes on to the default handling.
        DetachControl(window);
        UnregisterFormWindow(window);
        return false;
    }
    Control* self = ControlOf(window);
    if (!self) return false;
    switch (message) {
        case WM_ERASEBKGND:
            FillBackground(window, reinterpret_cast<HDC>(wParam), *self);
            // Answering 1 tells Windows the background has been erased, so no default erase
            // follows.
            result = 1;
            return true;
        case WM_PRINTCLIENT: FillBackground(window, reinterpret_cast<HDC>(wParam), *self); return true;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN: {
            WindowPeer* peer = PeerOfChild(window, reinterpret_cast<HWND>(lParam));
            HBRUSH brush = peer ? peer->OnColor(message, reinterpret_cast<HDC>(wParam)) : nullptr;
            // Without a brush from the child's peer, the default colors apply.
            if (!brush) return false;
            result = reinterpret_cast<LRESULT>(brush);
            return true;
        }
        case WM_COMMAND: {
            // A driver may name the control by its id alone.
            HWND child = lParam ? reinterpret_cast<HWND>(lParam) : DescendantById(window, LOWORD(wParam));
            WindowPeer* peer = PeerOfChild(window, child);
            if (!peer) return false;
            result = 0;
            peer->OnCommand(HIWORD(wParam));
            return true;
        }
        case WM_NOTIFY: {
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            WindowPeer* peer = header ? PeerOfChild(window, header->hwndFrom) : nullptr;
            if (!peer) return false;
            // The peer's answer becomes the notification's result.
            result = peer->OnNotify(*header);
            return true;
        }
        case kMsgCheckListSelection: {
            WindowPeer* peer = PeerOfChild(window, reinterpret_cast<HWND>(lParam));
            // Deferred work that a child posted to its container is run here; the result stays 0.
            if (peer) peer->OnDeferred();
            return true;
        }
        case WM_SETCURSOR: return HandleHandCursor(window, wParam, lParam, result);
        default:
            // Only forms get close, system-command and activation handling; panels use the
            // defaults.
            if (self->GetKind() == Kind::Form) {
                return HandleFormMessage(static_cast<Form&>(*self), window, message, wParam, result);
            }
            return false;
    }
}

class FormPeer : public WindowPeer {
public:
    explicit FormPeer(Form& form) : WindowPeer(form), form_(form) {}
    ~FormPeer() override {
        // Unregistration also happens at WM_NCDESTROY, so the form is dropped whichever comes
        // first.
        if (window_) UnregisterFormWindow(window_);
    }

    void Create() override {
        const std::wstring className =
            Wide(text::Windows1252ToUtf8(form_.ClassName().empty() ? "TForm" : form_.ClassName()));
        EnsureFormClass(className);
        WindowPeer* ownerPeer = PeerOf(form_.Owner());
        // An owner form without a window leaves this form unowned.
        HWND owner = ownerPeer ? ownerPeer->Window() : nullptr;
        const FormStyle& style = form_.Style();
        window_ = CreateWindowExW(FormExStyleBits(style), className.c_str(), L"",
                                  FormStyleBits(style) | WS_CLIPCHILDREN, form_.Left(), form_.Top(), form_.Width(),
                                  form_.Height(), owner, nullptr, ProgramInstance(), nullptr);
        // On failure nothing is attached, and window_ stays null.
        if (!window_) return;
        AttachControl(window_, &form_);
        RegisterFormWindow(window_, &form_);
    }

protected:
    void ApplyBounds() override {
        // The outer size is derived from the client size using the window's actual styles. A
        // 300×200 client with a 6×25 frame gives 306×225.
        RECT outer{0, 0, form_.ClientWidth(), form_.ClientHeight()};
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
        SetWindowPos(window_, nullptr, form_.Left(), form_.Top(), outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void ApplyVisible() override {
        if (!form_.Visible()) {
            ShowWindow(window_, SW_HIDE);
            return;
        }
        // The default button may have been named after the buttons were made.
        SetButtonStyles(form_, form_.DefaultButton());
        ShowWindow(window_, SW_SHOW);
        // Focus is placed now only if the form is already active; otherwise the coming WM_ACTIVATE
        // places it.
        if (GetActiveWindow() == window_) FocusActiveControl(form_, window_);
    }

    void ApplyColor() override {
        // RDW_ALLCHILDREN repaints the children too, so they pick up the new background through
        // the color messages.
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }

    void UpdateOwn(Prop prop) override {
        if (prop != Prop::SystemMenu) return;
        if (HMENU menu = GetSystemMenu(window_, FALSE)) {
            // Greying Close in the system menu goes along with the WM_SYSCOMMAND check, which
            // blocks the close command itself.
            EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (form_.CloseCommandEnabled() ? MF_ENABLED : MF_GRAYED));
        }
    }

private:
    Form& form_;
};

// Panels: plain windows that paint their color and hold controls.
class PanelPeer : public WindowPeer {
public:
    using WindowPeer::WindowPeer;

    void Create() override {
        EnsureContainerClass();
        // WS_EX_CONTROLPARENT lets Tab navigation step into the panel's children.
        window_ = CreateChild(kContainerClass, WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
        if (window_) AttachControl(window_, &control_);
    }

protected:
    void ApplyColor() override {
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
};

}  // namespace

const wchar_t* ContainerClassName() { return kContainerClass; }

void EnsureContainerClass() {
    // The function-local static registers the class once, on the first call.
    static const bool registered = RegisterOwnClass(kContainerClass, nullptr);
    (void)registered;
}

void EnsureFormClass(const std::wstring& className) {
    static std::set<std::wstring> registered;
    if (registered.count(className)) return;
    // A failed registration is not recorded, so it is tried again on the next call.
    if (RegisterOwnClass(className.c_str(), ProgramIcon())) registered.insert(className);
}

DWORD FormStyleBits(const FormStyle& style) {
    DWORD bits = WS_CAPTION | WS_CLIPSIBLINGS;
    // Dialog borders make a popup, while other forms are overlapped. A caption is always present.
    bits |= style.border == BorderStyle::Dialog ? WS_POPUP : WS_OVERLAPPED;
    if (style.systemMenu) bits |= WS_SYSMENU;
    if (style.minimizeButton) bits |= WS_MINIMIZEBOX;
    return bits;
}

DWORD FormExStyleBits(const FormStyle& style) {
    DWORD bits = WS_EX_CONTROLPARENT;
    if (style.border == BorderStyle::Dialog) bits |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
    // Windows shows the help button only on a caption without minimize and maximize boxes.
    if (style.helpButton && !style.minimizeButton) bits |= WS_EX_CONTEXTHELP;
    return bits;
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    bool handled = false;
    bool failed = true;
    Guard("container window procedure", [&] {
        handled = HandleContainerMessage(window, message, wParam, lParam, result);
        failed = false;
    });
    // A handler that failed half-way must not fall through to the default action (which would,
    // for WM_CLOSE, destroy the form).
    if (failed) return 0;
    return handled ? result : DefWindowProcW(window, message, wParam, lParam);
}

std::unique_ptr<WindowPeer> MakeContainerPeer(Control& control) {
    switch (control.GetKind()) {
        case Kind::Form: return std::make_unique<FormPeer>(static_cast<Form&>(control));
        case Kind::Panel: return std::make_unique<PanelPeer>(control);
        // Other kinds get no container peer.
        default: return nullptr;
    }
}

}  // namespace ui::win32
