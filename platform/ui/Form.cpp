// Top-level windows: size, placement, dialog keys, closing and modal showing.
#include "platform/ui/Form.h"

#include "platform/ui/Application.h"
#include "platform/ui/Widgets.h"

namespace ui {

// Forms have no parent and start hidden; the first form built becomes the main form unless one is
// set.
Form::Form(Application& application, Form* owner, std::string name, std::string className, FormStyle style)
    : Control(nullptr, std::move(name), Kind::Form),
      application_(application),
      owner_(owner),
      className_(std::move(className)),
      style_(style) {
    SetVisible(false);
    Realize();
    if (!application_.MainForm()) application_.SetMainForm(this);
}

Form::~Form() {
    if (application_.MainForm() == this) application_.SetMainForm(nullptr);
}

// With a 400 x 300 client and an 8 x 30 frame the bounds become 408 x 330 at the current position.
void Form::SetClientSize(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    SetBounds(Left(), Top(), OuterWidth(), OuterHeight());
}

int Form::OuterWidth() const { return clientWidth_ + application_.Backend().FrameSize(style_).width; }

int Form::OuterHeight() const { return clientHeight_ + application_.Backend().FrameSize(style_).height; }

void Form::SetPosition(int left, int top) { SetBounds(left, top, OuterWidth(), OuterHeight()); }

// A 1024 x 768 screen and a 408 x 330 window give left 308, top 219 (integer halves).
void Form::CenterOnScreen() {
    const os::Size screen = application_.System().ScreenSize();
    SetPosition((screen.width - OuterWidth()) / 2, (screen.height - OuterHeight()) / 2);
}

void Form::DisableCloseCommand() {
    closeEnabled_ = false;
    Changed(Prop::SystemMenu);
}

// Tab has no button; a hidden or disabled target is not clicked.
void Form::DialogKey(int key) {
    if (OnDialogKey && OnDialogKey(key)) return;
    Button* target = key == kKeyEscape ? cancelButton_ : key == kKeyEnter ? defaultButton_ : nullptr;
    if (target && target->Showing() && target->Enabled()) target->Click();
}

// A modal form keeps a result already set, else gets Cancel, and stays visible until ShowModal
// hides it.
void Form::Close() {
    if (OnClose) OnClose();
    if (modal_) {
        if (modalResult_ == kModalNone) modalResult_ = kModalCancel;
        return;
    }
    // The main form's window goes with the program; hiding it first only costs time (under Wine an X
    // round trip that can wait up to 2 s).
    if (application_.MainForm() == this) {
        application_.Terminate();
        return;
    }
    SetVisible(false);
}

void Form::ShowForm() {
    SetVisible(true);
    if (OnShow) OnShow();
}

// Reset first, so a result left from an earlier run cannot end this loop at once.
int Form::ShowModal() {
    modalResult_ = kModalNone;
    modal_ = true;
    ShowForm();
    application_.Backend().RunModal(*this);
    modal_ = false;
    SetVisible(false);
    return modalResult_;
}

}  // namespace ui
