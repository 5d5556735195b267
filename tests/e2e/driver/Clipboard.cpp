// Clipboard access with a short-lived owner window.
#include "tests/e2e/driver/Clipboard.h"

#include <windows.h>

#include <cstring>

#include "tests/e2e/driver/Wait.h"

namespace e2e {
namespace {

constexpr DWORD kOpenTimeoutMs = 3000;

// Another process may hold the clipboard open for a moment: retry instead of failing at once.
bool OpenWithRetry(HWND owner) {
    return WaitUntil([&] { return OpenClipboard(owner) != FALSE; }, kOpenTimeoutMs);
}

// EmptyClipboard makes the opener's window the owner, and SetClipboardData fails without one. The window is
// destroyed right after: an owner that no longer pumps messages would stall every later EmptyClipboard (by the
// program under test, say) for seconds while Windows sends it WM_DESTROYCLIPBOARD.
class OwnerWindow {
public:
    OwnerWindow()
        : window_(CreateWindowExA(0, "STATIC", "e2e clipboard owner", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr)) {}
    ~OwnerWindow() {
        if (window_ != nullptr) DestroyWindow(window_);
    }
    OwnerWindow(const OwnerWindow&) = delete;
    OwnerWindow& operator=(const OwnerWindow&) = delete;
    HWND Get() const { return window_; }

private:
    HWND window_;
};

class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) : open_(OpenWithRetry(owner)) {}
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool Ok() const { return open_; }

private:
    bool open_;
};

}  // namespace

bool SetClipboardText(std::string_view cp1252Text) {
    OwnerWindow owner;
    if (owner.Get() == nullptr) return false;
    OpenedClipboard clipboard(owner.Get());
    if (!clipboard.Ok() || !EmptyClipboard()) return false;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, cp1252Text.size() + 1);
    if (memory == nullptr) return false;
    char* target = static_cast<char*>(GlobalLock(memory));
    std::memcpy(target, cp1252Text.data(), cp1252Text.size());
    target[cp1252Text.size()] = '\0';
    GlobalUnlock(memory);
    if (SetClipboardData(CF_TEXT, memory) == nullptr) {
        GlobalFree(memory);
        return false;
    }
    return true;
}

bool SetClipboardUnicodeText(std::wstring_view text) {
    OwnerWindow owner;
    if (owner.Get() == nullptr) return false;
    OpenedClipboard clipboard(owner.Get());
    if (!clipboard.Ok() || !EmptyClipboard()) return false;
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (memory == nullptr) return false;
    wchar_t* target = static_cast<wchar_t*>(GlobalLock(memory));
    std::memcpy(target, text.data(), text.size() * sizeof(wchar_t));
    target[text.size()] = L'\0';
    GlobalUnlock(memory);
    if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
        GlobalFree(memory);
        return false;
    }
    return true;
}

std::optional<std::string> GetClipboardText() {
    OpenedClipboard clipboard(nullptr);
    if (!clipboard.Ok() || !IsClipboardFormatAvailable(CF_TEXT)) return std::nullopt;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (data == nullptr) return std::nullopt;
    const char* text = static_cast<const char*>(GlobalLock(data));
    if (text == nullptr) return std::nullopt;
    std::string result(text, strnlen(text, GlobalSize(data)));
    GlobalUnlock(data);
    return result;
}

bool IsClipboardEmpty() {
    OpenedClipboard clipboard(nullptr);
    return clipboard.Ok() && CountClipboardFormats() == 0;
}

bool EmptyClipboardContent() {
    OwnerWindow owner;
    OpenedClipboard clipboard(owner.Get());
    return clipboard.Ok() && EmptyClipboard();
}

}  // namespace e2e
