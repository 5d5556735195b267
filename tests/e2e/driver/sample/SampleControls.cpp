// The sample program's controls: one of each kind the driver reads or operates, some nested in panels.
#include "tests/e2e/driver/sample/SampleControls.h"

#include <commctrl.h>

#include <string>

#include "tests/e2e/driver/sample/SampleIds.h"

namespace sample {
namespace {

// Panels hand their children's notifications up, as a form's panels do.
LRESULT CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    // SendMessageA forwards synchronously, so the handler's return value comes back. A list view
    // notification goes from the inner panel to the outer panel and then to MainProc.
    if (message == WM_COMMAND || message == WM_NOTIFY) return SendMessageA(GetParent(panel), message, wParam, lParam);
    return DefWindowProcA(panel, message, wParam, lParam);
}

// Every control is a visible child whose id is passed as the HMENU and which uses the stock GUI
// font. The parent may be a panel.
HWND Make(HWND parent, const char* className, const char* text, DWORD style, int id, int x, int y, int width,
          int height, DWORD exStyle = 0) {
    HWND control =
        CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return control;
}

// All buttons are 90 by 24 pixels and take part in tabbing.
HWND MakeButton(HWND parent, const char* text, int id, int x, int y, DWORD style = BS_PUSHBUTTON) {
    return Make(parent, "BUTTON", text, WS_TABSTOP | style, id, x, y, 90, 24);
}

// GetEnvironmentVariableA returns 0 when the variable is missing. When the buffer is too small, it
// returns the needed size including the terminator, so any length of 256 or more also counts as
// not set. A value of "abc" gives length 3.
std::string EnvironmentValue() {
    char value[256] = {};
    DWORD length = GetEnvironmentVariableA(kEnvironmentName, value, sizeof(value));
    return length > 0 && length < sizeof(value) ? std::string(value, length) : std::string("(nicht gesetzt)");
}

// SS_NOPREFIX shows an '&' in the command line or folder as it is. The folder is the current
// directory when Build runs, which under /late is 700 ms after start.
void CreateStatusLines(HWND window) {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof(folder), folder);
    Make(window, "STATIC", "Bereit", SS_LEFT, kStatus, 10, 10, 460, 18);
    Make(window, "STATIC", GetCommandLineA(), SS_LEFT | SS_NOPREFIX, kCommandLine, 10, 30, 460, 18);
    Make(window, "STATIC", folder, SS_LEFT | SS_NOPREFIX, kWorkingDir, 10, 50, 460, 18);
    Make(window, "STATIC", EnvironmentValue().c_str(), SS_LEFT | SS_NOPREFIX, kEnvironmentValue, 10, 70, 460, 18);
}

void CreateButtons(HWND window) {
    MakeButton(window, "Weiter", kNextButton, 10, 96);
    MakeButton(window, "Frage", kQuestionButton, 105, 96);
    MakeButton(window, "Hinweis", kNoticeButton, 200, 96);
    MakeButton(window, "Kopieren", kCopyButton, 295, 96);
    MakeButton(window, "Einfügen", kPasteButton, 390, 96);
    // The disabled and hidden buttons have no case in OnCommand; they exist only in their state.
    EnableWindow(MakeButton(window, "Gesperrt", kDisabledButton, 10, 126), FALSE);
    ShowWindow(MakeButton(window, "Versteckt", kHiddenButton, 105, 126), SW_HIDE);
    MakeButton(window, "Beenden", kExitButton, 390, 126);
    Make(window, "EDIT", "Änderungen.txt", WS_TABSTOP | ES_AUTOHSCROLL, kEdit, 200, 128, 180, 22, WS_EX_CLIENTEDGE);
    // The range is 0 to 200 and the start is 40; each "Weiter" adds 10.
    HWND progress = Make(window, PROGRESS_CLASSA, "", 0, kProgress, 10, 156, 460, 16);
    SendMessageA(progress, PBM_SETRANGE32, 0, 200);
    SendMessageA(progress, PBM_SETPOS, 40, 0);
}

// The combo has no CBS_SORT, so items keep the order they were added in. CB_SETCURSEL sends no
// CBN_SELCHANGE, so the status stays "Bereit" after filling.
void FillCombo(HWND combo) {
    for (const char* item : {"Schnelles Löschen mit einem Durchgang", "US DoD 5220.22-M (8-306. / E) - 3 Durchgänge",
                             "Peter Gutmann Methode - 35 Durchgänge"}) {
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
}

// The items go in at indexes 0 and 1. No selection is set here.
void FillComboEx(HWND comboEx) {
    int index = 0;
    for (const char* item : {"Größe in KB", "Anzahl der Teile"}) {
        COMBOBOXEXITEMA entry{};
        entry.mask = CBEIF_TEXT;
        entry.iItem = index++;
        entry.pszText = const_cast<char*>(item);
        SendMessageA(comboEx, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&entry));
    }
}

// Each row is first inserted with its first-column text. Columns 1 and 2 are then set with
// LVM_SETITEMTEXTA, addressed by row, reusing the same item struct.
void FillListView(HWND listView) {
    const char* columns[] = {"Name", "Größe", "Status"};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 140;
        column.pszText = const_cast<char*>(columns[i]);
        SendMessageA(listView, LVM_INSERTCOLUMNA, i, reinterpret_cast<LPARAM>(&column));
    }
    const char* rows[][3] = {{"Bericht.doc", "12 KB", "gelöscht"},
                             {"Änderungen.txt", "3 KB", "übersprungen"},
                             {"Foto.jpg", "2048 KB", "Fehler"}};
    for (int row = 0; row < 3; ++row) {
        LVITEMA item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<char*>(rows[row][0]);
        SendMessageA(listView, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        for (int column = 1; column < 3; ++column) {
            item.iSubItem = column;
            item.pszText = const_cast<char*>(rows[row][column]);
            SendMessageA(listView, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        }
    }
}

// The list view sits two panel levels deep. Control in SampleApp.cpp searches exactly these
// levels. The combo heights of 200 include their drop-down lists.
void CreatePanels(HWND window) {
    HWND outer = Make(window, kPanelClass, "", WS_BORDER, kOuterPanel, 10, 180, 460, 170);
    FillCombo(Make(outer, "COMBOBOX", "", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, kCombo, 5, 5, 280, 200));
    FillComboEx(Make(outer, WC_COMBOBOXEXA, "", WS_TABSTOP | CBS_DROPDOWNLIST, kComboEx, 295, 5, 155, 200));
    Make(outer, "BUTTON", "Protokoll schreiben", WS_TABSTOP | BS_AUTOCHECKBOX, kCheckBox, 5, 34, 200, 20);
    HWND inner = Make(outer, kPanelClass, "", 0, kInnerPanel, 5, 58, 448, 105);
    FillListView(
        Make(inner, WC_LISTVIEWA, "", LVS_REPORT | LVS_SINGLESEL, kListView, 0, 0, 448, 105, WS_EX_CLIENTEDGE));
}

}  // namespace

// Must run before CreateControls, since CreatePanels creates windows of kPanelClass.
void RegisterPanelClass(HINSTANCE instance) {
    WNDCLASSA panelClass{};
    panelClass.lpfnWndProc = PanelProc;
    panelClass.hInstance = instance;
    panelClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    panelClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    panelClass.lpszClassName = kPanelClass;
    RegisterClassA(&panelClass);
}

// The status line is created first, so it exists before any handler sets it.
void CreateControls(HWND mainWindow) {
    CreateStatusLines(mainWindow);
    CreateButtons(mainWindow);
    CreatePanels(mainWindow);
}

}  // namespace sample
