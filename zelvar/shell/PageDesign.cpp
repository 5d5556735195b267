// The building blocks of the wizard's pages.
#include "zelvar/shell/PageDesign.h"

namespace zelvar {

namespace {

// Fields start at 60, just past the captions (8 to 58); 60 plus 381 ends at 441, leaving the same
// 8-pixel margin on the right of the 449-wide page as on the left.
constexpr int kFieldLeft = 60;
constexpr int kFieldWidth = 381;

}  // namespace

std::unique_ptr<ui::TabSheet> NewPage(ui::PageControl& pages, const char* name) {
    auto page = std::make_unique<ui::TabSheet>(&pages, name);
    page->SetColor(ui::kColorWhite);
    return page;
}

std::unique_ptr<ui::Label> Heading(ui::Control* parent, const char* name, const std::string& caption, int left,
                                   int top) {
    // Every heading gets the same 420 by 16 box, whatever its caption's length.
    auto label = Make<ui::Label>(parent, name, {left, top, 420, 16}, caption);
    // The font is taken as a copy, changed, then set back; the changes apply only once SetFont is
    // called.
    ui::Font font = label->GetFont();
    font.bold = true;
    font.color = ui::kColorSilver;
    font.pixelHeight = 13;
    label->SetFont(font);
    label->SetTransparent(true);
    return label;
}

std::unique_ptr<ui::Memo> TextBox(ui::Control* parent, const char* name, ui::Rect bounds) {
    auto memo = Make<ui::Memo>(parent, name, bounds);
    memo->SetColor(ui::kColorWhite);
    memo->SetReadOnly(true);
    return memo;
}

ui::Rect FieldRow(int top, int height) { return {kFieldLeft, top, kFieldWidth, height}; }

// The 2-pixel drop lines the 14-high caption up with the 17-high field beside it; the caption ends
// at 58, two pixels before the field.
ui::Rect CaptionRow(int top) { return {8, top + 2, 50, 14}; }

}  // namespace zelvar
