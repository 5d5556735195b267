// The peer base: creating a control's window, mirroring the common properties, and finding controls by window.
#include <map>

#include "platform/ui/win32/Win32Ui_win.h"

namespace ui::win32 {

namespace {

// Marks our own windows, so that a window of a system control (which may use its user data for
// itself) is never taken for one of ours.
constexpr char kControlTag[] = "ZelvarControl";

// Identifiers for controls whose names carry none; above every block of ControlIds.h.
constexpr int kFirstFreeId = 40000;
constexpr int kLastFreeId = 64999;

// Hands out ids in turn and wraps after kLastFreeId back to kFirstFreeId: after 64999 the next id
// is 40000, so an id can come round again once 25000 have been given out.
int NextFreeId() {
    static int next = kFirstFreeId;
    const int id = next;
    next = next == kLastFreeId ? kFirstFreeId : next + 1;
    return id;
}

// A function-local static, built on first use. It maps each top-level window to its form until
// UnregisterFormWindow erases the entry.
std::map<HWND, Form*>& FormWindows() {
    static std::map<HWND, Form*> windows;
    return windows;
}

// Keeps the form's active control in step with the focus the user moves, and the control's text
// with texts set from outside.
LRESULT CALLBACK ControlSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR) {
    // The default handling runs first, so the window already holds the new text when OnTextChanged
    // reads it. The caller still gets the result of that default handling.
    if (message == WM_SETTEXT) {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        Guard("text", [&] {
            if (WindowPeer* peer = PeerOf(ControlOf(window))) peer->OnTextChanged();
        });
        return result;
    }
    // The form's active control is updated, and then the message still goes on to DefSubclassProc
    // below, so the control handles focus as usual.
    if (message == WM_SETFOCUS) {
        Guard("focus", [&] {
            if (Control* control = ControlOf(window)) {
                if (Form* form = control->OwningForm()) form->SetActiveControl(control);
            }
        });
    } else if (message == WM_NCDESTROY) {
        // WM_NCDESTROY is the last message a window gets. Removing the subclass and the tag here
        // means ControlOf returns null for this window from now on.
        RemoveWindowSubclass(window, ControlSubclassProc, id);
        DetachControl(window);
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// Bounds and Font come before the text and state properties, and Visible is applied last, after
// everything else is mirrored. Props the base switch ignores still reach UpdateOwn.
constexpr Prop kSyncOrder[] = {
    Prop::Bounds,       Prop::Font,  Prop::Color,    Prop::Caption, Prop::Enabled, Prop::Alignment,  Prop::ReadOnly,
    Prop::PasswordChar, Prop::Range, Prop::Position, Prop::Checked, Prop::Columns, Prop::Items,      Prop::ItemIndex,
    Prop::ActivePage,   Prop::Clip,  Prop::Playing,  Prop::Picture, Prop::Cursor,  Prop::SystemMenu, Prop::Visible,
};

}  // namespace

Control* ControlOf(HWND window) {
    // The tag is checked first because the user data of a window without it may belong to the
    // system control itself.
    if (!window || !GetPropA(window, kControlTag)) return nullptr;
    return reinterpret_cast<Control*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void AttachControl(HWND window, Control* control) {
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(control));
    // Only the presence of the property counts; any non-null value would do.
    SetPropA(window, kControlTag, reinterpret_cast<HANDLE>(1));
}

void DetachControl(HWND window) {
    RemovePropA(window, kControlTag);
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}

void RegisterFormWindow(HWND window, Form* form) { FormWindows()[window] = form; }

void UnregisterFormWindow(HWND window) { FormWindows().erase(window); }

Form* FormOfWindow(HWND topLevel) {
    auto found = FormWindows().find(topLevel);
    return found == FormWindows().end() ? nullptr : found->second;
}

// CreatePeer here only makes WindowPeer objects, and this static_cast relies on that.
WindowPeer* PeerOf(Control* control) { return control ? static_cast<WindowPeer*>(control->GetPeer()) : nullptr; }

WindowPeer* PeerOfChild(HWND container, HWND child) {
    // IsChild is also true for deeper descendants, not only direct children.
    if (!child || !IsChild(container, child)) return nullptr;
    return PeerOf(ControlOf(child));
}

WindowPeer::~WindowPeer() {
    // The window may already be gone, for example destroyed along with its parent. Detaching
    // before DestroyWindow means the messages sent during destruction find no control through
    // ControlOf.
    if (window_ && IsWindow(window_)) {
        DetachControl(window_);
        DestroyWindow(window_);
    }
}

HWND WindowPeer::ParentWindow() const {
    // Ancestors without a window are skipped, so the child goes into the nearest ancestor that has
    // one.
    for (Control* parent = control_.Parent(); parent; parent = parent->Parent()) {
        WindowPeer* peer = PeerOf(parent);
        if (peer && peer->Window()) return peer->Window();
    }
    return nullptr;
}

HWND WindowPeer::CreateChild(const wchar_t* className, DWORD style, DWORD exStyle, int heightExtra) {
    HWND parent = ParentWindow();
    // With no windowed ancestor, Adopt receives null and leaves window_ null, so SyncAll and
    // Update do nothing.
    if (!parent) return nullptr;
    const Rect& bounds = control_.Bounds();
    style |= WS_CHILD | (control_.Visible() ? WS_VISIBLE : 0) | (control_.Enabled() ? 0 : WS_DISABLED);
    // An Id of 0 means the control names none. It then gets the next free id, for example 40000
    // for the first such control.
    const int id = control_.Id() ? control_.Id() : NextFreeId();
    // heightExtra only enlarges the window made here; ApplyBounds later moves it back to the plain
    // bounds height.
    return CreateWindowExW(exStyle, className, L"", style, bounds.left, bounds.top, bounds.width,
                           bounds.height + heightExtra, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           ProgramInstance(), nullptr);
}

void WindowPeer::Adopt(HWND window) {
    window_ = window;
    if (!window_) return;
    AttachControl(window_, &control_);
    // Subclass id 1 is passed back to ControlSubclassProc, which uses it to remove itself.
    SetWindowSubclass(window_, ControlSubclassProc, 1, 0);
}

void WindowPeer::SyncAll() {
    if (!window_) return;
    for (Prop prop : kSyncOrder) Update(prop);
}

void WindowPeer::Update(Prop prop) {
    if (!window_) return;
    // The scope is a counter, so when updates nest, Mirroring stays true until the outermost scope
    // ends.
    MirrorScope scope(*this);
    switch (prop) {
        case Prop::Caption: ApplyCaption(); break;
        case Prop::Visible: ApplyVisible(); break;
        case Prop::Enabled: ApplyEnabled(); break;
        case Prop::Bounds: ApplyBounds(); break;
        case Prop::Font: ApplyFont(); break;
        case Prop::Color: ApplyColor(); break;
        case Prop::Focus: ApplyFocus(); break;
        default: break;
    }
    // UpdateOwn is called for every prop, including those the switch above already applied.
    UpdateOwn(prop);
}

void WindowPeer::ApplyCaption() { SetWindowTextUtf8(window_, control_.CaptionUtf8()); }

void WindowPeer::ApplyVisible() { ShowWindow(window_, control_.Visible() ? SW_SHOWNA : SW_HIDE); }

void WindowPeer::ApplyEnabled() { EnableWindow(window_, control_.Enabled() ? TRUE : FALSE); }

void WindowPeer::ApplyBounds() {
    const Rect& bounds = control_.Bounds();
    MoveWindow(window_, bounds.left, bounds.top, bounds.width, bounds.height, TRUE);
}

void WindowPeer::ApplyFont() {
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(control_.GetFont())), TRUE);
}

void WindowPeer::ApplyColor() { InvalidateRect(window_, nullptr, TRUE); }

void WindowPeer::ApplyFocus() {
    if (IsWindowVisible(window_) && IsWindowEnabled(window_)) SetFocus(window_);
}

HBRUSH WindowPeer::OnColor(UINT message, HDC dc) {
    (void)message;
    const Color background = FieldColorOf(control_);
    SetBkColor(dc, ToColorRef(background));
    const Color text = control_.GetFont().color;
    // kColorDefault falls back to the system window-text color.
    SetTextColor(dc, text == kColorDefault ? GetSysColor(COLOR_WINDOWTEXT) : ToColorRef(text));
    return BrushFor(background);
}

}  // namespace ui::win32

namespace ui {

// The makers are tried in order and the first non-null peer wins. The result is null when no group
// makes this kind; otherwise the peer's window is created and then fully synced.
std::unique_ptr<Peer> CreatePeer(Control& control) {
    using Maker = std::unique_ptr<win32::WindowPeer> (*)(Control&);
    constexpr Maker kMakers[] = {win32::MakeContainerPeer, win32::MakePagePeer, win32::MakeBasicPeer,
                                 win32::MakeListPeer, win32::MakeMediaPeer};
    std::unique_ptr<win32::WindowPeer> peer;
    for (Maker make : kMakers) {
        peer = make(control);
        if (peer) break;
    }
    if (!peer) return nullptr;
    peer->Create();
    peer->SyncAll();
    return peer;
}

}  // namespace ui
