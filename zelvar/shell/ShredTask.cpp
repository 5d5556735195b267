// The shredding and recycle-bin tasks of the main form: start steps, running the job on the
// progress page, cancel, the end of the job, and shredding single files with the log context.
#include "platform/text/Encoding.h"
#include "zelvar/shell/ProgressPageView.h"
#include "zelvar/shell/Unit1.h"
#include "zelvar/shredding/RecycleBinJob.h"
#include "zelvar/shredding/Report.h"
#include "zelvar/shredding/ShredJob.h"

namespace zelvar {

namespace {

constexpr std::uint32_t kShredWaitMs = 10;
constexpr std::uint32_t kSwitchFileWaitMs = 60000;

StringList AnsiNames(const StringList& paths) {
    StringList names;
    names.reserve(paths.size());
    for (const std::string& path : paths) names.push_back(text::Utf8ToWindows1252(path));
    return names;
}

}  // namespace

void TForm1::StartShredJob() {
    Button3->SetEnabled(false);
    PageControl1->SetActivePage(ShredProgress->page.get());
    ShredProgress->overallBar->SetPosition(0);
    Button1->SetEnabled(false);
    Button2->SetEnabled(true);
    Button2->SetCaption("&Abbrechen");
    Button4->SetEnabled(false);
    CancelRequested = false;
    FreeSpaceJob = false;
    JobStartTime = System.Now();
    GetWipeDelMethod();
    if (WipeEngine.BuildEx(&WipeContext, Method.EngineMethodCode, Method.PassCount, Options.FileOptionFlags) != 0) {
        App().ShowMessage("!ZELVAR_mybuild_Ex");
    }
}

void TForm1::WipeFilesAndFolders() {
    ProgressPageView view(*ShredProgress, *this);
    ShredJob job(System, WipeEngine, WipeContext, CancelRequested, view);
    ShredJobRunning = true;
    job.HandOverAndPoll(FileList, FileList.size() + FolderList.size());
    job.RemoveFolders(FolderList, true);
    ShredJobRunning = false;
    WipeEnde();
}

void TForm1::WipeFiles() {
    StartShredJob();
    WipeFilesAndFolders();
}

void TForm1::PapierkorbLeeren() {
    ProgressPageView view(*ShredProgress, *this);
    EmptyRecycleBinJob job(System, WipeEngine, WipeContext, CancelRequested, view);
    ShredJobRunning = true;
    job.Run(ProfileSid, FileList, FolderList);
    ShredJobRunning = false;
    WipeEnde();
}

void TForm1::BeendeWipe() {
    (void)WipeEngine.Stop(WipeContext);
    CancelRequested = true;
    App().ProcessMessages();
}

void TForm1::LoescheDatei(const std::string& path) {
    if (!TestFileExists(path)) return;
    // A second request while the engine still works on the previous one waits for it: the engine
    // takes no new items on a working context.
    WaitForLogContext(0);
    if (WipeEngine.ClearDelItemList(LogShredContext) != 0) App().ShowMessage("ZELVAR_OK2");
    if (WipeEngine.SetDataAction(LogShredContext, ZV_ACTION_FILES) != 0) App().ShowMessage("ZELVAR_OK3");
    if (WipeEngine.AddItemUtf8(LogShredContext, path) != 0) App().ShowMessage("ZELVAR_OK4");
    if (WipeEngine.Start(LogShredContext) != 0) App().ShowMessage("ZELVAR_OK7");
}

bool TForm1::WaitForLogContext(std::uint32_t limitMs) {
    const std::uint32_t started = System.TickCount();
    std::uint8_t active = 1;
    while (WipeEngine.IsActive(LogShredContext, &active) == 0 && active != 0) {
        if (limitMs != 0 && System.TickCount() - started >= limitMs) return false;
        if (limitMs == 0) App().ProcessMessages();
        System.Sleep(kShredWaitMs);
        active = 1;
    }
    return true;
}

void TForm1::WipeEnde() {
    ShredProgress->itemBar->SetPosition(ShredProgress->itemBar->Max());
    ShredProgress->overallBar->SetPosition(ShredProgress->overallBar->Max());
    Button1->SetEnabled(true);
    Button1->SetCaption("&Details >> ");
    Button3->SetEnabled(true);
    Button2->SetCaption("&Schliessen");
    JobFinished = true;
    ShredProgress->itemCaption->Hide();
    ShredProgress->passLine->Hide();
    Button4->SetEnabled(true);
    ShredProgress->status->SetCaption("Löschvorgang beendet");
    SetCaption("Löschvorgang beendet");
    TestFailures();
    if (ObjectList.empty()) {
        ShredProgress->item->SetText("Es wurden alle Aufgaben erfolgreich beendet!");
    } else {
        ShredProgress->errorMark->Show();
        ShredProgress->item->SetText("Es konnten nicht alle Aufgaben erfolgreich beendet werden !");
    }
    // After a cancel nothing is shut down or logged off: the user stopped the job and may still
    // have work open. The summary shows what survived.
    if (CancelRequested) {
        // The other tasks shred their sources through this job; their pages have no summary.
        if (TaskNumber == TaskGroup::Shredding) Button1Click();
        return;
    }
    DoExitAction();
}

void TForm1::TestFailures() {
    StringList notDestroyed;
    (void)WipeEngine.FailedItemsUtf8(WipeContext, notDestroyed);
    const ShredOutcome outcome = zelvar::TestFailures(System, FileList, FolderList, notDestroyed);
    ObjectList = outcome.failures;
    // Names the job would not act on, and named objects that were not found, were not destroyed.
    ObjectList.insert(ObjectList.end(), RefusedItems.begin(), RefusedItems.end());
    ObjectList.insert(ObjectList.end(), MissingObjects.begin(), MissingObjects.end());
    FileList = outcome.deletedFiles;
    FolderList = outcome.deletedFolders;
    ReportInput input;
    input.start = JobStartTime;
    input.startText = System.DateTimeText(JobStartTime);
    input.methodLabel = Method.MethodLabel;
    // The report and the log file are Windows-1252 text; a name it cannot spell gets '?'.
    input.deletedFiles = AnsiNames(FileList);
    input.deletedFolders = AnsiNames(FolderList);
    input.failures = AnsiNames(ObjectList);
    input.endText = System.DateTimeText(System.Now());
    ReportLines = BuildReportLines(input);
    Memo8->SetLines(ReportLines);
}

int TForm1::WriteLogFile(const std::string& path) {
    return zelvar::WriteLogFile(System, path, Options.LogAppend, ReportLines);
}

void TForm1::FormDestroy() {
    // The file behind the switch lists what the user wanted destroyed: it is shredded like the log
    // file, and the program waits for the engine so the file is gone before the process ends.
    if (SwitchArgument.empty() || !TestFileExists(SwitchArgument)) return;
    LoescheDatei(SwitchArgument);
    (void)WaitForLogContext(kSwitchFileWaitMs);
}

}  // namespace zelvar
