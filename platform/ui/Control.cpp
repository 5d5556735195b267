// State and change notification shared by every widget.
#include "platform/ui/Control.h"

#include <algorithm>

#include "platform/text/Encoding.h"
#include "platform/ui/Application.h"
#include "platform/ui/ControlIds.h"
#include "platform/ui/Form.h"

namespace ui {

// A child keeps its parent's font name, size and underline but starts unbolded, in the default
// colour, with pixelHeight 0 so pointSize rules: a bold 10 pt, 16 px parent gives a plain 10 pt
// child.
Control::Control(Control* parent, std::string name, Kind kind)
    : parent_(parent), name_(std::move(name)), kind_(kind), id_(ControlIdFromName(name_)) {
    if (parent_) {
        parent_->children_.push_back(this);
        font_ = parent_->font_;
        font_.bold = false;
        font_.color = kColorDefault;
        font_.pixelHeight = 0;
        font_.pointSize = parent_->font_.pointSize;
    }
}

// The peer goes first, then the control leaves its parent's children list; its own children are
// neither destroyed nor detached here.
Control::~Control() {
    peer_.reset();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void Control::Realize() { peer_ = CreatePeer(*this); }

// Without a peer, as headless, the new state is only stored.
void Control::Changed(Prop prop) {
    if (peer_) peer_->Update(prop);
}

std::string Control::Caption() const { return text::Utf8ToWindows1252(caption_); }

void Control::SetCaption(const std::string& windows1252) { SetCaptionUtf8(text::Windows1252ToUtf8(windows1252)); }

// The text is held as UTF-8; the Windows-1252 calls convert both ways, and setting equal text
// sends no update.
void Control::SetCaptionUtf8(const std::string& utf8) {
    if (caption_ == utf8) return;
    caption_ = utf8;
    Changed(Prop::Caption);
}

void Control::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    Changed(Prop::Visible);
}

// A visible button on a hidden tab sheet is not Showing, so DialogKey will not click it.
bool Control::Showing() const {
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->visible_) return false;
    }
    return true;
}

void Control::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Changed(Prop::Enabled);
}

void Control::SetBounds(int left, int top, int width, int height) {
    const Rect bounds{left, top, width, height};
    if (bounds_ == bounds) return;
    bounds_ = bounds;
    Changed(Prop::Bounds);
}

void Control::SetFont(const Font& font) {
    if (font_ == font) return;
    font_ = font;
    Changed(Prop::Font);
}

void Control::SetColor(Color color) {
    if (color_ == color) return;
    color_ = color;
    Changed(Prop::Color);
}

void Control::SetCursor(Cursor cursor) {
    cursor_ = cursor;
    Changed(Prop::Cursor);
}

// Only a root built as Kind::Form counts; a tree with another root gives nullptr.
Form* Control::OwningForm() {
    Control* c = this;
    while (c->parent_) c = c->parent_;
    return c->kind_ == Kind::Form ? static_cast<Form*>(c) : nullptr;
}

// The peer is told even without an owning form, though Focused then stays false.
void Control::SetFocus() {
    if (Form* form = OwningForm()) form->SetActiveControl(this);
    Changed(Prop::Focus);
}

bool Control::Focused() const {
    const Control* c = this;
    while (c->parent_) c = c->parent_;
    return c->kind_ == Kind::Form && static_cast<const Form*>(c)->ActiveControl() == this;
}

void Control::Click() {
    if (OnClick) OnClick();
}

}  // namespace ui
