// The shredding progress page and a shredding job's start and end on it.
#pragma once

#include <functional>
#include <memory>

#include "zelvar/job/JobView.h"
#include "zelvar/shell/ProgressPage.h"
#include "zelvar/shell/WizardFrame.h"
#include "zelvar/shredding/SourcesReport.h"
#include "zelvar/shredding/Targets.h"

namespace zelvar {

// The stage of every shredding job of the wizard: the job of the shredding and recycle-bin tasks,
// and the shredding of the sources after an encryption, a split or a join.
class ShreddingStage {
public:
    explicit ShreddingStage(WizardFrame& frame);  // builds the progress page TabSheet2

    // The start steps: the progress page, the buttons of a running job, the method for files, the
    // engine context of the job.
    void Begin();
    // Runs `job` with the page as its view; the stage counts as running meanwhile.
    void Run(const std::function<void(JobView& view)>& job);
    // The page after the job: bars full, "&Details >> " and "&Schliessen", and whether all went well.
    void End(bool allDone);

    // Shreds another task's sources on this page: the start steps, the job and its end. Answers what
    // became of each source. The after-work action is left to AfterSources, once the task has shown
    // its outcome: an action that ends the program would close that message before anyone read it.
    SourcesReport ShredSources(const StringList& sources);
    // The stored after-work action after the shredding of sources (without a report to show); none
    // after a cancel.
    void AfterSources(const SourcesReport& report);
    // Stops a running job: the engine is told to end and the job stops at its next check.
    void Cancel();

    bool Running() const { return running_; }
    bool Finished() const { return finished_; }
    bool Shown() const { return page_->page->IsActive(); }

private:
    WizardFrame& frame_;
    std::unique_ptr<ProgressPage> page_;
    bool running_ = false;
    bool finished_ = false;
};

}  // namespace zelvar
