// Window lookup over EnumWindows and EnumChildWindows.
#include "tests/e2e/driver/WindowLookup.h"

#include <functional>

#include "tests/e2e/driver/Controls.h"

namespace e2e {
namespace {

using WindowVisitor = std::function<bool(HWND)>;  // returns false to stop

// Passes each window to the std::function behind context; returning FALSE stops the enumeration.
BOOL CALLBACK VisitWindow(HWND window, LPARAM context) {
    return (*reinterpret_cast<WindowVisitor*>(context))(window) ? TRUE : FALSE;
}

// Passing the visitor's address is enough, because EnumWindows calls back only before it returns.
void ForEachTopLevel(const WindowVisitor& visit) { EnumWindows(VisitWindow, reinterpret_cast<LPARAM>(&visit)); }

// EnumChildWindows walks the whole tree below parent, grandchildren included.
void ForEachDescendant(HWND parent, const WindowVisitor& visit) {
    EnumChildWindows(parent, VisitWindow, reinterpret_cast<LPARAM>(&visit));
}

// Compares the lengths first and then the text, ignoring case under the invariant locale, so
// "button" matches "Button" but "Butto" does not.
bool SameClass(HWND window, std::string_view className) {
    std::string actual = ClassName(window);
    return actual.size() == className.size() &&
           CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, actual.data(), static_cast<int>(actual.size()),
                          className.data(), static_cast<int>(className.size())) == CSTR_EQUAL;
}

}  // namespace

// Reads up to 255 characters; when GetClassNameA fails and returns 0, the result is an empty
// string.
std::string ClassName(HWND window) {
    char name[256] = {};
    int length = GetClassNameA(window, name, sizeof(name));
    return std::string(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// The visitor always returns true, so every window is checked against the filters for process (0
// means any), visibility and the IME class.
std::vector<HWND> TopLevelWindows(DWORD pid, Visibility visibility) {
    std::vector<HWND> windows;
    ForEachTopLevel([&](HWND window) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (pid != 0 && owner != pid) return true;
        if (visibility == Visibility::VisibleOnly && !IsWindowVisible(window)) return true;
        if (SameClass(window, "IME")) return true;
        windows.push_back(window);
        return true;
    });
    return windows;
}

HWND FindTopLevelWindow(DWORD pid, std::string_view className, std::string_view titleSubstring, DWORD timeoutMs,
                        Visibility visibility) {
    HWND found = nullptr;
    // The result of WaitUntil is not needed, because found is set only by a matching scan and
    // stays null when none matched before the deadline.
    WaitUntil(
        [&] {
            for (HWND window : TopLevelWindows(pid, visibility)) {
                if (!className.empty() && !SameClass(window, className)) continue;
                // The title test is a case-sensitive substring search.
                if (!titleSubstring.empty() && WindowText(window).find(titleSubstring) == std::string::npos) {
                    continue;
                }
                found = window;
                return true;
            }
            return false;
        },
        timeoutMs);
    return found;
}

bool WaitForWindowGone(HWND window, DWORD timeoutMs) {
    return WaitUntil([&] { return !IsWindow(window); }, timeoutMs);
}

// Returns the first descendant in enumeration order with that ID, and returning false stops the
// walk there; any later control with the same ID is never seen.
HWND FindControl(HWND parent, int controlId) {
    HWND found = nullptr;
    ForEachDescendant(parent, [&](HWND child) {
        if (GetDlgCtrlID(child) != controlId) return true;
        found = child;
        return false;
    });
    return found;
}

HWND FindControlByClass(HWND parent, std::string_view className, std::string_view caption) {
    HWND found = nullptr;
    ForEachDescendant(parent, [&](HWND child) {
        if (!SameClass(child, className)) return true;
        if (!caption.empty() && WindowText(child) != caption) return true;
        found = child;
        return false;
    });
    return found;
}

HWND WaitForControl(HWND parent, int controlId, DWORD timeoutMs) {
    HWND found = nullptr;
    // The assignment inside the predicate keeps the handle from the scan that succeeded.
    WaitUntil([&] { return (found = FindControl(parent, controlId)) != nullptr; }, timeoutMs);
    return found;
}

HWND WaitForControlByClass(HWND parent, std::string_view className, std::string_view caption, DWORD timeoutMs) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindControlByClass(parent, className, caption)) != nullptr; }, timeoutMs);
    return found;
}

}  // namespace e2e
