// The shredding task: the named files and folders, destroyed after the confirmation, with a report.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "zelvar/shell/ShreddingStage.h"
#include "zelvar/shell/WizardFrame.h"
#include "zelvar/shell/WizardTask.h"
#include "zelvar/shredding/Report.h"
#include "zelvar/shredding/Targets.h"

namespace zelvar {

// The summary page TabSheet12: the report of the job under a white strip with its heading.
struct SummaryPage {
    std::unique_ptr<ui::TabSheet> TabSheet12;
    std::unique_ptr<ui::Panel> Panel1;
    std::unique_ptr<ui::Label> Label31;
    std::unique_ptr<ui::Memo> Memo8;
};

// The question on the first page, the job on the progress page, then the report, the after-work
// action and the log file. The recycle-bin task is this task with another question and job.
class ShredTask : public WizardTask {
public:
    explicit ShredTask(WizardFrame& frame);  // adds the progress and summary pages
    ~ShredTask() override;

    void Start(const std::string& argument) override;
    void Next() override;
    void Cancel() override;
    std::string HelpTopic() const override { return {}; }
    bool Running() const override { return stage_.Running(); }
    void MethodChanged() override { Abfrage(); }

    // The folder's contents into the run's lists.
    void Scan_Files(const std::string& folder);
    // The confirmation sentence on the first page; "&Ja" only when there is something to destroy.
    void Abfrage();
    // The start steps and the job.
    void WipeFiles();
    // The job: the files to the engine, then the folders innermost first; then its end.
    void WipeFilesAndFolders();
    // The end of the job: what was destroyed, the report, the page, and what follows.
    void WipeEnde();
    // What survived the job, decided on what still exists, and the report built from it.
    void TestFailures();
    void DoExitAction();

protected:
    // The task's job on the stage; WipeEnde follows it.
    virtual void RunJob() { WipeFilesAndFolders(); }
    // The name the report gives an item of the job.
    virtual std::string ShownName(const std::string& path) const { return path; }
    void ShowSummary();

    WizardFrame& frame_;
    RunState& state_;
    ShreddingStage stage_;
    StringList refusedItems_;  // entries the job would not act on (names that are not plain names, links in a bin)
    StringList leftAlone_;     // files not overwritten because they have names outside the named objects
    std::int32_t refusedReason_ =
        kReasonRefusedName;  // why the refused entries were not destroyed (a ZV_REASON_* code or Zelvar's own)

private:
    ScanSettings Scanning();

    // The log file of a job the user confirmed, when the settings ask for one; false when it was
    // asked for and not written (the summary then says why).
    bool WriteLog();

    std::unique_ptr<SummaryPage> summary_;
    bool logPending_ = false;    // the job was confirmed and the settings ask for a log file
    bool logFailed_ = false;     // ... and it was not written: the job is no success
    StringList missingObjects_;  // named objects that were not found or are not full paths
};

}  // namespace zelvar
