// The shredding task: collecting and confirming the objects, the job, its report and what follows it.
#include "zelvar/shell/ShredTask.h"

#include "platform/text/Encoding.h"
#include "zelvar/shell/AfterWork.h"
#include "zelvar/shell/PageDesign.h"
#include "zelvar/shredding/RecycleBinJob.h"
#include "zelvar/shredding/Report.h"
#include "zelvar/shredding/ShredJob.h"

namespace zelvar {

namespace {

std::unique_ptr<SummaryPage> BuildSummaryPage(ui::PageControl& pages) {
    auto summary = std::make_unique<SummaryPage>();
    summary->TabSheet12 = NewPage(pages, "TabSheet12");
    ui::TabSheet* page = summary->TabSheet12.get();
    summary->Panel1 = Make<ui::Panel>(page, "Panel1", {0, 0, kPageWidth, 34});
    summary->Panel1->SetColor(ui::kColorWhite);
    summary->Label31 = Heading(summary->Panel1.get(), "Label31", "Zusammenfassung");
    summary->Memo8 =
        Make<ui::Memo>(page, "Memo8", {0, 34, kPageWidth, kPageHeight - 34}, {}, true, ui::ScrollBars::Both);
    summary->Memo8->SetReadOnly(true);
    summary->Memo8->SetColor(ui::kColorWhite);
    return summary;
}

}  // namespace

ShredTask::ShredTask(WizardFrame& frame)
    : frame_(frame), state_(frame.State()), stage_(frame), summary_(BuildSummaryPage(*frame.PageControl1)) {}

ShredTask::~ShredTask() = default;

ScanSettings ShredTask::Scanning() { return ScanSettings{&state_.CancelRequested, RecycleBinScan, &refusedItems_}; }

void ShredTask::Start(const std::string& argument) {
    state_.SwitchArgument = argument;
    TakeObjectsFromClipboard(state_);
    if (state_.ObjectList.empty()) {
        frame_.ShowStartupNotice("Löschvorgang kann nicht initialisert werden! Programm wird beendet.");
        return;
    }
    CollectTargets(state_.System, state_.ObjectList, state_.FileList, state_.FolderList, Scanning(), &missingObjects_);
    frame_.ShowPage(*frame_.TabSheet1);
    Abfrage();
}

void ShredTask::Scan_Files(const std::string& folder) {
    zelvar::Scan_Files(state_.System, folder, state_.FileList, state_.FolderList, Scanning());
}

void ShredTask::Abfrage() {
    const std::size_t collected = state_.FileList.size() + state_.FolderList.size();
    const std::string sentence =
        ConfirmationSentence(state_.System, state_.ObjectList, collected, state_.Method.MethodLabel);
    frame_.Memo1->SetTextUtf8(sentence);
    // "&Ja" only when there is something to destroy: a refused or missing object must never turn
    // into the current folder or a whole drive.
    frame_.Button1->SetEnabled(sentence != text::Windows1252ToUtf8(kCannotDelete));
}

void ShredTask::Next() {
    if (stage_.Finished()) {
        ShowSummary();
        return;
    }
    stage_.Begin();
    logPending_ = state_.Options.LogEnabled && !state_.Options.LogFileName.empty();
    RunJob();
}

void ShredTask::Cancel() {
    if (!stage_.Finished() && stage_.Shown()) {
        (void)state_.WipeEngine.Stop(state_.WipeContext);
        state_.CancelRequested = true;
    } else {
        frame_.Form().Close();
    }
}

// The memo takes the report only here, where it is first seen: a long report costs the edit control a
// measurement per line, and a job that ends the program shows none.
void ShredTask::ShowSummary() {
    summary_->Memo8->SetLinesUtf8(state_.ReportLines);
    frame_.ShowPage(*summary_->TabSheet12);
    frame_.Button1->Hide();
}

void ShredTask::WipeFiles() {
    stage_.Begin();
    WipeFilesAndFolders();
}

void ShredTask::WipeFilesAndFolders() {
    stage_.Run([this](JobView& view) {
        ShredJob job(state_.System, state_.WipeEngine, state_.WipeContext, state_.CancelRequested, view);
        job.HandOverAndPoll(state_.FileList, state_.FileList.size() + state_.FolderList.size(), state_.ObjectList);
        job.RemoveFolders(state_.FolderList, true);
        leftAlone_ = job.LeftAlone();
    });
    WipeEnde();
}

void ShredTask::WipeEnde() {
    TestFailures();
    logFailed_ = !WriteLog();
    stage_.End(state_.ObjectList.empty() && !logFailed_);
    // After a cancel nothing is shut down or logged off: the user stopped the job and may still
    // have work open. The summary shows what survived.
    if (state_.CancelRequested) {
        ShowSummary();
        return;
    }
    DoExitAction();
}

// Written before the after-work action, so a log-off or power-off cannot overtake it, and a log file
// that cannot be written is in the summary, which then shows, instead of a program that just ends.
bool ShredTask::WriteLog() {
    if (!logPending_) return true;
    logPending_ = false;
    const std::string& path = state_.Options.LogFileName;
    const LogFileResult log = WriteLogText(state_.System, path, state_.Options.LogAppend, state_.ReportLines);
    if (log.written) return true;
    state_.ReportLines.push_back("");
    for (std::string& line : LogFailureLines(path, log.error)) state_.ReportLines.push_back(std::move(line));
    return false;
}

void ShredTask::TestFailures() {
    std::vector<EngineFailure> notDestroyed;
    (void)state_.WipeEngine.FailedItemsUtf8(state_.WipeContext, notDestroyed);
    ShredOutcome outcome = zelvar::TestFailures(state_.System, state_.FileList, state_.FolderList, notDestroyed,
                                                state_.CancelRequested, leftAlone_);
    // Names the job would not act on, and named objects that were not found, were not destroyed.
    for (Failure& failure : FailuresFor(refusedItems_, refusedReason_)) outcome.failures.push_back(failure);
    for (Failure& failure : FailuresFor(missingObjects_, ZV_REASON_NOT_FOUND)) outcome.failures.push_back(failure);
    state_.ObjectList = FailedPaths(outcome.failures);
    state_.FileList = outcome.deletedFiles;
    state_.FolderList = outcome.deletedFolders;
    const auto shown = [this](const StringList& paths) {
        StringList names;
        for (const std::string& path : paths) names.push_back(ShownName(path));
        return names;
    };
    std::vector<Failure> failures = outcome.failures;
    for (Failure& failure : failures) failure.path = ShownName(failure.path);
    state_.ReportLines =
        ReportFor(state_.System, state_.JobStartTime, state_.Method.MethodLabel, shown(state_.FileList),
                  shown(state_.FolderList), failures, (state_.Options.FileOptionFlags & kVerifyOptionFlag) != 0);
}

void ShredTask::DoExitAction() {
    zelvar::DoExitAction(state_.System, frame_.App(), state_.Options.ActionAfterWork,
                         !state_.ObjectList.empty() || logFailed_, [this] { ShowSummary(); });
}

}  // namespace zelvar
