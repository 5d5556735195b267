// The shredding progress page's widgets, driven by a job through its view.
#include "zelvar/shell/ShredPageView.h"

#include "platform/text/Encoding.h"
#include "platform/ui/PathEllipsis.h"
#include "zelvar/shell/Unit1.h"

namespace zelvar {

// The page's controls are TForm1's own fields, not a ProgressPage built from a design.
void ShredPageView::ShowStatus(const std::string& text) { form_.Label4->SetCaption(text); }

void ShredPageView::ShowItem(const std::string& path) {
    // Shortening measures text, so it runs only when the item changes.
    if (path == shownItem_) return;
    shownItem_ = path;
    ui::Memo& field = *form_.Memo2;
    // The path is converted to Windows-1252 before it is shortened, so measuring and SetText both
    // work on that text rather than on UTF-8.
    field.SetText(ui::MinimizeName(text::Utf8ToWindows1252(path), field.Width(), [this](const std::string& text) {
        return form_.App().TextWidth(form_.GetFont(), text);
    }));
}

void ShredPageView::ShowItemPercent(int percent) { form_.ProgressBar1->SetPosition(percent); }

void ShredPageView::SetOverallRange(int maximum) {
    // Each new overall range also puts the item bar back on a scale of 100, the scale
    // ShowItemPercent expects.
    form_.ProgressBar1->SetRange(0, 100);
    // Only the maximum is set; the bar's minimum stays as it was.
    form_.ProgressBar2->SetMax(maximum);
}

void ShredPageView::SetOverallPosition(int position) { form_.ProgressBar2->SetPosition(position); }

void ShredPageView::StepOverall() { form_.ProgressBar2->StepBy(1); }

// Label5 always exists on this page, so no null check is needed.
void ShredPageView::ShowPassLine(const std::string& text) { form_.Label5->SetCaption(text); }

void ShredPageView::ShowMessage(const std::string& text) { form_.App().ShowMessage(text); }

void ShredPageView::ProcessMessages() { form_.App().ProcessMessages(); }

}  // namespace zelvar
