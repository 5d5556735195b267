// List-view and tab selection through memory of the owning process; the file-open dialog by its controls.
#include "tests/e2e/settings/DialogDriving.h"

#include <commctrl.h>
#include <dlgs.h>

#include "tests/e2e/driver/Driver.h"
#include "tests/e2e/driver/RemoteMemory.h"

namespace settings_e2e {

namespace {

// Five seconds for each message; a window that has not answered by then counts as a failure rather
// than blocking the test.
constexpr DWORD kSendTimeoutMs = 5000;

// SMTO_NORMAL with a timeout keeps a hung target from stalling the test. The reply is stored in
// result only when the send succeeded, so callers keep their own default (-1 or 0) on failure.
bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, &answer)) return false;
    if (result) *result = static_cast<LRESULT>(answer);
    return true;
}

// Returns the first descendant whose control id and window class both match, or nullptr.
// EnumChildWindows also walks nested children. The callback returns FALSE to stop at the first
// hit. A lambda without captures converts to the callback type, so the search state travels
// through the LPARAM instead.
HWND DescendantOfClass(HWND parent, int id, const char* className) {
    struct Search {
        int id;
        const char* className;
        HWND found;
    } search{id, className, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (GetDlgCtrlID(child) != s->id || e2e::ClassName(child) != s->className) return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

bool SelectListViewRow(HWND listView, int row) {
    // The control reads the LVITEMA through the pointer in its own address space, so the item is
    // written into a buffer in the list view's process, not on this stack.
    e2e::RemoteBuffer buffer(listView, sizeof(LVITEMA));
    if (!buffer.Ok()) return false;
    LVITEMA item{};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    // Only the state and stateMask fields are filled. The row is passed as wParam, which is how
    // LVM_SETITEMSTATE picks the item.
    if (!buffer.Write(0, &item, sizeof item)) return false;
    LRESULT ok = FALSE;
    // Success needs both a delivered message and a nonzero reply, since LVM_SETITEMSTATE answers
    // FALSE when it cannot set the state.
    return Send(listView, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(buffer.Address()),
                &ok) &&
           ok;
}

int SelectedListViewRow(HWND listView) {
    LRESULT row = -1;
    // A start index of -1 searches from the first row. The control answers -1 when no row is
    // selected, which matches the value kept when the send fails.
    if (!Send(listView, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED, &row)) return -1;
    return static_cast<int>(row);
}

// Success is judged by polling TCM_GETCURSEL until it reports the index within the default
// timeout, not by the send's reply.
bool SelectTab(HWND tabControl, int index) {
    // Unlike TCM_SETCURSEL, this tells the owner, as the user's click does.
    return Send(tabControl, TCM_SETCURFOCUS, static_cast<WPARAM>(index), 0) &&
           e2e::WaitUntil([&] { return SelectedTab(tabControl) == index; }, e2e::kDefaultTimeoutMs);
}

int SelectedTab(HWND tabControl) {
    LRESULT index = -1;
    // Yields -1 both when the send fails and when the control has no current tab.
    return Send(tabControl, TCM_GETCURSEL, 0, 0, &index) ? static_cast<int>(index) : -1;
}

int TabCount(HWND tabControl) {
    LRESULT count = 0;
    // Zero when the message could not be delivered, so a dead window reads as a control without
    // tabs.
    return Send(tabControl, TCM_GETITEMCOUNT, 0, 0, &count) ? static_cast<int>(count) : 0;
}

bool AnswerOpenFileDialog(DWORD pid, const std::string& path) {
    // "#32770" is the window class of standard dialogs. The search is limited to the windows of
    // process pid.
    HWND dialog = e2e::FindTopLevelWindow(pid, "#32770", "");
    if (!dialog) return false;
    // The explorer-style dialog nests an edit in the name combo box (cmb13), and its shell view list also
    // carries the id IDOK: look for the classes, not the ids alone.
    HWND nameField = nullptr;
    HWND openButton = nullptr;
    // The dialog's children can appear after its window does, so the lookup is repeated until both
    // controls are found or the default timeout ends. When there is no combo-box edit, a plain
    // edit with id edt1 is used.
    const bool found = e2e::WaitUntil(
        [&] {
            nameField = DescendantOfClass(dialog, cmb13, "Edit");
            if (!nameField) nameField = DescendantOfClass(dialog, edt1, "Edit");
            openButton = DescendantOfClass(dialog, IDOK, "Button");
            return nameField && openButton;
        },
        e2e::kDefaultTimeoutMs);
    // The method reports true only after the dialog window has gone, so a dialog that stays open
    // after the click counts as a failure.
    if (!found || !e2e::SetText(nameField, path)) return false;
    return e2e::Click(openButton) && e2e::WaitForWindowGone(dialog);
}

}  // namespace settings_e2e
