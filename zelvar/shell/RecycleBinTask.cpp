// The recycle-bin task: the question about the bins and the job that empties them.
#include "zelvar/shell/RecycleBinTask.h"

#include "zelvar/shredding/RecycleBin.h"
#include "zelvar/shredding/RecycleBinJob.h"

namespace zelvar {

void RecycleBinTask::Start(const std::string&) {
    const std::int64_t items = AnzahlElementePapierkorb(state_.System);
    if (items == 0) {
        frame_.ShowStartupNotice("Papierkorb ist leer");
        return;
    }
    frame_.Memo1->SetText(RecycleBinQuestion(items, state_.Method.MethodLabel));
}

// The question is about the bins, not about objects: it is asked anew with the new method.
void RecycleBinTask::MethodChanged() {
    frame_.Memo1->SetText(RecycleBinQuestion(AnzahlElementePapierkorb(state_.System), state_.Method.MethodLabel));
}

void RecycleBinTask::PapierkorbLeeren() {
    stage_.Run([this](JobView& view) {
        EmptyRecycleBinJob job(state_.System, state_.WipeEngine, state_.WipeContext, state_.CancelRequested, view);
        RecycleBinRun run = job.Run(state_.ProfileSid, state_.FileList, state_.FolderList);
        refusedItems_ = std::move(run.refused);
        refusedReason_ = ZV_REASON_LINK_REFUSED;  // the bins' links, never followed
        leftAlone_ = std::move(run.leftAlone);
        names_ = job.Names();
    });
    WipeEnde();
}

}  // namespace zelvar
