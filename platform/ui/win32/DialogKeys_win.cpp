// One step of every message loop: Escape and Enter go to the form, Tab and mnemonics move through its controls.
#include "platform/ui/Widgets.h"
#include "platform/ui/win32/Win32Ui_win.h"

namespace ui::win32 {

namespace {

bool IsComboWindow(HWND window) {
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    return lstrcmpiW(className, WC_COMBOBOXW) == 0 || lstrcmpiW(className, WC_COMBOBOXEXW) == 0;
}

// Keys the focused control uses itself: an open drop-down list closes on Enter and Escape, and a
// memo of several lines takes Enter as a line break.
bool ControlTakesKey(HWND target, HWND root, WPARAM key) {
    for (HWND window = target; window && window != root; window = GetParent(window)) {
        if (IsComboWindow(window) && SendMessageW(window, CB_GETDROPPEDSTATE, 0, 0)) return true;
    }
    if (key != VK_RETURN) return false;
    const Control* control = ControlOf(target);
    return control && control->GetKind() == Kind::Memo && static_cast<const Memo*>(control)->MultiLine();
}

bool IsDialogKey(const MSG& msg) {
    return msg.message == WM_KEYDOWN && msg.hwnd && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN);
}

// Escape and Enter never reach the control (no beep, no WM_CHAR): the form decides. Enter on a
// focused push button presses that button, as it would in any dialog.
bool HandleDialogKey(const MSG& msg, HWND root, Form& form) {
    if (ControlTakesKey(msg.hwnd, root, msg.wParam)) return false;
    if (!IsWindowEnabled(root)) return true;  // a form behind a modal one takes no keys
    Guard("dialog key", [&] {
        Control* target = ControlOf(msg.hwnd);
        if (msg.wParam == VK_RETURN && target && target->GetKind() == Kind::Button && IsWindowEnabled(msg.hwnd)) {
            target->Click();
            return;
        }
        form.DialogKey(msg.wParam == VK_ESCAPE ? kKeyEscape : kKeyEnter);
    });
    return true;
}

}  // namespace

// Every loop takes and hands on its messages with the wide calls: a character typed into one of our
// Unicode windows reaches it only so, an ANSI loop would turn it into the code page's '?' on the way.
void DispatchOne(MSG& msg) {
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    Form* form = root ? FormOfWindow(root) : nullptr;
    if (form) {
        if (IsDialogKey(msg)) {
            if (HandleDialogKey(msg, root, *form)) return;
        } else if (IsDialogMessageW(root, &msg)) {
            return;
        }
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

}  // namespace ui::win32
