// Page controls under Win32: hidden-tab wizard pages and the settings dialog's tabs that the user picks.
#include "tests/win32/ui/UiTestSupport.h"

namespace uitest {
namespace {

// The settings dialog's layout: three captioned pages behind tabs.
class TabbedForm : public ui::Form {
public:
    explicit TabbedForm(ui::Application& application)
        : Form(application, nullptr, "Form2", "TZelvarTestTabs", WizardStyle()) {
        SetColor(ui::kColorWhite);
        SetClientSize(466, 316);
        pages.SetBounds(8, 8, 450, 268);
        first.SetCaption("Dateien und Ordner");
        second.SetCaption("WipeFreeSpace");
        third.SetCaption("Löschoptionen");
        pages.SetActivePage(&first);
        list.SetBounds(8, 8, 334, 120);
    }
    ui::PageControl pages{this, "PageControl1", true};
    ui::TabSheet first{&pages, "TabSheet1"};
    ui::TabSheet second{&pages, "TabSheet2"};
    ui::TabSheet third{&pages, "TabSheet3"};
    ui::ListView list{&first, "ListView1"};
};

HWND TabsOf(const ui::PageControl& pages) { return FindWindowExA(Hwnd(pages), nullptr, WC_TABCONTROLA, nullptr); }

std::string TabText(HWND tabs, int index) {
    char text[64] = {};
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return text;
}

using PagesTest = UiTest;

TEST_F(PagesTest, WizardPagesHaveNoTabsAndFillThePageControl) {
    SampleForm form(app_);
    EXPECT_EQ(TabsOf(form.pages), nullptr);
    RECT page{};
    GetWindowRect(Hwnd(form.sheet1), &page);
    MapWindowPoints(nullptr, Hwnd(form.pages), reinterpret_cast<POINT*>(&page), 2);
    EXPECT_EQ(page.left, 0);
    EXPECT_EQ(page.top, 0);
}

TEST_F(PagesTest, TabsCarryThePageCaptionsAndFollowTheActivePage) {
    TabbedForm form(app_);
    form.ShowForm();
    HWND tabs = TabsOf(form.pages);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(GetDlgCtrlID(tabs), form.pages.Id());
    ASSERT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(TabText(tabs, 0), "Dateien und Ordner");
    EXPECT_EQ(TabText(tabs, 2), "Löschoptionen");
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);

    // The page lies inside the tabs' display area, above the tab row and above the tab control.
    RECT page{};
    GetWindowRect(Hwnd(form.first), &page);
    MapWindowPoints(nullptr, Hwnd(form.pages), reinterpret_cast<POINT*>(&page), 2);
    EXPECT_GT(page.top, 10);
    EXPECT_LT(page.bottom, 268);
    EXPECT_GT(page.left, 0);
    EXPECT_EQ(GetWindow(tabs, GW_HWNDLAST), tabs);
    EXPECT_TRUE(IsWindowVisible(Hwnd(form.list)));

    form.pages.SetActivePage(&form.second);
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
    form.third.SetCaption("Optionen");
    EXPECT_EQ(TabText(tabs, 2), "Optionen");
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 1);
}

TEST_F(PagesTest, PickingATabShowsItsPageAndRunsOnChange) {
    TabbedForm form(app_);
    form.ShowForm();
    int changes = 0;
    const ui::TabSheet* seen = nullptr;
    form.pages.OnChange = [&] {
        ++changes;
        seen = form.pages.ActivePage();
    };
    // What a click on the tab does, and what a driver in another process can send.
    SendMessageA(TabsOf(form.pages), TCM_SETCURFOCUS, 2, 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(seen, &form.third);
    EXPECT_TRUE(IsWindowVisible(Hwnd(form.third)));
    EXPECT_FALSE(IsWindowVisible(Hwnd(form.first)));
    EXPECT_FALSE(IsWindowVisible(Hwnd(form.list)));

    form.pages.SetActivePage(&form.first);  // the program's choice runs no OnChange
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace uitest
