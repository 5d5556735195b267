// The wizard's frame: page control, first page and buttons, and what every task does with them.
#include "zelvar/shell/WizardFrame.h"

#include "zelvar/shell/PageDesign.h"

namespace zelvar {

namespace {

// Caption and style of the start-up notice: a system-modal message box with a warning icon.
constexpr const char* kNoticeCaption = "Hinweis  ";
constexpr std::uint32_t kNoticeStyle = os::kMbSystemModal | os::kMbIconWarning;

}  // namespace

WizardFrame::WizardFrame(ui::Form& form, RunState& state) : form_(form), state_(state) {
    // The page control is made first, so every task's pages, including TabSheet1 just below, can
    // be its children.
    PageControl1 = Make<ui::PageControl>(&form, "PageControl1", {14, 0, kPageWidth, kPageHeight});
    TabSheet1 = NewPage(*PageControl1, "TabSheet1");
    Image1 = Make<ui::Image>(TabSheet1.get(), "Image1", {8, 12, 49, 57});
    Image1->SetPicture("CONFIRM");
    Label27 = Heading(TabSheet1.get(), "Label27", "Sicheres Löschen bestätigen", 72, 12);
    Memo1 = TextBox(TabSheet1.get(), "Memo1", {72, 40, 369, 160});

    // The buttons are children of the form, not of any page, so they stay in place whichever page
    // is active.
    Button1 = Make<ui::Button>(&form, "Button1", {146, 210, 75, 23}, "&Ja");
    Button2 = Make<ui::Button>(&form, "Button2", {226, 210, 75, 23}, "&Nein");
    Button3 = Make<ui::Button>(&form, "Button3", {306, 210, 85, 23}, "&Einstellungen");
    Button4 = Make<ui::Button>(&form, "Button4", {396, 210, 67, 23}, "&Hilfe");
    // Enter presses Button1 and Escape presses Button2, because these are the form's default and
    // cancel buttons.
    form.SetDefaultButton(Button1.get());
    form.SetCancelButton(Button2.get());
}

void WizardFrame::ButtonsForRunningJob() {
    Button3->SetEnabled(false);
    Button1->SetEnabled(false);
    Button2->SetEnabled(true);
    // The caption changes together with the enabled state, so the one button left usable reads as
    // a cancel button.
    Button2->SetCaption("&Abbrechen");
    Button4->SetEnabled(false);
}

void WizardFrame::GetWipeDelMethod() {
    // The method is resolved before the caption is set, so the caption shows the label that was
    // just resolved.
    ResolveRunMethod(state_);
    form_.SetCaption(state_.Method.MethodLabel);
}

void WizardFrame::ShowStartupNotice(const std::string& text) {
    state_.System.MessageBoxEx(App().Handle(), text, kNoticeCaption, kNoticeStyle, 0);
    // The message box is modal, so the program ends only after the notice has been dismissed.
    App().Terminate();
}

}  // namespace zelvar
