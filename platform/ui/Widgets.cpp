// The widgets' own state rules (exclusive radio buttons, bar ranges, page switching).
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <charconv>

#include "platform/text/Encoding.h"
#include "platform/ui/Application.h"

namespace ui {

namespace {

// Converts each item on its own, keeping order and count; ToWindows1252 below is the reverse.
std::vector<std::string> ToUtf8(const std::vector<std::string>& windows1252) {
    std::vector<std::string> utf8;
    utf8.reserve(windows1252.size());
    for (const std::string& item : windows1252) utf8.push_back(text::Windows1252ToUtf8(item));
    return utf8;
}

std::vector<std::string> ToWindows1252(const std::vector<std::string>& utf8) {
    std::vector<std::string> windows1252;
    windows1252.reserve(utf8.size());
    for (const std::string& item : utf8) windows1252.push_back(text::Utf8ToWindows1252(item));
    return windows1252;
}

}  // namespace

// Each widget calls Realize last, so its peer is built from state that is already complete.
Button::Button(Control* parent, std::string name) : Control(parent, std::move(name), Kind::Button) { Realize(); }

Label::Label(Control* parent, std::string name) : Control(parent, std::move(name), Kind::Label) { Realize(); }

void Label::SetAlignment(Alignment alignment) {
    alignment_ = alignment;
    Changed(Prop::Alignment);
}

// Word wrap is reported as Prop::Alignment, so a peer refreshes both on that one update.
void Label::SetWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    Changed(Prop::Alignment);
}

// Transparency is reported as Prop::Color.
void Label::SetTransparent(bool transparent) {
    transparent_ = transparent;
    Changed(Prop::Color);
}

Memo::Memo(Control* parent, std::string name, bool multiLine, ScrollBars scrollBars)
    : Control(parent, std::move(name), Kind::Memo), multiLine_(multiLine), scrollBars_(scrollBars) {
    Realize();
}

void Memo::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    Changed(Prop::ReadOnly);
}

std::vector<std::string> Memo::Lines() const { return ToWindows1252(LinesUtf8()); }

void Memo::SetLines(const std::vector<std::string>& windows1252) { SetLinesUtf8(ToUtf8(windows1252)); }

// Splits at CR, LF or CRLF: "a\r\nb\nc" gives a, b, c and "a\n\nb" gives a, "", b. A final break
// adds no empty line ("a\r\n" gives just a), and empty text gives no lines, so a list from
// SetLinesUtf8 reads back the same unless its last line is empty.
std::vector<std::string> Memo::LinesUtf8() const {
    std::vector<std::string> lines;
    const std::string& text = TextUtf8();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

// Lines are joined with CRLF and no break after the last; an empty list sets empty text.
void Memo::SetLinesUtf8(const std::vector<std::string>& utf8) {
    std::string text;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (i) text += "\r\n";
        text += utf8[i];
    }
    SetTextUtf8(text);
}

Edit::Edit(Control* parent, std::string name) : Control(parent, std::move(name), Kind::Edit) { Realize(); }

void Edit::SetPasswordChar(char passwordChar) {
    if (passwordChar_ == passwordChar) return;
    passwordChar_ = passwordChar;
    Changed(Prop::PasswordChar);
}

// Holds no state: only the peer acts, so headless this does nothing.
void Edit::SelectAll() { Changed(Prop::SelectAll); }

CheckBox::CheckBox(Control* parent, std::string name) : CheckBox(parent, std::move(name), Kind::CheckBox) { Realize(); }

// This constructor does not call Realize, so a RadioButton realizes once, with its own kind, in
// its own constructor.
CheckBox::CheckBox(Control* parent, std::string name, Kind kind) : Control(parent, std::move(name), kind) {}

void CheckBox::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    Changed(Prop::Checked);
}

// The state toggles before OnClick runs, so the handler sees the new value.
void CheckBox::Click() {
    SetChecked(!checked_);
    Control::Click();
}

RadioButton::RadioButton(Control* parent, std::string name) : CheckBox(parent, std::move(name), Kind::RadioButton) {
    Realize();
}

// The group is the parent's direct children: radio buttons on different panels do not affect each
// other. The qualified call unchecks a sibling without running that sibling's own loop again.
void RadioButton::SetChecked(bool checked) {
    CheckBox::SetChecked(checked);
    if (!checked || !Parent()) return;
    for (Control* sibling : Parent()->Children()) {
        if (sibling != this && sibling->GetKind() == Kind::RadioButton) {
            static_cast<RadioButton*>(sibling)->CheckBox::SetChecked(false);
        }
    }
}

// Clicking a checked radio button leaves it checked; OnClick still runs.
void RadioButton::Click() {
    SetChecked(true);
    Control::Click();
}

ProgressBar::ProgressBar(Control* parent, std::string name) : Control(parent, std::move(name), Kind::ProgressBar) {
    Realize();
}

// A max below min is raised to it, so SetRange(10, 5) gives 10..10; the position is then clamped,
// so 50 in a new range of 0..20 becomes 20.
void ProgressBar::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    Changed(Prop::Range);
    SetPosition(position_);
}

// The clamp comes before the comparison, so a value clamped to the current position sends no
// update.
void ProgressBar::SetPosition(int position) {
    position = std::clamp(position, min_, max_);
    if (position_ == position) return;
    position_ = position;
    Changed(Prop::Position);
}

PageControl::PageControl(Control* parent, std::string name, bool showTabs)
    : Control(parent, std::move(name), Kind::PageControl), showTabs_(showTabs) {
    Realize();
}

// A page starts hidden until SetActivePage shows it.
void PageControl::AddPage(TabSheet* page) {
    pages_.push_back(page);
    page->SetVisible(false);
}

// The new page is shown before the old one is hidden; nullptr hides the current page and leaves
// none active. Choosing the active page again does nothing.
void PageControl::SetActivePage(TabSheet* page) {
    if (activePage_ == page) return;
    TabSheet* previous = activePage_;
    activePage_ = page;
    if (page) page->SetVisible(true);
    if (previous) previous->SetVisible(false);
    Changed(Prop::ActivePage);
}

// Only this user path runs OnChange; SetActivePage from the program does not.
void PageControl::SelectPageFromUser(TabSheet* page) {
    SetActivePage(page);
    if (OnChange) OnChange();
}

// The sheet takes the page control's size at construction, and Realize runs before AddPage so the
// peer receives the hide.
TabSheet::TabSheet(PageControl* pageControl, std::string name)
    : Control(pageControl, std::move(name), Kind::TabSheet), pageControl_(pageControl) {
    SetBounds(0, 0, pageControl->Width(), pageControl->Height());
    Realize();
    pageControl->AddPage(this);
}

ComboBox::ComboBox(Control* parent, std::string name) : ComboBox(parent, std::move(name), Kind::ComboBox) { Realize(); }

ComboBox::ComboBox(Control* parent, std::string name, Kind kind) : Control(parent, std::move(name), kind) {}

std::vector<std::string> ComboBox::Items() const { return ToWindows1252(items_); }

void ComboBox::SetItems(const std::vector<std::string>& windows1252) { SetItemsUtf8(ToUtf8(windows1252)); }

void ComboBox::AddItem(const std::string& windows1252) { AddItemUtf8(text::Windows1252ToUtf8(windows1252)); }

// New items clear the selection index; the caption keeps its text.
void ComboBox::SetItemsUtf8(const std::vector<std::string>& utf8) {
    items_ = utf8;
    itemIndex_ = -1;
    Changed(Prop::Items);
}

void ComboBox::AddItemUtf8(const std::string& utf8) {
    items_.push_back(utf8);
    Changed(Prop::Items);
}

// Any index outside the list becomes -1 with an empty caption: with items A and B, index 5 gives
// -1 and "".
void ComboBox::SetItemIndex(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) index = -1;
    itemIndex_ = index;
    SetCaptionUtf8(index >= 0 ? items_[index] : std::string());
    Changed(Prop::ItemIndex);
}

// The user path: the selection is set, then OnChange runs, then OnClick.
void ComboBox::Select(int index) {
    SetItemIndex(index);
    if (OnChange) OnChange();
    Control::Click();
}

ComboBoxEx::ComboBoxEx(Control* parent, std::string name) : ComboBox(parent, std::move(name), Kind::ComboBoxEx) {
    Realize();
}

ListView::ListView(Control* parent, std::string name) : Control(parent, std::move(name), Kind::ListView) { Realize(); }

std::vector<ListColumn> ListView::Columns() const {
    std::vector<ListColumn> columns = columns_;
    for (ListColumn& column : columns) column.caption = text::Utf8ToWindows1252(column.caption);
    return columns;
}

void ListView::SetColumns(const std::vector<ListColumn>& windows1252) {
    columns_ = windows1252;
    for (ListColumn& column : columns_) column.caption = text::Windows1252ToUtf8(column.caption);
    Changed(Prop::Columns);
}

std::vector<std::vector<std::string>> ListView::Rows() const {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(rows_.size());
    for (const auto& row : rows_) rows.push_back(ToWindows1252(row));
    return rows;
}

void ListView::SetRows(const std::vector<std::vector<std::string>>& windows1252) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(windows1252.size());
    for (const auto& row : windows1252) rows.push_back(ToUtf8(row));
    SetRowsUtf8(rows);
}

// New rows clear the selection, as new items do in a combo box.
void ListView::SetRowsUtf8(const std::vector<std::vector<std::string>>& utf8) {
    rows_ = utf8;
    selected_ = -1;
    Changed(Prop::Items);
}

void ListView::SetSelected(int index) {
    if (index < -1 || index >= static_cast<int>(rows_.size())) index = -1;
    selected_ = index;
    Changed(Prop::ItemIndex);
}

// The real control already shows the choice, so no update is sent back; out-of-range indices
// become -1 and OnClick runs.
void ListView::SelectFromUser(int index) {
    selected_ = (index < -1 || index >= static_cast<int>(rows_.size())) ? -1 : index;
    Control::Click();
}

SpinEdit::SpinEdit(Control* parent, std::string name) : Control(parent, std::move(name), Kind::SpinEdit) {
    SetCaption("0");
    Realize();
}

// The whole text must be a number: "12a", " 5", "+5" or an int overflow give min_, while "-5" in a
// 0..10 range gives 0. SetRange does not rewrite the text; the clamp here applies the range on
// reading.
int SpinEdit::Value() const {
    const std::string& text = TextUtf8();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return min_;
    return std::clamp(value, min_, max_);
}

void SpinEdit::SetValue(int value) { SetCaption(std::to_string(std::clamp(value, min_, max_))); }

void SpinEdit::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    Changed(Prop::Range);
}

Animate::Animate(Control* parent, std::string name) : Control(parent, std::move(name), Kind::Animate) { Realize(); }

void Animate::SetClip(const std::string& resourceName, os::LibHandle module) {
    clipName_ = resourceName;
    clipId_ = 0;
    clipModule_ = module;
    clipOpen_ = !resourceName.empty();
    Changed(Prop::Clip);
}

// A name or an id sets the clip and clears the other; an empty name or id 0 leaves no clip open.
void Animate::SetClip(int resourceId, os::LibHandle module) {
    clipName_.clear();
    clipId_ = resourceId;
    clipModule_ = module;
    clipOpen_ = resourceId != 0;
    Changed(Prop::Clip);
}

// Playing needs an open clip: SetActive(true) without one leaves active_ false, and the peer is
// told either way.
void Animate::SetActive(bool active) {
    active_ = active && clipOpen_;
    Changed(Prop::Playing);
}

Image::Image(Control* parent, std::string name) : Control(parent, std::move(name), Kind::Image) { Realize(); }

void Image::SetPicture(const std::string& resourceName) {
    picture_ = resourceName;
    Changed(Prop::Picture);
}

Panel::Panel(Control* parent, std::string name) : Control(parent, std::move(name), Kind::Panel) { Realize(); }

OpenDialog::OpenDialog(Application& application) : application_(application) {}

// On cancel fileNameUtf8 keeps its old value; on success it takes the chosen path, so the next
// Execute proposes it.
bool OpenDialog::Execute(Form* owner) {
    const std::optional<std::string> chosen =
        application_.OpenFileDialog(owner, title, filter, initialDirUtf8, fileNameUtf8);
    if (!chosen) return false;
    fileNameUtf8 = *chosen;
    return true;
}

}  // namespace ui
