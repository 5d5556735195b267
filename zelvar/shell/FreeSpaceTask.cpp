// The free-space task: the warning, the engine context, the dialog TForm5 and the end of the run.
#include "zelvar/shell/FreeSpaceTask.h"

#include "zelvar/freespace/FreeSpaceJob.h"
#include "zelvar/freespace/FreeSpaceTexts.h"
#include "zelvar/freespace/RestoreWarning.h"
#include "zelvar/shell/AfterWork.h"

namespace zelvar {

FreeSpaceTask::FreeSpaceTask(WizardFrame& frame) : frame_(frame), state_(frame.State()) {}

FreeSpaceTask::~FreeSpaceTask() = default;

void FreeSpaceTask::InitWipeFreeSpace(const std::string& drive) {
    os::Os& system = state_.System;
    ui::Application& app = frame_.App();
    if (drive.empty()) {
        // "/wipethedrive/" with nothing behind it names no drive: say so instead of guessing one.
        system.MessageBoxEx(0, "Kein Laufwerk angegeben: der freie Speicher wird nicht überschrieben.", "Orvanta",
                            os::kMbSystemModal | os::kMbIconWarning, 0);
        app.Terminate();
        return;
    }
    if (AskRestoreWarning(system) == RestoreWarningAnswer::Cancel) {
        app.Terminate();
        return;
    }
    state_.FreeSpaceMethod = true;
    frame_.GetWipeDelMethod();
    if (state_.WipeEngine.BuildEx(&state_.WipeContext, state_.Method.EngineMethodCode, state_.Method.PassCount,
                                  state_.Options.WipeOptionFlags) != 0) {
        app.ShowMessage("!ZELVAR_mybuild_Ex");
    }
    // The wipe begins as soon as the warning is answered; the dialog is made and shown meanwhile.
    FreeSpaceJob job(system, state_.WipeEngine, state_.WipeContext, drive, state_.CancelRequested);
    job.Start();
    dialog_ = std::make_unique<TForm5>(app, &frame_.Form(), system, [this] { BeendeWipe(); });
    TForm5& dialog = *dialog_;
    for (const char* item : kFreeSpaceAfterWorkItems) dialog.ComboBox2->AddItem(item);
    dialog.Label4->SetCaption("Löschmethode: " + state_.Method.MethodLabel);
    dialog.ComboBox2->SetItemIndex(0);
    app.SetShowMainForm(false);
    frame_.Form().Hide();
    dialog.ShowForm();

    const FreeSpaceOutcome outcome = job.Run(dialog);
    state_.JobStartTime = job.StartTime();

    // Read only now: the user may change the choice while the job runs.
    state_.Options.ActionAfterWork = dialog.ComboBox2->ItemIndex();
    // A finished wipe of a flash drive ends with what overwriting cannot reach there; not before an action
    // that ends the session, which the message would hold up until someone came.
    if (outcome == FreeSpaceOutcome::Finished && !job.FlashNote().empty() && state_.Options.ActionAfterWork == 0) {
        system.MessageBoxEx(0, job.FlashNote(), "Orvanta", os::kMbSystemModal | os::kMbIconInformation, 0);
    }
    if (outcome == FreeSpaceOutcome::Cancelled) {
        dialog.Close();
    } else {
        DoWipeExitAction();
    }
    app.Terminate();
}

void FreeSpaceTask::BeendeWipe() {
    (void)state_.WipeEngine.Stop(state_.WipeContext);
    state_.CancelRequested = true;
    frame_.App().ProcessMessages();
}

void FreeSpaceTask::DoWipeExitAction() {
    zelvar::DoWipeExitAction(state_.System, frame_.App(), state_.Options.ActionAfterWork, state_.CancelRequested);
}

}  // namespace zelvar
