// The shredding progress page as the view of the shredding and recycle-bin jobs.
#pragma once

#include <string>

#include "zelvar/job/JobView.h"

namespace zelvar {

class TForm1;

// Which label gets which text and when a bar steps, for the page TabSheet2: status in Label4, the
// item in Memo2 (shortened to the field), its percent in ProgressBar1, the whole job in
// ProgressBar2, passes and time left in Label5.
class ShredPageView : public JobView {
public:
    explicit ShredPageView(TForm1& form) : form_(form) {}

    void ShowStatus(const std::string& text) override;
    void ShowItem(const std::string& path) override;
    void ShowItemPercent(int percent) override;
    void SetOverallRange(int maximum) override;
    void SetOverallPosition(int position) override;
    void StepOverall() override;
    void ShowPassLine(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void ProcessMessages() override;

private:
    TForm1& form_;
    std::string shownItem_;
};

}  // namespace zelvar
