// Peers of the simple controls: buttons, labels, memos, edits, check boxes, radio buttons and progress bars.
#include "platform/ui/Widgets.h"
#include "platform/ui/win32/Win32Ui_win.h"

namespace ui::win32 {

namespace {

// Text on the container's background: labels, check boxes and radio buttons.
HBRUSH ColorOnBackground(const Control& control, HDC dc, bool transparent) {
    const Color background = BackgroundOf(control);
    SetBkColor(dc, ToColorRef(background));
    if (transparent) SetBkMode(dc, TRANSPARENT);
    const Color text = control.GetFont().color;
    SetTextColor(dc, text == kColorDefault ? GetSysColor(COLOR_WINDOWTEXT) : ToColorRef(text));
    return BrushFor(background);
}

class ButtonPeer : public WindowPeer {
public:
    using WindowPeer::WindowPeer;

    void Create() override {
        const Form* form = control_.OwningForm();
        const bool isDefault = form && form->DefaultButton() == &control_;
        Adopt(CreateChild(WC_BUTTONW, (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP, 0));
    }

    void OnCommand(int code) override {
        if (code == BN_CLICKED) control_.Click();
    }

    HBRUSH OnColor(UINT, HDC dc) override { return ColorOnBackground(control_, dc, true); }
};

class LabelPeer : public WindowPeer {
public:
    explicit LabelPeer(Label& label) : WindowPeer(label), label_(label) {}

    // SS_NOTIFY: a label reports clicks and takes the mouse, so that it can show its own cursor.
    void Create() override { Adopt(CreateChild(WC_STATICW, SS_NOTIFY | AlignmentBits(), 0)); }

    void OnCommand(int code) override {
        if (code == STN_CLICKED) control_.Click();
    }

    HBRUSH OnColor(UINT, HDC dc) override { return ColorOnBackground(control_, dc, label_.Transparent()); }

protected:
    void UpdateOwn(Prop prop) override {
        if (prop != Prop::Alignment) return;
        const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
        SetWindowLongPtrW(window_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | AlignmentBits());
        InvalidateRect(window_, nullptr, TRUE);
    }

private:
    DWORD AlignmentBits() const {
        switch (label_.GetAlignment()) {
            case Alignment::Right: return SS_RIGHT;
            case Alignment::Center: return SS_CENTER;
            case Alignment::Left: break;
        }
        return label_.WordWrap() ? SS_LEFT : SS_LEFTNOWORDWRAP;
    }

    Label& label_;
};

// Memos and edits: the user's typing flows back into the control's text.
class TextPeer : public WindowPeer {
public:
    using WindowPeer::WindowPeer;

    void OnCommand(int code) override {
        if (code == EN_CHANGE) OnTextChanged();
    }

    void OnTextChanged() override {
        if (!Mirroring()) control_.SetCaptionFromUser(ReadText());
    }

protected:
    std::string ReadText() const { return WindowTextUtf8(window_); }
};

class MemoPeer : public TextPeer {
public:
    explicit MemoPeer(Memo& memo) : TextPeer(memo), memo_(memo) {}

    void Create() override {
        DWORD style = ES_LEFT | WS_TABSTOP;
        if (memo_.MultiLine()) style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        const ScrollBars bars = memo_.GetScrollBars();
        if (bars == ScrollBars::Vertical || bars == ScrollBars::Both) style |= WS_VSCROLL;
        // Without a horizontal bar, long lines of a memo wrap.
        if (!memo_.MultiLine() || bars == ScrollBars::Horizontal || bars == ScrollBars::Both) style |= ES_AUTOHSCROLL;
        if (bars == ScrollBars::Horizontal || bars == ScrollBars::Both) style |= WS_HSCROLL;
        if (memo_.ReadOnly()) style |= ES_READONLY;
        Adopt(CreateChild(WC_EDITW, style, 0));
        // Reports can be long; the default limit only bounds typing, but lift it anyway.
        if (window_) SendMessageW(window_, EM_SETLIMITTEXT, 0, 0);
    }

protected:
    void ApplyCaption() override {
        const std::string text = memo_.MultiLine() ? WithCrLf(memo_.TextUtf8()) : memo_.TextUtf8();
        if (ReadText() != text) SetWindowTextUtf8(window_, text);
    }

    void UpdateOwn(Prop prop) override {
        if (prop == Prop::ReadOnly) SendMessageW(window_, EM_SETREADONLY, memo_.ReadOnly() ? TRUE : FALSE, 0);
    }

private:
    Memo& memo_;
};

class EditPeer : public TextPeer {
public:
    explicit EditPeer(Edit& edit) : TextPeer(edit), edit_(edit) {}

    void Create() override { Adopt(CreateChild(WC_EDITW, ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE)); }

protected:
    void ApplyCaption() override {
        if (ReadText() != edit_.TextUtf8()) SetWindowTextUtf8(window_, edit_.TextUtf8());
    }

    void UpdateOwn(Prop prop) override {
        if (prop == Prop::PasswordChar) {
            SendMessageW(window_, EM_SETPASSWORDCHAR, static_cast<unsigned char>(edit_.PasswordChar()), 0);
            InvalidateRect(window_, nullptr, TRUE);
        } else if (prop == Prop::SelectAll) {
            SendMessageW(window_, EM_SETSEL, 0, -1);
        }
    }

private:
    Edit& edit_;
};

// Check boxes and radio buttons are not automatic: a click goes through Click(), which changes the
// state (and, for radio buttons, the siblings'), and the peer mirrors the result.
class CheckPeer : public WindowPeer {
public:
    explicit CheckPeer(CheckBox& box) : WindowPeer(box), box_(box) {}

    void Create() override {
        const DWORD kind = box_.GetKind() == Kind::RadioButton ? BS_RADIOBUTTON : BS_CHECKBOX;
        Adopt(CreateChild(WC_BUTTONW, kind | WS_TABSTOP, 0));
    }

    void OnCommand(int code) override {
        if (code == BN_CLICKED) box_.Click();
    }

    HBRUSH OnColor(UINT, HDC dc) override { return ColorOnBackground(control_, dc, true); }

protected:
    void UpdateOwn(Prop prop) override {
        if (prop == Prop::Checked) SendMessageW(window_, BM_SETCHECK, box_.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    }

private:
    CheckBox& box_;
};

class ProgressPeer : public WindowPeer {
public:
    explicit ProgressPeer(ProgressBar& bar) : WindowPeer(bar), bar_(bar) {}

    void Create() override { Adopt(CreateChild(PROGRESS_CLASSW, 0, 0)); }

protected:
    void ApplyCaption() override {}

    void UpdateOwn(Prop prop) override {
        if (prop == Prop::Range) SendMessageW(window_, PBM_SETRANGE32, bar_.Min(), bar_.Max());
        // A new range can leave the position where it was in the control's state but not in the bar's.
        if (prop == Prop::Range || prop == Prop::Position) SendMessageW(window_, PBM_SETPOS, bar_.Position(), 0);
    }

private:
    ProgressBar& bar_;
};

}  // namespace

std::unique_ptr<WindowPeer> MakeBasicPeer(Control& control) {
    switch (control.GetKind()) {
        case Kind::Button: return std::make_unique<ButtonPeer>(control);
        case Kind::Label: return std::make_unique<LabelPeer>(static_cast<Label&>(control));
        case Kind::Memo: return std::make_unique<MemoPeer>(static_cast<Memo&>(control));
        case Kind::Edit: return std::make_unique<EditPeer>(static_cast<Edit&>(control));
        case Kind::CheckBox:
        case Kind::RadioButton: return std::make_unique<CheckPeer>(static_cast<CheckBox&>(control));
        case Kind::ProgressBar: return std::make_unique<ProgressPeer>(static_cast<ProgressBar&>(control));
        default: return nullptr;
    }
}

}  // namespace ui::win32
