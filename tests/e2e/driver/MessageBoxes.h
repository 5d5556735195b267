// Message boxes of another process: waiting for one, reading it and answering it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/driver/Wait.h"

namespace e2e {

// The static control that holds a message box's text.
inline constexpr int kMessageBoxTextId = 0xFFFF;

struct MessageBoxInfo {
    HWND hwnd = nullptr;
    std::string caption;
    std::string text;          // Windows-1252, '?' for what it cannot spell
    std::string textUtf8;      // as it is spelt (the wide WM_GETTEXT)
    bool topmost = false;      // system-modal boxes are
    std::vector<int> buttons;  // the visible ones among IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, ...

    bool HasButton(int id) const;
    std::string ButtonText(int id) const;  // "&Ja" under a German language id, "&Yes" otherwise
};

// The first visible message box (a "#32770" dialog with the text control) of process pid, or of any process
// when pid is 0 (for programs that the program under test starts); nullopt when none appeared within timeoutMs.
std::optional<MessageBoxInfo> WaitForMessageBox(DWORD pid, DWORD timeoutMs = kDefaultTimeoutMs);

// Presses the button (BM_CLICK posted to it, as a mouse click would) and waits until the box has closed.
// False when the box has no such button or did not close within timeoutMs.
[[nodiscard]] bool Answer(const MessageBoxInfo& box, int buttonId, DWORD timeoutMs = kDefaultTimeoutMs);

}  // namespace e2e
