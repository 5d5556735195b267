// Finding the windows and controls of another process, waiting for them to appear or to go.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/driver/Wait.h"

namespace e2e {

enum class Visibility { VisibleOnly, Any };

std::string ClassName(HWND window);

// The top-level windows of process pid (of every process when pid is 0) in z-order, top first; hidden ones
// only with Visibility::Any.
// Wine's per-thread "IME" windows are never listed.
std::vector<HWND> TopLevelWindows(DWORD pid, Visibility visibility = Visibility::VisibleOnly);

// The first top-level window of pid whose class is className (any when empty) and whose title contains
// titleSubstring (any when empty), polled until timeoutMs; nullptr when none appeared.
HWND FindTopLevelWindow(DWORD pid, std::string_view className, std::string_view titleSubstring,
                        DWORD timeoutMs = kDefaultTimeoutMs, Visibility visibility = Visibility::VisibleOnly);

// True once the window no longer exists.
[[nodiscard]] bool WaitForWindowGone(HWND window, DWORD timeoutMs = kDefaultTimeoutMs);

// Controls are searched through all descendants, not only the direct children: forms nest their controls in
// panels and pages. Each returns nullptr when nothing matches.
HWND FindControl(HWND parent, int controlId);
// Matches the class exactly (case-insensitive, as Windows does) and the caption exactly; an empty caption
// matches any.
HWND FindControlByClass(HWND parent, std::string_view className, std::string_view caption = {});

// A window can exist before its controls do; these poll until the control is there.
HWND WaitForControl(HWND parent, int controlId, DWORD timeoutMs = kDefaultTimeoutMs);
HWND WaitForControlByClass(HWND parent, std::string_view className, std::string_view caption = {},
                           DWORD timeoutMs = kDefaultTimeoutMs);

}  // namespace e2e
