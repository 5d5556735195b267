// Reading and operating standard controls by their messages.
#include "tests/e2e/driver/Controls.h"

#include <commctrl.h>

#include <algorithm>

#include "tests/e2e/driver/RemoteMemory.h"
#include "tests/e2e/driver/Text.h"

namespace e2e {
namespace {

constexpr UINT kSendTimeoutMs = 5000;

// SendMessageTimeoutW; false when the window is gone or did not answer in time.
bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // Send writes result only when the call succeeds, so on failure the caller's own starting
    // value is left as it was.
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &answer)) {
        return false;
    }
    result = static_cast<LRESULT>(answer);
    return true;
}

// Returns the answer, or fallback when the message could not be delivered. Each caller picks a
// fallback that reads as "nothing" for its message, such as CB_ERR or 0.
LRESULT SendOr(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT fallback) {
    LRESULT result = fallback;
    return Send(window, message, wParam, lParam, result) ? result : fallback;
}

// A class name longer than the buffer is truncated, and a truncated name still fails the
// comparison.
bool IsComboBoxEx(HWND combo) {
    char name[32] = {};
    GetClassNameA(combo, name, sizeof(name));
    return lstrcmpiA(name, WC_COMBOBOXEXA) == 0;
}

std::string ComboItemText(HWND combo, int index) {
    // Item text of an extended combo box is read through RemoteComboBoxExItemText. A plain combo
    // box is asked with CB_GETLBTEXTLEN and CB_GETLBTEXT into a local wide buffer.
    if (IsComboBoxEx(combo)) return RemoteComboBoxExItemText(combo, index);
    LRESULT length = SendOr(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0, CB_ERR);
    if (length == CB_ERR) return {};
    // The buffer has one more character for the terminating zero that CB_GETLBTEXT writes: a
    // length of 5 gives a buffer of 6.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    LRESULT copied =
        SendOr(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()), CB_ERR);
    if (copied == CB_ERR) return {};
    // CB_GETLBTEXT returns the count copied without the zero, so this resize drops the terminator
    // and any slack left should the item have shrunk between the two messages.
    text.resize(static_cast<std::size_t>(copied));
    return AnsiFromWide(text);
}

}  // namespace

namespace {

std::wstring WideWindowText(HWND window) {
    // A failed or timed-out WM_GETTEXTLENGTH falls back to 0, so an unanswering window reads as
    // empty, like a window without text.
    LRESULT length = SendOr(window, WM_GETTEXTLENGTH, 0, 0, 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // wParam is the buffer size in characters, including the zero. The returned count excludes the
    // zero, and a failed send yields 0, so the text never comes back padded with zeros.
    LRESULT copied = SendOr(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), 0);
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

}  // namespace

// Both readers share one wide read and differ only in the final conversion: Windows-1252 here,
// UTF-8 below.
std::string WindowText(HWND window) { return AnsiFromWide(WideWindowText(window)); }

std::string WindowTextUtf8(HWND window) { return Utf8FromWide(WideWindowText(window)); }

bool WaitForText(HWND window, std::string_view expected, DWORD timeoutMs) {
    return WaitUntil([&] { return WindowText(window) == expected; }, timeoutMs);
}

bool IsVisible(HWND window) { return IsWindowVisible(window) != FALSE; }
bool IsEnabled(HWND window) { return IsWindowEnabled(window) != FALSE; }
// A failed send reads as unchecked, and so does BST_INDETERMINATE.
bool IsChecked(HWND checkBoxOrRadio) { return SendOr(checkBoxOrRadio, BM_GETCHECK, 0, 0, 0) == BST_CHECKED; }

std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    // A failed CB_GETCOUNT gives 0 and an empty list. Each item is then read with its own
    // messages.
    LRESULT count = SendOr(combo, CB_GETCOUNT, 0, 0, 0);
    for (int i = 0; i < count; ++i) items.push_back(ComboItemText(combo, i));
    return items;
}

// CB_ERR serves both as the answer for "no selection" and as the fallback, so an unreachable combo
// looks like one with nothing selected.
int ComboSelection(HWND combo) { return static_cast<int>(SendOr(combo, CB_GETCURSEL, 0, 0, CB_ERR)); }

std::string ComboSelectedText(HWND combo) {
    int selection = ComboSelection(combo);
    return selection == CB_ERR ? std::string() : ComboItemText(combo, selection);
}

int ProgressPosition(HWND progressBar) { return static_cast<int>(SendOr(progressBar, PBM_GETPOS, 0, 0, 0)); }

ProgressRange ProgressBarRange(HWND progressBar) {
    // PBM_GETRANGE with wParam TRUE returns the low limit and with FALSE the high one. These are
    // two separate sends, and either one that fails reads as 0.
    return {static_cast<int>(SendOr(progressBar, PBM_GETRANGE, TRUE, 0, 0)),
            static_cast<int>(SendOr(progressBar, PBM_GETRANGE, FALSE, 0, 0))};
}

int ListViewItemCount(HWND listView) { return static_cast<int>(SendOr(listView, LVM_GETITEMCOUNT, 0, 0, 0)); }

int ListViewColumnCount(HWND listView) {
    // The column count lives in the header control. A list view without a header, or one that does
    // not answer, counts 0 columns.
    auto header = reinterpret_cast<HWND>(SendOr(listView, LVM_GETHEADER, 0, 0, 0));
    return header == nullptr ? 0 : static_cast<int>(SendOr(header, HDM_GETITEMCOUNT, 0, 0, 0));
}

std::string ListViewItemText(HWND listView, int item, int subItem) {
    return RemoteListViewItemText(listView, item, subItem);
}

std::vector<std::vector<std::string>> ListViewRows(HWND listView) {
    std::vector<std::vector<std::string>> rows;
    int columns = ListViewColumnCount(listView);
    int count = ListViewItemCount(listView);
    for (int item = 0; item < count; ++item) {
        std::vector<std::string>& row = rows.emplace_back();
        // At least one column is read per item, so a list view reporting 0 columns still yields
        // each item's own text: 3 items give 3 rows of one entry each.
        for (int column = 0; column < std::max(columns, 1); ++column) {
            row.push_back(ListViewItemText(listView, item, column));
        }
    }
    return rows;
}

// True means only that the message was queued, not that the click was handled. Its effect is
// observed afterwards, for example with WaitForText.
bool Click(HWND button) { return PostMessageW(button, BM_CLICK, 0, 0) != FALSE; }

bool SetText(HWND window, std::string_view cp1252Text) {
    std::wstring wide = WideFromAnsi(cp1252Text);
    LRESULT result = FALSE;
    // The call fails both when the send fails and when the window answers FALSE to WM_SETTEXT.
    return Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), result) && result != FALSE;
}

bool SetTextUtf8(HWND window, std::string_view utf8Text) {
    std::wstring wide = WideFromUtf8(utf8Text);
    LRESULT result = FALSE;
    return Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), result) && result != FALSE;
}

bool SetCheck(HWND checkBox, bool checked) {
    LRESULT ignored = 0;
    // Only delivery is checked; the answer to BM_SETCHECK is not looked at.
    return Send(checkBox, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0, ignored);
}

bool SelectComboItem(HWND combo, int index) {
    LRESULT selected = CB_ERR;
    // CB_SETCURSEL returns the new index or CB_ERR. Comparing with index catches an out-of-range
    // index, a failed send (selected stays CB_ERR) and index -1. In those cases no notification is
    // sent.
    if (!Send(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0, selected) || selected != index) return false;
    LRESULT ignored = 0;
    // wParam carries the control id and CBN_SELCHANGE and lParam the combo's handle, the shape the
    // parent gets from the combo itself. The message is sent, so the parent's handler has run when
    // this returns.
    WPARAM command = MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE);
    return Send(GetParent(combo), WM_COMMAND, command, reinterpret_cast<LPARAM>(combo), ignored);
}

bool SelectComboItem(HWND combo, std::string_view itemText) {
    std::vector<std::string> items = ComboItems(combo);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The first item equal to itemText (compared as Windows-1252) wins, so a duplicate further
        // down is never chosen. No match returns false.
        if (items[i] == itemText) return SelectComboItem(combo, static_cast<int>(i));
    }
    return false;
}

bool PressKey(HWND control, UINT vk) {
    // Bits 16-23 of lParam hold the scan code and bits 0-15 a repeat count of 1. The key-up also
    // sets bit 30 (the key was down) and bit 31 (the key is being released).
    LPARAM scanCode = static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
    LPARAM down = 1 | scanCode;
    LPARAM up = down | (LPARAM{1} << 30) | (LPARAM{1} << 31);
    return PostMessageW(control, WM_KEYDOWN, vk, down) != FALSE && PostMessageW(control, WM_KEYUP, vk, up) != FALSE;
}

bool CloseWindow(HWND window) { return PostMessageW(window, WM_CLOSE, 0, 0) != FALSE; }

}  // namespace e2e
