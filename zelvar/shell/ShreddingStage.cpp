// A shredding job's start steps, its run on the progress page, and the page after it.
#include "zelvar/shell/ShreddingStage.h"

#include "zelvar/shell/AfterWork.h"
#include "zelvar/shell/ProgressPageView.h"
#include "zelvar/shredding/ShredSources.h"

namespace zelvar {

namespace {

// Shown both in the page's status line and in the window caption once a job has ended.
constexpr const char* kJobEnded = "Löschvorgang beendet";

}  // namespace

ShreddingStage::ShreddingStage(WizardFrame& frame)
    : frame_(frame), page_(BuildProgressPage(*frame.PageControl1, kShredProgressDesign)) {}

void ShreddingStage::Begin() {
    RunState& state = frame_.State();
    // The overall bar goes back to zero because the page is reused and End leaves both bars at
    // their maximum.
    frame_.ShowPage(*page_->page);
    page_->overallBar->SetPosition(0);
    frame_.ButtonsForRunningJob();
    // Cleared before the job so that an earlier cancel does not stop this job at its first check.
    state.CancelRequested = false;
    // Cleared before GetWipeDelMethod so that the method read is the one for files.
    state.FreeSpaceMethod = false;
    state.JobStartTime = state.System.Now();
    frame_.GetWipeDelMethod();
    // The job's context is built from the chosen engine method, pass count and file options. A
    // failure only shows a message, and the start steps go on.
    if (state.WipeEngine.BuildEx(&state.WipeContext, state.Method.EngineMethodCode, state.Method.PassCount,
                                 state.Options.FileOptionFlags) != 0) {
        frame_.App().ShowMessage("!ZELVAR_mybuild_Ex");
    }
}

// running_ is true only while job runs. Running reports it, and SplitTask::Cancel uses it to
// decide whether to stop the engine rather than end the program.
void ShreddingStage::Run(const std::function<void(JobView& view)>& job) {
    ProgressPageView view(*page_, frame_.Form());
    running_ = true;
    job(view);
    running_ = false;
}

void ShreddingStage::End(bool allDone) {
    // Both bars are forced to their maximum whatever the job reached, for example after a cancel.
    page_->itemBar->SetPosition(page_->itemBar->Max());
    page_->overallBar->SetPosition(page_->overallBar->Max());
    frame_.Button1->SetEnabled(true);
    frame_.Button1->SetCaption("&Details >> ");
    frame_.Button3->SetEnabled(true);
    frame_.Button2->SetCaption("&Schliessen");
    // Once set, finished_ stays set, and Finished reports it.
    finished_ = true;
    page_->itemCaption->Hide();
    page_->passLine->Hide();
    frame_.Button4->SetEnabled(true);
    page_->status->SetCaption(kJobEnded);
    frame_.Form().SetCaption(kJobEnded);
    if (allDone) {
        page_->item->SetText("Es wurden alle Aufgaben erfolgreich beendet!");
    } else {
        page_->errorMark->Show();
        page_->item->SetText("Es konnten nicht alle Aufgaben erfolgreich beendet werden !");
    }
}

SourcesReport ShreddingStage::ShredSources(const StringList& sources) {
    RunState& state = frame_.State();
    Begin();
    SourcesOutcome outcome;
    Run([&](JobView& view) {
        outcome = zelvar::ShredSources(state.System, state.WipeEngine, state.WipeContext, state.CancelRequested, view,
                                       sources);
    });
    // The failures and survivors of the engine run are sorted against the requested sources. End
    // is told all went well only when nothing survived.
    SourcesReport report = SortSources(sources, outcome.failures, outcome.survivors);
    // Read after the job, so a cancel made during it is reported.
    report.cancelled = state.CancelRequested;
    report.flashDrives = FlashDrivesOf(state.System, {sources});
    End(report.survived.empty());
    return report;
}

void ShreddingStage::AfterSources(const SourcesReport& report) {
    RunState& state = frame_.State();
    if (report.cancelled) return;
    // The action is told whether any source survived; the empty callback gives it nothing to run
    // alongside.
    DoExitAction(state.System, frame_.App(), state.Options.ActionAfterWork, !report.survived.empty(), [] {});
}

void ShreddingStage::Cancel() {
    RunState& state = frame_.State();
    (void)state.WipeEngine.Stop(state.WipeContext);
    state.CancelRequested = true;
}

}  // namespace zelvar
