// The free-space task: the warning, the engine context, the dialog TForm5 and the end of the run.
#include "zelvar/freespace/FreeSpaceJob.h"
#include "zelvar/freespace/FreeSpaceTexts.h"
#include "zelvar/freespace/RestoreWarning.h"
#include "zelvar/freespace/Wipespace.h"
#include "zelvar/shell/Unit1.h"

namespace zelvar {

void TForm1::InitWipeFreeSpace(const std::string& drive) {
    os::Os& system = state_.System;
    if (drive.empty()) {
        // "/wipethedrive/" with nothing behind it names no drive: say so instead of guessing one.
        system.MessageBoxEx(0, "Kein Laufwerk angegeben: der freie Speicher wird nicht überschrieben.", "Orvanta",
                            os::kMbSystemModal | os::kMbIconWarning, 0);
        App().Terminate();
        return;
    }
    if (AskRestoreWarning(system) == RestoreWarningAnswer::Cancel) {
        App().Terminate();
        return;
    }
    state_.FreeSpaceMethod = true;
    GetWipeDelMethod();
    if (state_.WipeEngine.BuildEx(&state_.WipeContext, state_.Method.EngineMethodCode, state_.Method.PassCount,
                                  state_.Options.WipeOptionFlags) != 0) {
        App().ShowMessage("!ZELVAR_mybuild_Ex");
    }
    auto created = std::make_unique<TForm5>(App(), this, system, [this] { BeendeWipe(); });
    TForm5& dialog = *created;
    for (const char* item : kFreeSpaceAfterWorkItems) dialog.ComboBox2->AddItem(item);
    dialog.Label4->SetCaption("Löschmethode: " + state_.Method.MethodLabel);
    dialog.ComboBox2->SetItemIndex(0);
    Form5 = std::move(created);
    App().SetShowMainForm(false);
    Hide();
    dialog.ShowForm();

    zelvar::FreeSpaceJob job(system, state_.WipeEngine, state_.WipeContext, drive, state_.CancelRequested, dialog);
    const FreeSpaceOutcome outcome = job.Run();
    state_.JobStartTime = job.StartTime();

    // Read only now: the user may change the choice while the job runs.
    state_.Options.ActionAfterWork = dialog.ComboBox2->ItemIndex();
    if (outcome == FreeSpaceOutcome::Cancelled) {
        dialog.Close();
    } else {
        DoWipeExitAction();
    }
    App().Terminate();
}

void TForm1::BeendeWipe() {
    (void)state_.WipeEngine.Stop(state_.WipeContext);
    state_.CancelRequested = true;
    App().ProcessMessages();
}

void TForm1::DoWipeExitAction() {
    zelvar::DoWipeExitAction(state_.System, App(), state_.Options.ActionAfterWork, state_.CancelRequested);
}

}  // namespace zelvar
