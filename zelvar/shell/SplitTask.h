// The split task: files split into pieces, or pieces joined again, and the sources shredded when asked.
#pragma once

#include <memory>
#include <string>

#include "zelvar/shell/ProgressPage.h"
#include "zelvar/shell/ShreddingStage.h"
#include "zelvar/shell/SplitPages.h"
#include "zelvar/shell/WizardFrame.h"
#include "zelvar/shell/WizardTask.h"
#include "zelvar/split/SplitRun.h"

namespace zelvar {

// Split or join (TabSheet8), the split options (TabSheet9, splitting only), the destination
// (TabSheet10), the run (TabSheet11); then the shredding of what the run completed, when asked for
// (on the shredding page), the outcome with what the shredding did, the after-work action, and the
// end of the program. The cancel button stops a running split, join or shredding, whose outcome is
// then shown, and ends the program on every other page.
class SplitTask final : public WizardTask {
public:
    explicit SplitTask(WizardFrame& frame);  // adds the task's pages
    ~SplitTask() override;

    void Start(const std::string& argument) override;
    void Next() override;
    void Cancel() override;
    std::string HelpTopic() const override { return "Splitter.htm"; }
    bool Running() const override { return jobRunning_ || sources_.Running(); }

    // The run over the run's file list with the wizard's choices, then what follows it.
    void InitSplit();
    // The custom size field only for the custom entries of the size list.
    void ComboBoxEx2Click();
    // The destination folder, chosen in the folder dialog.
    void Button5Click();
    void BrowseDirectory(std::string& folder);

private:
    split::SplitChoices ReadSplitChoices() const;

    WizardFrame& frame_;
    RunState& state_;
    ShreddingStage sources_;
    std::unique_ptr<SplitPages> pages_;
    std::unique_ptr<ProgressPage> progress_;
    bool jobRunning_ = false;
};

}  // namespace zelvar
