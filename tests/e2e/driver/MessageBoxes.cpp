// Message-box handling over the dialog's well-known control identifiers.
#include "tests/e2e/driver/MessageBoxes.h"

#include <algorithm>

#include "tests/e2e/driver/Controls.h"
#include "tests/e2e/driver/WindowLookup.h"

namespace e2e {
namespace {

// Buttons are probed in this order, so MessageBoxInfo::buttons lists them in this order, not in
// their order on the dialog.
constexpr int kButtonIds[] = {IDOK, IDCANCEL, IDABORT, IDRETRY,    IDIGNORE,  IDYES,
                              IDNO, IDCLOSE,  IDHELP,  IDTRYAGAIN, IDCONTINUE};

std::optional<MessageBoxInfo> ReadMessageBox(HWND dialog) {
    // A dialog without the static control at kMessageBoxTextId is not taken for a message box;
    // nullopt makes the caller look at the next window.
    HWND textControl = GetDlgItem(dialog, kMessageBoxTextId);
    if (textControl == nullptr) return std::nullopt;
    MessageBoxInfo box;
    box.hwnd = dialog;
    box.caption = WindowText(dialog);
    box.text = WindowText(textControl);
    box.textUtf8 = WindowTextUtf8(textControl);
    box.topmost = (GetWindowLongPtrA(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    for (int id : kButtonIds) {
        HWND button = GetDlgItem(dialog, id);
        // Only buttons that exist and are visible are listed.
        if (button != nullptr && IsWindowVisible(button)) box.buttons.push_back(id);
    }
    return box;
}

}  // namespace

bool MessageBoxInfo::HasButton(int id) const { return std::find(buttons.begin(), buttons.end(), id) != buttons.end(); }

std::string MessageBoxInfo::ButtonText(int id) const {
    HWND button = GetDlgItem(hwnd, id);
    return button == nullptr ? std::string() : WindowText(button);
}

std::optional<MessageBoxInfo> WaitForMessageBox(DWORD pid, DWORD timeoutMs) {
    std::optional<MessageBoxInfo> found;
    WaitUntil(
        [&] {
            for (HWND window : TopLevelWindows(pid)) {
                if (ClassName(window) != "#32770") continue;
                // A failed read resets found to nullopt, so when the wait runs out the result is
                // nullopt. The first dialog that reads as a message box ends the wait.
                found = ReadMessageBox(window);
                if (found) return true;
            }
            return false;
        },
        timeoutMs);
    // The result of WaitUntil is not needed: found alone tells whether a box was read.
    return found;
}

bool Answer(const MessageBoxInfo& box, int buttonId, DWORD timeoutMs) {
    if (!box.HasButton(buttonId)) return false;
    HWND button = GetDlgItem(box.hwnd, buttonId);
    // The checks short-circuit: the click is posted only when the button exists, and the wait for
    // the box's window to go away starts only when the post succeeded.
    return button != nullptr && Click(button) && WaitForWindowGone(box.hwnd, timeoutMs);
}

}  // namespace e2e
