// Page controls and their tab sheets: pages on top of each other, with an optional row of tabs to pick them.
#include "platform/ui/Widgets.h"
#include "platform/ui/win32/Win32Ui_win.h"

namespace ui::win32 {

namespace {

// The page control is a plain container. With tabs, a tab control fills it, below the pages in the
// z-order, and the pages cover its display area; the tab control carries the page control's id
// and routes to it, so that a driver can pick a page with TCM_SETCURFOCUS.
class PageControlPeer : public WindowPeer {
public:
    explicit PageControlPeer(PageControl& pages) : WindowPeer(pages), pages_(pages) {}

    void Create() override {
        EnsureContainerClass();
        window_ = CreateChild(ContainerClassName(), WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
        if (!window_) return;
        AttachControl(window_, &control_);
        if (!pages_.ShowTabs()) return;
        tabs_ = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0,
                                pages_.Width(), pages_.Height(), window_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(GetDlgCtrlID(window_))), ProgramInstance(),
                                nullptr);
        if (tabs_) AttachControl(tabs_, &control_);
    }

    LRESULT OnNotify(const NMHDR& header) override {
        if (header.hwndFrom != tabs_ || header.code != TCN_SELCHANGE || Mirroring()) return 0;
        const int index = static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0));
        if (TabSheet* page = SheetAt(index)) pages_.SelectPageFromUser(page);
        return 0;
    }

    // Where the pages go: the whole page control, or the display area of its tabs.
    RECT PageArea() const {
        RECT area{};
        GetClientRect(window_, &area);
        if (tabs_) SendMessageW(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        return area;
    }

    // One tab per page, in the order the pages were made; `leaving` is a page on its way out.
    void RebuildTabs(const Control* leaving) {
        if (!tabs_) return;
        MirrorScope scope(*this);
        SendMessageW(tabs_, TCM_DELETEALLITEMS, 0, 0);
        int index = 0;
        for (Control* child : pages_.Children()) {
            if (child->GetKind() != Kind::TabSheet || child == leaving) continue;
            std::wstring caption = Wide(child->CaptionUtf8());
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = caption.data();
            SendMessageW(tabs_, TCM_INSERTITEMW, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&item));
        }
        SelectActiveTab();
        // Pages made later went below the tabs; the tabs go back under them.
        SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        LayOutPages();
    }

protected:
    void ApplyBounds() override {
        WindowPeer::ApplyBounds();
        if (tabs_) MoveWindow(tabs_, 0, 0, pages_.Width(), pages_.Height(), TRUE);
        LayOutPages();
    }

    void ApplyFont() override {
        WindowPeer::ApplyFont();
        if (!tabs_) return;
        SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(pages_.GetFont())), TRUE);
        LayOutPages();  // the tab row's height follows the font
    }

    void ApplyColor() override {
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }

    void UpdateOwn(Prop prop) override {
        if (prop == Prop::ActivePage) SelectActiveTab();
    }

private:
    TabSheet* SheetAt(int index) const {
        for (Control* child : pages_.Children()) {
            if (child->GetKind() == Kind::TabSheet && index-- == 0) return static_cast<TabSheet*>(child);
        }
        return nullptr;
    }

    void SelectActiveTab() {
        if (!tabs_) return;
        int index = 0;
        for (Control* child : pages_.Children()) {
            if (child->GetKind() != Kind::TabSheet) continue;
            if (child == pages_.ActivePage()) {
                SendMessageW(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
                return;
            }
            ++index;
        }
    }

    void LayOutPages() {
        const RECT area = PageArea();
        for (Control* child : pages_.Children()) {
            WindowPeer* peer = PeerOf(child);
            if (child->GetKind() == Kind::TabSheet && peer && peer->Window()) {
                MoveWindow(peer->Window(), area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
            }
        }
    }

    PageControl& pages_;
    HWND tabs_ = nullptr;
};

// A page fills its page control (or the display area of its tabs), whatever its own bounds say.
class TabSheetPeer : public WindowPeer {
public:
    using WindowPeer::WindowPeer;

    ~TabSheetPeer() override {
        if (PageControlPeer* pages = Pages()) pages->RebuildTabs(&control_);
    }

    void Create() override {
        EnsureContainerClass();
        window_ = CreateChild(ContainerClassName(), WS_CLIPSIBLINGS | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT);
        if (!window_) return;
        AttachControl(window_, &control_);
        if (PageControlPeer* pages = Pages()) pages->RebuildTabs(nullptr);
    }

protected:
    void ApplyBounds() override {
        RECT area{};
        if (PageControlPeer* pages = Pages()) {
            area = pages->PageArea();
        } else {
            GetClientRect(GetParent(window_), &area);
        }
        MoveWindow(window_, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
    }

    void ApplyCaption() override {
        WindowPeer::ApplyCaption();
        if (PageControlPeer* pages = Pages()) pages->RebuildTabs(nullptr);
    }

    void ApplyColor() override {
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }

private:
    PageControlPeer* Pages() const {
        Control* parent = control_.Parent();
        if (!parent || parent->GetKind() != Kind::PageControl) return nullptr;
        return static_cast<PageControlPeer*>(PeerOf(parent));
    }
};

}  // namespace

std::unique_ptr<WindowPeer> MakePagePeer(Control& control) {
    switch (control.GetKind()) {
        case Kind::PageControl: return std::make_unique<PageControlPeer>(static_cast<PageControl&>(control));
        case Kind::TabSheet: return std::make_unique<TabSheetPeer>(control);
        default: return nullptr;
    }
}

}  // namespace ui::win32
