// The shredding progress page and a shredding job's start and end on it.
#pragma once

#include <functional>
#include <memory>

#include "zelvar/job/JobView.h"
#include "zelvar/shell/ProgressPage.h"
#include "zelvar/shell/WizardFrame.h"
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

    // Shreds another task's sources on this page: the start steps, the job, its end and, unless it
    // was cancelled, the stored after-work action (without a report to show). Answers the sources
    // that still exist.
    StringList ShredSources(const StringList& sources);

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
