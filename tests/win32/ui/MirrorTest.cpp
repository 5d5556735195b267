// The real controls mirror the widgets' state: ids, parents, texts, visibility, values, fonts, colors, pictures.
#include <set>

#include "platform/ui/ControlIds.h"
#include "tests/win32/ui/UiTestSupport.h"

namespace uitest {
namespace {

using MirrorTest = UiTest;

// The controls whose windows the tests below check, each taken from the sample form.
std::vector<const ui::Control*> AllControls(const SampleForm& form) {
    return {&form.pages,     &form.sheet1,    &form.sheet2,   &form.picture,  &form.title,   &form.question,
            &form.fileLabel, &form.file,      &form.progress, &form.password, &form.mask,    &form.split,
            &form.join,      &form.algorithm, &form.sizes,    &form.pieces,   &form.methods, &form.clip,
            &form.strip,     &form.summary,   &form.helpLink, &form.report,   &form.button1, &form.button2};
}

TEST_F(MirrorTest, EveryControlHasItsWindowUnderItsParentWithTheIdOfItsName) {
    SampleForm form(app_);
    std::set<int> ids;
    for (const ui::Control* control : AllControls(form)) {
        SCOPED_TRACE(control->Name());
        HWND window = Hwnd(*control);
        ASSERT_TRUE(IsWindow(window));
        // The real parent window must be the window of the widget's own Parent().
        EXPECT_EQ(GetParent(window), Hwnd(*control->Parent()));
        const int id = GetDlgCtrlID(window);
        // A name with an id from ControlIdFromName must carry that id; a name without one gets a
        // backend-numbered id.
        if (ui::ControlIdFromName(control->Name()) != 0) {
            EXPECT_EQ(id, ui::ControlIdFromName(control->Name()));
        } else {
            EXPECT_GE(id, 40000);  // numbered by the backend, clear of the named blocks
        }
        // insert reports false for an id already seen, so the ids must differ across all listed
        // controls, whatever their parent.
        EXPECT_TRUE(ids.insert(id).second) << "duplicate id " << id;
    }
    // GetDlgItem searches only the direct children of the given window, so each id is found under
    // its control's own parent.
    EXPECT_EQ(GetDlgItem(Hwnd(form), 1002), Hwnd(form.button2));
    EXPECT_EQ(GetDlgItem(Hwnd(form.sheet1), 8002), Hwnd(form.sizes));
}

TEST_F(MirrorTest, TextsFollowTheWidgets) {
    SampleForm form(app_);
    const struct {
        const ui::Control* control;
        const char* text;
    } cases[] = {
        {&form, "Sicheres Löschen bestätigen"},
        {&form.title, "Sicheres Löschen bestätigen"},
        {&form.button1, "&Ja"},
        {&form.mask, "Passworteingabe verschlüsseln"},
        {&form.question, "Wollen Sie die 2 Objekte sicher löschen?\r\nMethode: Gutmann"},
        {&form.file, "C:\\Daten\\brief.txt"},
        {&form.pieces, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->Name());
        EXPECT_EQ(WindowText(Hwnd(*c.control)), c.text);
    }

    form.button2.SetCaption("&Abbrechen");
    // A lone \n and a lone \r both become \r\n in the memo.
    form.report.SetText("Zeile 1\nZeile 2\rZeile 3");
    form.pieces.SetValue(12);
    EXPECT_EQ(WindowText(Hwnd(form.button2)), "&Abbrechen");
    EXPECT_EQ(WindowText(Hwnd(form.report)), "Zeile 1\r\nZeile 2\r\nZeile 3");  // a memo shows every break
    EXPECT_EQ(WindowText(Hwnd(form.pieces)), "12");
}

TEST_F(MirrorTest, OnlyTheActivePageAndVisibleControlsShow) {
    SampleForm form(app_);
    form.ShowForm();
    EXPECT_TRUE(IsWindowVisible(Hwnd(form)));
    EXPECT_TRUE(IsWindowVisible(Hwnd(form.title)));
    // Hidden because its page is not the active one, so its parent is hidden.
    EXPECT_FALSE(IsWindowVisible(Hwnd(form.methods)));  // stays hidden through its page

    // Switching pages hides sheet1, and with it every control on it such as the title.
    form.pages.SetActivePage(&form.sheet2);
    EXPECT_FALSE(IsWindowVisible(Hwnd(form.sheet1)));
    EXPECT_FALSE(IsWindowVisible(Hwnd(form.title)));
    EXPECT_TRUE(IsWindowVisible(Hwnd(form.methods)));

    form.methods.Hide();
    EXPECT_FALSE(IsWindowVisible(Hwnd(form.methods)));
    // Back on sheet1, Hide and Show on pieces must toggle its real window each way.
    form.pages.SetActivePage(&form.sheet1);
    form.pieces.Hide();
    EXPECT_FALSE(IsWindowVisible(Hwnd(form.pieces)));
    form.pieces.Show();
    EXPECT_TRUE(IsWindowVisible(Hwnd(form.pieces)));

    form.button1.SetEnabled(false);
    form.pieces.SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(Hwnd(form.button1)));
    EXPECT_FALSE(IsWindowEnabled(Hwnd(form.pieces)));
    form.button1.SetEnabled(true);
    EXPECT_TRUE(IsWindowEnabled(Hwnd(form.button1)));

    form.Hide();
    EXPECT_FALSE(IsWindowVisible(Hwnd(form)));
}

TEST_F(MirrorTest, PagesFillThePageControlAndControlsTakeTheirBounds) {
    SampleForm form(app_);
    RECT page{};
    GetClientRect(Hwnd(form.sheet2), &page);
    // The page's client area fills the page control's display area: 449 by 209 pixels.
    EXPECT_EQ(page.right, 449);
    EXPECT_EQ(page.bottom, 209);

    RECT bar{};
    GetWindowRect(Hwnd(form.progress), &bar);
    // Maps the bar's two screen corners into sheet1's client coordinates so its left, top and
    // width are compared with the design.
    MapWindowPoints(nullptr, Hwnd(form.sheet1), reinterpret_cast<POINT*>(&bar), 2);
    EXPECT_EQ(bar.left, 60);
    EXPECT_EQ(bar.top, 104);
    EXPECT_EQ(bar.right - bar.left, 370);
}

TEST_F(MirrorTest, ValuesFollowTheWidgets) {
    SampleForm form(app_);
    EXPECT_EQ(SendMessageA(Hwnd(form.mask), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(Hwnd(form.split), BM_GETCHECK, 0, 0), BST_CHECKED);
    // split and join work as one group: checking join unchecks split.
    form.join.SetChecked(true);
    EXPECT_EQ(SendMessageA(Hwnd(form.split), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(Hwnd(form.join), BM_GETCHECK, 0, 0), BST_CHECKED);

    form.progress.SetRange(0, 200);
    form.progress.SetPosition(150);
    // PBM_GETRANGE with FALSE asks for the high limit.
    EXPECT_EQ(SendMessageA(Hwnd(form.progress), PBM_GETRANGE, FALSE, 0), 200);
    EXPECT_EQ(SendMessageA(Hwnd(form.progress), PBM_GETPOS, 0, 0), 150);
    form.progress.SetMax(100);  // the position follows the smaller range
    EXPECT_EQ(SendMessageA(Hwnd(form.progress), PBM_GETPOS, 0, 0), 100);

    EXPECT_EQ(SendMessageA(Hwnd(form.algorithm), CB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageA(Hwnd(form.algorithm), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageA(Hwnd(form.sizes), CB_GETCOUNT, 0, 0), 3);
    form.sizes.SetItemIndex(2);
    EXPECT_EQ(SendMessageA(Hwnd(form.sizes), CB_GETCURSEL, 0, 0), 2);
    // SetItems replaces the list and clears the selection, so CB_GETCURSEL gives -1.
    form.sizes.SetItems({"A", "B"});
    EXPECT_EQ(SendMessageA(Hwnd(form.sizes), CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageA(Hwnd(form.sizes), CB_GETCURSEL, 0, 0), -1);

    EXPECT_EQ(SendMessageA(Hwnd(form.password), EM_GETPASSWORDCHAR, 0, 0), '*');
    form.password.SetPasswordChar(0);
    EXPECT_EQ(SendMessageA(Hwnd(form.password), EM_GETPASSWORDCHAR, 0, 0), 0);
    form.password.SetPasswordChar('*');
    EXPECT_EQ(SendMessageA(Hwnd(form.password), EM_GETPASSWORDCHAR, 0, 0), '*');
    form.password.SetText("geheim");
    form.password.SelectAll();
    // The start values differ from the expected ones, so an EM_GETSEL that wrote nothing would
    // fail the checks.
    DWORD selStart = 1;
    DWORD selEnd = 0;
    SendMessageA(Hwnd(form.password), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart),
                 reinterpret_cast<LPARAM>(&selEnd));
    EXPECT_EQ(selStart, 0u);
    // SelectAll on "geheim" selects characters 0 to 6, all six of them.
    EXPECT_EQ(selEnd, 6u);

    EXPECT_TRUE(GetWindowLongPtrA(Hwnd(form.file), GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(GetWindowLongPtrA(Hwnd(form.file), GWL_STYLE) & ES_MULTILINE);
    EXPECT_FALSE(GetWindowLongPtrA(Hwnd(form.question), GWL_STYLE) & ES_READONLY);
    EXPECT_FALSE(GetWindowLongPtrA(Hwnd(form.question), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);  // memos have no border
    form.question.SetReadOnly(true);
    EXPECT_TRUE(GetWindowLongPtrA(Hwnd(form.question), GWL_STYLE) & ES_READONLY);

    int low = 0;
    int high = 0;
    // The up-down control is the window right after the edit, and its range must be 2 to 1000.
    SendMessageA(GetWindow(Hwnd(form.pieces), GW_HWNDNEXT), UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                 reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 2);
    EXPECT_EQ(high, 1000);
}

TEST_F(MirrorTest, ListViewShowsColumnsRowsAndSelection) {
    SampleForm form(app_);
    HWND list = Hwnd(form.methods);
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    EXPECT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);
    // Width of column 0 only.
    EXPECT_EQ(SendMessageA(list, LVM_GETCOLUMNWIDTH, 0, 0), 330);
    EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 3);
    char text[64] = {};
    LVITEMA item{};
    item.iSubItem = 1;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    // Reads row 2, subitem 1 into text.
    SendMessageA(list, LVM_GETITEMTEXTA, 2, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ(text, "35");
    // Searching from -1 finds the first selected row; the form starts with row 2 selected.
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);

    int clicks = 0;
    form.methods.OnClick = [&] { ++clicks; };
    form.methods.SetSelected(0);  // the program's choice is not the user's click
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
    form.methods.SetSelected(-1);
    EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
    // Pending notifications are processed so any click handler would have run by now; the count
    // must still be 0.
    app_.ProcessMessages();
    EXPECT_EQ(clicks, 0);
}

// Reads the font the control was given through WM_GETFONT into a LOGFONTA.
LOGFONTA FontOf(HWND window) {
    LOGFONTA font{};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font;
}

TEST_F(MirrorTest, FontsFollowTheDesign) {
    SampleForm form(app_);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    const LOGFONTA heading = FontOf(Hwnd(form.title));
    EXPECT_STREQ(heading.lfFaceName, "Tahoma");
    // The heading's height is fixed at -13 whatever the screen's dpi.
    EXPECT_EQ(heading.lfHeight, -13);
    EXPECT_EQ(heading.lfWeight, FW_BOLD);

    const LOGFONTA plain = FontOf(Hwnd(form.fileLabel));
    EXPECT_STREQ(plain.lfFaceName, "Tahoma");
    // The plain font is 8 points scaled by dpi: at 96 dpi MulDiv(8, 96, 72) is 11, so lfHeight is
    // -11.
    EXPECT_EQ(plain.lfHeight, -MulDiv(8, dpi, 72));
    EXPECT_EQ(plain.lfWeight, FW_NORMAL);
    EXPECT_EQ(FontOf(Hwnd(form.button1)).lfHeight, plain.lfHeight);
}

struct ColorAnswer {
    COLORREF brush;
    COLORREF text;
    int mode;
};

// Asks the control's container what a WM_CTLCOLOR* message gets.
ColorAnswer AskColor(const ui::Control& control, UINT message) {
    // A memory DC with text color RGB(1, 2, 3) goes to the parent, so the text color read back
    // shows whether the parent set one.
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, RGB(1, 2, 3));
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
        GetParent(Hwnd(control)), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(Hwnd(control))));
    LOGBRUSH logBrush{};
    // The returned brush's color comes from its LOGBRUSH.
    GetObjectA(brush, sizeof logBrush, &logBrush);
    ColorAnswer answer{logBrush.lbColor, GetTextColor(dc), GetBkMode(dc)};
    DeleteDC(dc);
    return answer;
}

TEST_F(MirrorTest, ContainersPaintTheDesignColors) {
    SampleForm form(app_);
    const ColorAnswer heading = AskColor(form.title, WM_CTLCOLORSTATIC);
    // The title sits on a page inside the page control, yet gets the form's white.
    EXPECT_EQ(heading.brush, RGB(255, 255, 255));  // the form's white, through page control and page
    EXPECT_EQ(heading.text, RGB(0xC0, 0xC0, 0xC0));
    // TRANSPARENT background mode lets the text draw over the container's white.
    EXPECT_EQ(heading.mode, TRANSPARENT);

    EXPECT_EQ(AskColor(form.file, WM_CTLCOLORSTATIC).brush, RGB(255, 255, 255));  // read-only, still white
    EXPECT_EQ(AskColor(form.password, WM_CTLCOLOREDIT).brush, RGB(255, 255, 255));
    // The summary gets its own light color, not the white of the containers around it.
    EXPECT_EQ(AskColor(form.summary, WM_CTLCOLORSTATIC).brush, RGB(0xFF, 0xFF, 0xE0));  // the panel's own color
    EXPECT_EQ(AskColor(form.mask, WM_CTLCOLORSTATIC).brush, RGB(255, 255, 255));
}

TEST_F(MirrorTest, HandCursorOverTheControlThatAsksForIt) {
    SampleForm form(app_);
    form.helpLink.SetCursor(ui::Cursor::Hand);
    // For WM_SETCURSOR, the low word of lParam is the hit-test code and the high word the mouse
    // message.
    const LPARAM hit = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    // The cursor is set to the arrow first, so a hand afterwards can only come from the handler.
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    // TRUE means the container handled the message and set the cursor itself.
    EXPECT_EQ(SendMessageA(Hwnd(form.sheet2), WM_SETCURSOR, reinterpret_cast<WPARAM>(Hwnd(form.helpLink)), hit), TRUE);
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
    // Any other control keeps the default handling.
    EXPECT_EQ(SendMessageA(Hwnd(form.sheet2), WM_SETCURSOR, reinterpret_cast<WPARAM>(Hwnd(form.clip)), hit), FALSE);
}

TEST_F(MirrorTest, PicturesAndClipsLoadFromTheirModules) {
    SampleForm form(app_);
    // The picture's bitmap is loaded when the form is built.
    EXPECT_NE(SendMessageA(Hwnd(form.picture), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    form.picture.SetPicture("NOSUCHPICTURE");
    // An unknown name leaves neither a bitmap nor an icon.
    EXPECT_EQ(SendMessageA(Hwnd(form.picture), STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    EXPECT_EQ(SendMessageA(Hwnd(form.picture), STM_GETIMAGE, IMAGE_ICON, 0), 0);

    form.clip.SetClip("NOSUCHCLIP");
    EXPECT_FALSE(form.clip.ClipOpen());
    // A clip that did not open stays inactive when activated.
    form.clip.SetActive(true);
    EXPECT_FALSE(form.clip.Active());

    // The free-space dialog's clip: the shell's resource 165, else 164.
    os::LibHandle shell = system_->LoadLibrary("Shell32.dll");
    ASSERT_NE(shell, nullptr);
    form.clip.SetClip(165, shell);
    if (!form.clip.ClipOpen()) form.clip.SetClip(164, shell);
    EXPECT_TRUE(form.clip.ClipOpen());
    form.clip.SetActive(true);
    EXPECT_TRUE(form.clip.Active());
    // Playback is stopped before the form goes out of scope.
    form.clip.SetActive(false);
}

}  // namespace
}  // namespace uitest
