// A progress page as the view of the job that runs on it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Form.h"
#include "zelvar/shell/ProgressPage.h"
#include "zelvar/split/SplitView.h"

namespace zelvar {

// Which label gets which text and when a bar steps, once for every job of the wizard: the status
// line, the item in work (shortened to its field), its bar (percent, or a range of its own for the
// split jobs), the whole job's bar, and the pass line where the page has one. The split jobs' trace
// goes to standard output; their notices are message boxes captioned "Orvanta".
class ProgressPageView final : public split::SplitView {
public:
    // `form` is the window the page lies on: its application processes the messages, its font
    // measures the item's text. The item bar starts empty on a scale of 100.
    ProgressPageView(ProgressPage& page, ui::Form& form);

    void ShowStatus(const std::string& text) override;
    void ShowItem(const std::string& path) override;
    void ShowItemPercent(int percent) override;
    void SetOverallRange(int maximum) override;
    void SetOverallPosition(int position) override;
    void StepOverall() override;
    void ShowPassLine(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void ProcessMessages() override;
    os::WindowId JobWindow() override;
    void SetItemRange(int maximum) override;
    void SetItemPosition(int position) override;
    void Trace(const std::string& text) override;
    void ShowNotice(const std::string& text, std::uint32_t style) override;

private:
    ProgressPage& page_;
    ui::Form& form_;
    std::string shownItem_;
};

}  // namespace zelvar
