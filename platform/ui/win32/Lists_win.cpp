// Peers of the controls with items or a value: combo boxes, the extended combo box, report list views, spin edits.
#include "platform/ui/Widgets.h"
#include "platform/ui/win32/Win32Ui_win.h"

namespace ui::win32 {

namespace {

// A drop-down list's window is as tall as the field and its open list together.
constexpr int kDropDownListHeight = 200;

// Serves both the plain and the extended combo box; the control's Kind picks the window class. The
// drop-down-list style allows only picking an item, never typing free text.
class ComboPeer : public WindowPeer {
public:
    explicit ComboPeer(ComboBox& combo) : WindowPeer(combo), combo_(combo) {}

    void Create() override {
        const wchar_t* className = IsEx() ? WC_COMBOBOXEXW : WC_COMBOBOXW;
        Adopt(CreateChild(className, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, kDropDownListHeight));
    }

    void OnCommand(int code) override {
        // Only selection changes count. While Mirroring() is set, the peer is writing into the
        // window itself, so those changes are not reported back as user input.
        if (code != CBN_SELCHANGE || Mirroring()) return;
        const int index = static_cast<int>(SendMessageW(window_, CB_GETCURSEL, 0, 0));
        const auto& items = combo_.ItemsUtf8();
        // CB_GETCURSEL gives -1 when nothing is selected, and the index is also checked against
        // the model's items; in either case the model gets -1 and an empty caption.
        const bool valid = index >= 0 && index < static_cast<int>(items.size());
        combo_.SetItemIndexFromUser(valid ? index : -1);
        combo_.SetCaptionFromUser(valid ? items[static_cast<std::size_t>(index)] : std::string());
        // The model is updated first, so OnChange and the click that follows both see the new
        // index and caption.
        if (combo_.OnChange) combo_.OnChange();
        combo_.Control::Click();
    }

protected:
    void ApplyCaption() override {}  // the text is the selected item's

    // The model's height is the field's; the window gets the open list's height on top. Example: a
    // height of 21 becomes a window 221 high.
    void ApplyBounds() override {
        const Rect& bounds = control_.Bounds();
        MoveWindow(window_, bounds.left, bounds.top, bounds.width, bounds.height + kDropDownListHeight, TRUE);
    }

    void UpdateOwn(Prop prop) override {
        if (prop == Prop::Items) {
            // CB_RESETCONTENT in FillItems drops the selection, so it is set again right after the
            // refill.
            FillItems();
            SelectCurrent();
        } else if (prop == Prop::ItemIndex) {
            SelectCurrent();
        }
    }

private:
    bool IsEx() const { return combo_.GetKind() == Kind::ComboBoxEx; }

    // Items keep the model's order: the extended box inserts each one at the end, and CB_ADDSTRING
    // appends, because no sort style is set.
    void FillItems() {
        SendMessageW(window_, CB_RESETCONTENT, 0, 0);
        for (const std::string& item : combo_.ItemsUtf8()) {
            std::wstring wide = Wide(item);
            if (IsEx()) {
                COMBOBOXEXITEMW entry{};
                entry.mask = CBEIF_TEXT;
                entry.iItem = -1;  // at the end
                entry.pszText = wide.data();
                SendMessageW(window_, CBEM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&entry));
            } else {
                SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
            }
        }
    }

    // An ItemIndex of -1 becomes WPARAM(-1), which clears the selection.
    void SelectCurrent() { SendMessageW(window_, CB_SETCURSEL, static_cast<WPARAM>(combo_.ItemIndex()), 0); }

    ComboBox& combo_;
};

// Report view with at most one selected row, highlighted across the full row.
class ListViewPeer : public WindowPeer {
public:
    explicit ListViewPeer(ListView& list) : WindowPeer(list), list_(list) {}

    void Create() override {
        Adopt(CreateChild(WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP, WS_EX_CLIENTEDGE));
        if (window_) {
            SendMessageW(window_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
        }
    }

    LRESULT OnNotify(const NMHDR& header) override {
        // Only changes to a row's state matter, and none made while Mirroring() is set.
        if (header.code != LVN_ITEMCHANGED || Mirroring()) return 0;
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        if (!(change.uChanged & LVIF_STATE)) return 0;
        const bool was = change.uOldState & LVIS_SELECTED;
        const bool is = change.uNewState & LVIS_SELECTED;
        // A row that gains the selection is reported at once. A row that loses it is only checked
        // later: moving from row 2 to row 5 first clears row 2, then selects row 5, and an
        // immediate check would report -1 in between.
        if (is && !was) {
            list_.SelectFromUser(change.iItem);
        } else if (was && !is) {
            // Moving the selection first clears the old row; only if no row follows is the list empty.
            PostMessageW(GetParent(window_), kMsgCheckListSelection, 0, reinterpret_cast<LPARAM>(window_));
        }
        return 0;
    }

    void OnDeferred() override {
        // Runs when the posted check comes back. If a new row was selected meanwhile, its gain
        // already updated the model and nothing happens here; only a list that really has no row
        // selected reports -1.
        const auto selected = SendMessageW(window_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
        if (selected == -1 && list_.Selected() != -1) list_.SelectFromUser(-1);
    }

protected:
    void ApplyCaption() override {}

    void UpdateOwn(Prop prop) override {
        if (prop == Prop::Columns) {
            FillColumns();
        } else if (prop == Prop::Items) {
            FillRows();
            SelectCurrent();
        } else if (prop == Prop::ItemIndex) {
            SelectCurrent();
        }
    }

private:
    void FillColumns() {
        // Deleting column 0 until the message fails empties the list whatever the number of
        // columns was.
        while (SendMessageW(window_, LVM_DELETECOLUMN, 0, 0)) {
        }
        int index = 0;
        for (const ListColumn& column : list_.ColumnsUtf8()) {
            std::wstring caption = Wide(column.caption);
            LVCOLUMNW entry{};
            entry.mask = LVCF_TEXT | LVCF_WIDTH;
            entry.cx = column.width;
            entry.pszText = caption.data();
            SendMessageW(window_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index++), reinterpret_cast<LPARAM>(&entry));
        }
    }

    void FillRows() {
        SendMessageW(window_, LVM_DELETEALLITEMS, 0, 0);
        int row = 0;
        for (const auto& cells : list_.RowsUtf8()) {
            // The first cell is the row's item text and the rest become subitems; a row with no
            // cells gets an empty text.
            std::wstring caption = cells.empty() ? std::wstring() : Wide(cells[0]);
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = row;
            item.pszText = caption.data();
            const auto inserted = SendMessageW(window_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            // A failed insert returns -1, and the loop then skips that row's other cells.
            for (std::size_t sub = 1; inserted >= 0 && sub < cells.size(); ++sub) {
                std::wstring text = Wide(cells[sub]);
                LVITEMW cell{};
                cell.iSubItem = static_cast<int>(sub);
                cell.pszText = text.data();
                SendMessageW(window_, LVM_SETITEMTEXTW, static_cast<WPARAM>(inserted), reinterpret_cast<LPARAM>(&cell));
            }
            ++row;
        }
    }

    void SetRowState(int row, UINT state, UINT mask) {
        LVITEMW item{};
        item.stateMask = mask;
        item.state = state;
        SendMessageW(window_, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }

    void SelectCurrent() {
        // Row -1 applies the state to every row, so all rows are deselected first.
        SetRowState(-1, 0, LVIS_SELECTED);
        const int selected = list_.Selected();
        if (selected < 0) return;
        // The model's row is selected and focused, then scrolled into view; a negative index
        // leaves the list with no selection.
        SetRowState(selected, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        SendMessageW(window_, LVM_ENSUREVISIBLE, static_cast<WPARAM>(selected), FALSE);
    }

    ListView& list_;
};

// An edit with an up-down buddy; the edit is the control's window, the arrows a sibling of it.
class SpinEditPeer : public WindowPeer {
public:
    explicit SpinEditPeer(SpinEdit& spin) : WindowPeer(spin), spin_(spin) {}
    // The arrows are a second window owned by this peer, so it detaches them from the control and
    // destroys them here.
    ~SpinEditPeer() override {
        if (arrows_ && IsWindow(arrows_)) {
            DetachControl(arrows_);
            DestroyWindow(arrows_);
        }
    }

    void Create() override {
        // Only the edit is adopted as the control's window.
        Adopt(CreateChild(WC_EDITW, ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE));
        if (!window_) return;
        // Thousands separators would make "1.000" of 1000 in a German locale, which no longer parses.
        const DWORD style = WS_CHILD | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS |
                            (spin_.Visible() ? WS_VISIBLE : 0) | (spin_.Enabled() ? 0 : WS_DISABLED);
        // Created at zero size: setting the buddy with UDS_ALIGNRIGHT places the arrows against
        // the edit. They start with the model's visibility and enabled state, and UDS_SETBUDDYINT
        // makes them write their value into the edit as text, which raises EN_CHANGE.
        arrows_ = CreateWindowExW(0, UPDOWN_CLASSW, L"", style, 0, 0, 0, 0, GetParent(window_), nullptr,
                                  ProgramInstance(), nullptr);
        if (arrows_) {
            AttachControl(arrows_, &control_);
            SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(window_), 0);
        }
    }

    void OnCommand(int code) override {
        if (code == EN_CHANGE) OnTextChanged();
    }

    // Both EN_CHANGE and the text-set hook report one change: only a new text is a change.
    void OnTextChanged() override {
        if (Mirroring()) return;
        std::string text = WindowTextUtf8(window_);
        // Text equal to the model's is not a change, so the second report of the same change is
        // dropped.
        if (text == spin_.TextUtf8()) return;
        spin_.SetCaptionFromUser(text);
        if (spin_.OnChange) spin_.OnChange();
    }

protected:
    void ApplyCaption() override {
        // Text that already matches is left alone, so the edit keeps its contents and caret.
        if (WindowTextUtf8(window_) != spin_.TextUtf8()) SetWindowTextUtf8(window_, spin_.TextUtf8());
    }

    void ApplyVisible() override {
        WindowPeer::ApplyVisible();
        // SW_SHOWNA shows the arrows without activating them.
        if (arrows_) ShowWindow(arrows_, spin_.Visible() ? SW_SHOWNA : SW_HIDE);
    }

    void ApplyEnabled() override {
        WindowPeer::ApplyEnabled();
        if (arrows_) EnableWindow(arrows_, spin_.Enabled() ? TRUE : FALSE);
    }

    // The arrows take their place from the edit's right edge and narrow it, so the edit first gets
    // its full width back.
    void ApplyBounds() override {
        WindowPeer::ApplyBounds();
        if (arrows_) SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(window_), 0);
    }

    void UpdateOwn(Prop prop) override {
        if (prop == Prop::Range && arrows_) {
            // Minimum in wParam, maximum in lParam.
            SendMessageW(arrows_, UDM_SETRANGE32, static_cast<WPARAM>(spin_.MinValue()), spin_.MaxValue());
        }
    }

private:
    SpinEdit& spin_;
    HWND arrows_ = nullptr;
};

}  // namespace

std::unique_ptr<WindowPeer> MakeListPeer(Control& control) {
    switch (control.GetKind()) {
        case Kind::ComboBox:
        case Kind::ComboBoxEx: return std::make_unique<ComboPeer>(static_cast<ComboBox&>(control));
        case Kind::ListView: return std::make_unique<ListViewPeer>(static_cast<ListView&>(control));
        case Kind::SpinEdit: return std::make_unique<SpinEditPeer>(static_cast<SpinEdit&>(control));
        // Kinds other than these four get no peer from here.
        default: return nullptr;
    }
}

}  // namespace ui::win32
