// Operating the settings dialog's list views, tabs and the file-open dialog from another process.
#pragma once

#include <windows.h>

#include <string>

namespace settings_e2e {

// Selects the row as a click would (the owner hears LVN_ITEMCHANGED); false when it could not be set.
[[nodiscard]] bool SelectListViewRow(HWND listView, int row);
// The selected row, -1 for none.
int SelectedListViewRow(HWND listView);

// Brings the tab forward as a click on it would (the owner hears TCN_SELCHANGE).
[[nodiscard]] bool SelectTab(HWND tabControl, int index);
int SelectedTab(HWND tabControl);
int TabCount(HWND tabControl);

// Answers the file-open dialog of process pid with the path; false when none appeared or it did not close.
[[nodiscard]] bool AnswerOpenFileDialog(DWORD pid, const std::string& path);

}  // namespace settings_e2e
