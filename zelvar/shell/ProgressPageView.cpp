// A progress page's controls, driven by a job through its view.
#include "zelvar/shell/ProgressPageView.h"

#include <cstdio>

#include "platform/ui/Application.h"
#include "platform/ui/PathEllipsis.h"

namespace zelvar {

ProgressPageView::ProgressPageView(ProgressPage& page, ui::Form& form) : page_(page), form_(form) {
    // The 0 to 100 scale is what ShowItemPercent expects; the split jobs replace it through
    // SetItemRange.
    page_.itemBar->SetRange(0, 100);
    page_.itemBar->SetPosition(0);
}

void ProgressPageView::ShowStatus(const std::string& text) { page_.status->SetCaption(text); }

void ProgressPageView::ShowItem(const std::string& path) {
    // Shortening measures text, so it runs only when the item changes.
    if (path == shownItem_) return;
    shownItem_ = path;
    ui::Memo& field = *page_.item;
    // The path stays UTF-8 and is measured with the form's font, so the shortened name fits the
    // field's width as shown.
    field.SetTextUtf8(ui::MinimizeName(path, field.Width(), [this](const std::string& utf8) {
        return form_.App().TextWidthUtf8(form_.GetFont(), utf8);
    }));
}

void ProgressPageView::ShowItemPercent(int percent) { page_.itemBar->SetPosition(percent); }

void ProgressPageView::SetOverallRange(int maximum) { page_.overallBar->SetRange(0, maximum); }

void ProgressPageView::SetOverallPosition(int position) { page_.overallBar->SetPosition(position); }

void ProgressPageView::StepOverall() { page_.overallBar->StepBy(1); }

void ProgressPageView::ShowPassLine(const std::string& text) {
    // Pages built without a pass line have no label, and their text is dropped here.
    if (page_.passLine) page_.passLine->SetCaption(text);
}

void ProgressPageView::ShowMessage(const std::string& text) { form_.App().ShowMessage(text); }

void ProgressPageView::ProcessMessages() { form_.App().ProcessMessages(); }

os::WindowId ProgressPageView::JobWindow() { return form_.Handle(); }

void ProgressPageView::SetItemRange(int maximum) { page_.itemBar->SetRange(0, maximum); }

void ProgressPageView::SetItemPosition(int position) { page_.itemBar->SetPosition(position); }

void ProgressPageView::Trace(const std::string& text) {
    // The text is written as raw bytes and flushed at once, so each trace appears while the job is
    // still running.
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

void ProgressPageView::ShowNotice(const std::string& text, std::uint32_t style) {
    // The notice has no owner window; the caller's style picks the buttons and icon.
    form_.App().System().MessageBoxExUtf8(0, text, "Orvanta", style, 0);
}

}  // namespace zelvar
