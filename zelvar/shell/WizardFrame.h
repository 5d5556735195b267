// What every task of the wizard shares on the main window: the page control with the first page, the four buttons.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Widgets.h"
#include "zelvar/shell/RunState.h"

namespace zelvar {

// The tasks add their own pages to PageControl1. TabSheet1 is the page every run opens on: the
// shredding tasks ask their question on it, and it stays empty when a switch lacks its closing slash.
class WizardFrame {
public:
    // Builds the frame on `form` in the order of the design: the page control, the first page, the buttons.
    WizardFrame(ui::Form& form, RunState& state);

    ui::Form& Form() const { return form_; }
    ui::Application& App() const { return form_.App(); }
    RunState& State() const { return state_; }

    void ShowPage(ui::TabSheet& page) { PageControl1->SetActivePage(&page); }
    // While a job runs only the cancel button can be pressed.
    void ButtonsForRunningJob();
    // Resolves the method of the run and shows its name in the window caption.
    void GetWipeDelMethod();
    // A notice of start-up ("Hinweis  "), after which the program ends.
    void ShowStartupNotice(const std::string& text);

    // Parents before their children, so the children go first when the frame is destroyed.
    std::unique_ptr<ui::PageControl> PageControl1;
    std::unique_ptr<ui::TabSheet> TabSheet1;
    std::unique_ptr<ui::Image> Image1;
    std::unique_ptr<ui::Label> Label27;
    std::unique_ptr<ui::Memo> Memo1;
    std::unique_ptr<ui::Button> Button1, Button2, Button3, Button4;

private:
    ui::Form& form_;
    RunState& state_;
};

}  // namespace zelvar
