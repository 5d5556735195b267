// The free-space dialog TForm5: shown instead of the main window while a drive's free space is overwritten.
#pragma once

#include <functional>
#include <memory>

#include "platform/os/Os.h"
#include "platform/ui/Form.h"
#include "platform/ui/Widgets.h"
#include "zelvar/freespace/FreeSpaceJob.h"

namespace zelvar {

class TForm5 : public ui::Form, public FreeSpaceView {
public:
    // `cancelWipe` stops the engine and sets the run's cancel flag (the main form's BeendeWipe).
    TForm5(ui::Application& application, ui::Form* owner, os::Os& system, std::function<void()> cancelWipe);
    ~TForm5() override;

    // --- Handlers ---
    void FormShow();      // the animation
    void Button1Click();  // "&Abbrechen", also Enter and Escape
    void FormClose();     // the close box: the job goes on unseen

    // --- FreeSpaceView ---
    void ShowStatus(const std::string& text) override;
    void ShowItem(const std::string& path) override;
    void ShowItemPercent(int) override {}
    void SetOverallRange(int maximum) override;
    void SetOverallPosition(int position) override;
    void StepOverall() override;
    void ShowPassLine(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void ProcessMessages() override;
    os::WindowId JobWindow() override;
    void ShowCaption(const std::string& text) override;
    void ShowTitle(const std::string& text) override;
    void ShowFailure(const std::string& text, const std::string& note) override;

    // --- Design ---
    std::unique_ptr<ui::Label> Label1;
    std::unique_ptr<ui::Memo> Memo2;
    std::unique_ptr<ui::ProgressBar> ProgressBar1;
    std::unique_ptr<ui::Label> Label4, Label8, Label3;
    std::unique_ptr<ui::ComboBox> ComboBox2;
    std::unique_ptr<ui::Button> Button1;
    std::unique_ptr<ui::Animate> Animate1;  // created when the dialog is shown

private:
    void BuildDesign();

    os::Os& system_;
    std::function<void()> cancelWipe_;
    os::LibHandle shell32_ = nullptr;  // stays loaded: the animation plays from it
};

}  // namespace zelvar
