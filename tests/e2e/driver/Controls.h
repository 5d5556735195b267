// Reading and operating the controls of another process as a user would.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/driver/Wait.h"

namespace e2e {

// --- Reading ---

// The caption or text (WM_GETTEXT), as Windows-1252 bytes; empty when the window does not answer in time.
std::string WindowText(HWND window);
// The same text as it is spelt (UTF-8): every character, also those Windows-1252 cannot spell.
std::string WindowTextUtf8(HWND window);
// Polls until WindowText(window) equals expected; the outcome of a posted click arrives in the owner's time.
[[nodiscard]] bool WaitForText(HWND window, std::string_view expected, DWORD timeoutMs = kDefaultTimeoutMs);
bool IsVisible(HWND window);
bool IsEnabled(HWND window);
bool IsChecked(HWND checkBoxOrRadio);

// Items of a combo box or extended combo box (ComboBoxEx32), in list order. The wide calls are used: the
// ANSI ones hand back UTF-16 bytes across processes under Wine.
std::vector<std::string> ComboItems(HWND combo);
int ComboSelection(HWND combo);  // CB_ERR (-1) when nothing is selected
std::string ComboSelectedText(HWND combo);

int ProgressPosition(HWND progressBar);
struct ProgressRange {
    int low = 0;
    int high = 0;
};
ProgressRange ProgressBarRange(HWND progressBar);

// Report-style list views of another process: the text goes through a buffer in that process.
int ListViewItemCount(HWND listView);
int ListViewColumnCount(HWND listView);
std::string ListViewItemText(HWND listView, int item, int subItem);
// Every row with the text of every column.
std::vector<std::vector<std::string>> ListViewRows(HWND listView);

// --- Acting ---
// Click and the key presses are posted: the control's handler may open a modal dialog, and a sent message would
// block until that closes. The others are sent, so that their effect has happened when they return (they give
// up after a few seconds should the handler not come back). Each returns false when the message could not be
// delivered.

[[nodiscard]] bool Click(HWND button);
[[nodiscard]] bool SetText(HWND window, std::string_view cp1252Text);
// The same for text of any script: a Unicode window gets it as it is, an ANSI one as its code page spells it.
[[nodiscard]] bool SetTextUtf8(HWND window, std::string_view utf8Text);
// Sets the state only, as a program's own code would; Click toggles it as the user does, with notification.
[[nodiscard]] bool SetCheck(HWND checkBox, bool checked);
// Selects the item and tells the parent with CBN_SELCHANGE, as the user's choice would (CB_SETCURSEL alone
// notifies nobody).
[[nodiscard]] bool SelectComboItem(HWND combo, int index);
[[nodiscard]] bool SelectComboItem(HWND combo, std::string_view itemText);
// Posts WM_KEYDOWN and WM_KEYUP of virtual key vk (VK_RETURN, VK_ESCAPE, ...) to the control.
[[nodiscard]] bool PressKey(HWND control, UINT vk);
// Posts WM_CLOSE, as the window's close box does. Call it qualified (e2e::CloseWindow): user32 has a
// CloseWindow of its own, which minimises.
[[nodiscard]] bool CloseWindow(HWND window);

}  // namespace e2e
