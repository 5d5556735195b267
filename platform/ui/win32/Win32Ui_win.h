// Shared pieces of the Win32 widget backend: handle owners, GDI caches, the peer base and routing helpers.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "platform/os/win32/WinText.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/win32/UniqueHandle.h"

namespace ui::win32 {

inline void FreeGdiObject(HGDIOBJ object) { DeleteObject(object); }
inline void FreeIcon(HICON icon) { DestroyIcon(icon); }
// Owns one handle and frees it with `Free` when it goes.
template <typename Handle, auto Free>
using Owned = handles::UniqueHandle<handles::NullEmptyTraits<Handle, Free>>;
using OwnedFont = Owned<HFONT, FreeGdiObject>;
using OwnedBrush = Owned<HBRUSH, FreeGdiObject>;
using OwnedBitmap = Owned<HBITMAP, FreeGdiObject>;
using OwnedIcon = Owned<HICON, FreeIcon>;

// Runs `action`; an exception never leaves it, because its callers are window procedures and
// message loops that the system calls back into.
void ReportSwallowed(const char* where, const char* what) noexcept;
template <typename Action>
void Guard(const char* where, Action&& action) noexcept {
    try {
        action();
    } catch (const std::exception& e) {
        ReportSwallowed(where, e.what());
    } catch (...) {
        ReportSwallowed(where, "unknown exception");
    }
}

HINSTANCE ProgramInstance();

// Fonts and brushes live for the whole process: controls keep using them until they are gone.
HFONT FontFor(const Font& font);
HBRUSH BrushFor(Color color);
COLORREF ToColorRef(Color color);
// The color a container paints its background with: its own, else the nearest parent's, else the
// dialog face color.
Color BackgroundOf(const Control& control);
// The background of a text field: its own color, else the window color (white).
Color FieldColorOf(const Control& control);

// The Control behind one of our windows; null for windows we did not create.
Control* ControlOf(HWND window);
void AttachControl(HWND window, Control* control);
void DetachControl(HWND window);

// Top-level windows of our forms.
void RegisterFormWindow(HWND window, Form* form);
void UnregisterFormWindow(HWND window);
Form* FormOfWindow(HWND topLevel);

// Window classes of our own windows; every window of the layer is a Unicode window.
const wchar_t* ContainerClassName();
void EnsureFormClass(const std::wstring& className);
void EnsureContainerClass();
LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Window styles of a form with the given border and buttons.
DWORD FormStyleBits(const FormStyle& style);
DWORD FormExStyleBits(const FormStyle& style);

// The backend's side of one control: its window and the mirroring of every property.
class WindowPeer : public Peer {
public:
    explicit WindowPeer(Control& control) : control_(control) {}
    ~WindowPeer() override;
    WindowPeer(const WindowPeer&) = delete;
    WindowPeer& operator=(const WindowPeer&) = delete;

    os::WindowId Handle() const override { return reinterpret_cast<os::WindowId>(window_); }
    HWND Window() const { return window_; }
    Control& GetControl() const { return control_; }

    // Creates the real window(s); called once, right after construction.
    virtual void Create() = 0;
    // Brings the window in line with every property of the control.
    void SyncAll();
    void Update(Prop prop) override;

    // Notifications that the parent container routes to the control that sent them.
    virtual void OnCommand(int code) { (void)code; }
    virtual LRESULT OnNotify(const NMHDR& header) {
        (void)header;
        return 0;
    }
    // WM_CTLCOLOR*: sets up the DC and returns the background brush, or null for the default.
    virtual HBRUSH OnColor(UINT message, HDC dc);
    // A check that the peer posted to its container for later (kMsgCheckListSelection).
    virtual void OnDeferred() {}
    // The window's text may have changed by someone else's hand (typing, or WM_SETTEXT from a
    // driver, which a multi-line edit does not report with EN_CHANGE).
    virtual void OnTextChanged() {}

protected:
    // A child window of the parent control's window, with the control's id, place, state and font. It
    // is a Unicode window: its texts are UTF-16, so every script comes through.
    HWND CreateChild(const wchar_t* className, DWORD style, DWORD exStyle, int heightExtra = 0);
    void Adopt(HWND window);  // tags, subclasses and remembers the main window
    virtual void UpdateOwn(Prop prop) { (void)prop; }
    virtual void ApplyCaption();
    virtual void ApplyVisible();
    virtual void ApplyEnabled();
    virtual void ApplyBounds();
    virtual void ApplyFont();
    virtual void ApplyColor();
    virtual void ApplyFocus();
    HWND ParentWindow() const;

    // Set while the peer itself changes the control, so that the notifications this causes are not
    // taken for the user's doing.
    bool Mirroring() const { return mirroring_ > 0; }
    class MirrorScope {
    public:
        explicit MirrorScope(WindowPeer& peer) : peer_(peer) { ++peer_.mirroring_; }
        ~MirrorScope() { --peer_.mirroring_; }
        MirrorScope(const MirrorScope&) = delete;
        MirrorScope& operator=(const MirrorScope&) = delete;

    private:
        WindowPeer& peer_;
    };

    Control& control_;
    HWND window_ = nullptr;

private:
    int mirroring_ = 0;
};

// The peer of a control, or null when the control has none (yet).
WindowPeer* PeerOf(Control* control);
// The peer behind a window inside `container`; null for anything else.
WindowPeer* PeerOfChild(HWND container, HWND child);

// Peers of each group of kinds; null for a kind the group does not make.
std::unique_ptr<WindowPeer> MakeContainerPeer(Control& control);
std::unique_ptr<WindowPeer> MakePagePeer(Control& control);
std::unique_ptr<WindowPeer> MakeBasicPeer(Control& control);
std::unique_ptr<WindowPeer> MakeListPeer(Control& control);
std::unique_ptr<WindowPeer> MakeMediaPeer(Control& control);

// One message of any of our loops: dialog keys go to the form, Tab and mnemonics move the focus,
// everything else is translated and dispatched.
void DispatchOne(MSG& msg);

// Text helpers: the layer's texts are UTF-8, the windows' UTF-16.
using os::win::Utf8;
using os::win::Wide;
// The text of a window in UTF-8, and back; the temporary UTF-16 copies are wiped, as the texts can be
// passwords.
std::string WindowTextUtf8(HWND window);
void SetWindowTextUtf8(HWND window, const std::string& utf8);
std::string WithCrLf(const std::string& text);  // lone LF or CR become CR LF

// Private messages of our containers.
inline constexpr UINT kMsgCheckListSelection = WM_APP + 1;

}  // namespace ui::win32
