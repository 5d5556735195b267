// The one progress page of the wizard, built from its design names.
#include "zelvar/shell/ProgressPage.h"

#include "zelvar/shell/PageDesign.h"

namespace zelvar {

namespace {

// The rows are 28 pixels apart, so a 17-high field leaves an 11-pixel gap; the error mark at 184
// sits one more step down.
constexpr int kItemTop = 100;
constexpr int kItemBarTop = 128;
constexpr int kOverallTop = 156;

std::unique_ptr<ui::Memo> ItemField(ui::Control* parent, const char* name) {
    auto memo = Make<ui::Memo>(parent, name, FieldRow(kItemTop), {}, false);
    memo->SetReadOnly(true);
    memo->SetColor(ui::kColorWhite);
    return memo;
}

}  // namespace

std::unique_ptr<ProgressPage> BuildProgressPage(ui::PageControl& pages, const ProgressPageDesign& design) {
    auto built = std::make_unique<ProgressPage>();
    // The sheet is built first so every later control has its parent; the same order in
    // ProgressPage makes the children go first on destruction.
    built->page = NewPage(pages, design.page);
    ui::TabSheet* page = built->page.get();
    built->animation = Make<ui::Animate>(page, design.animation, {88, 6, 272, 60});
    // With a pass line the status shares its row.
    built->status =
        Make<ui::Label>(page, design.status, {8, 76, design.passLine ? 230 : 433, 14}, design.statusCaption);
    if (design.passLine) {
        built->passLine = Make<ui::Label>(page, design.passLine, {240, 76, 201, 14}, "pass");
        built->passLine->SetAlignment(ui::Alignment::Right);
    }
    built->itemCaption = Make<ui::Label>(page, design.itemCaption, CaptionRow(kItemTop), "Datei");
    built->item = ItemField(page, design.item);
    built->itemBarCaption = Make<ui::Label>(page, design.itemBarCaption, CaptionRow(kItemBarTop), "Objekt");
    built->itemBar = Make<ui::ProgressBar>(page, design.itemBar, FieldRow(kItemBarTop));
    built->overallCaption = Make<ui::Label>(page, design.overallCaption, CaptionRow(kOverallTop), "Gesamt");
    built->overallBar = Make<ui::ProgressBar>(page, design.overallBar, FieldRow(kOverallTop));
    // The mark starts hidden; only a job that ends with failures is meant to show it.
    if (design.errorMark) {
        built->errorMark = Make<ui::Image>(page, design.errorMark, {8, 184, 16, 16});
        built->errorMark->SetPicture("ERRORMARK");
        built->errorMark->Hide();
    }
    // The split page's design has no clip, so its animation is never set active.
    if (design.clip) {
        built->animation->SetClip(design.clip);
        built->animation->SetActive(true);
    }
    return built;
}

}  // namespace zelvar
