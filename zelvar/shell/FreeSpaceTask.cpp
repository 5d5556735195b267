// The free-space task: the warning, the engine context, the dialog TForm5 and the end of the run.
#include "zelvar/freespace/FreeSpaceJob.h"
#include "zelvar/freespace/FreeSpaceTexts.h"
#include "zelvar/freespace/RestoreWarning.h"
#include "zelvar/freespace/Wipespace.h"
#include "zelvar/shell/Unit1.h"

namespace zelvar {

namespace {

TForm5& OpenFreeSpaceDialog(TForm1& main) {
    auto dialog = std::make_unique<TForm5>(main.App(), &main, main.System, [&main] { main.BeendeWipe(); });
    for (const char* item : kFreeSpaceAfterWorkItems) dialog->ComboBox2->AddItem(item);
    dialog->Label4->SetCaption("Löschmethode: " + main.Method.MethodLabel);
    dialog->ComboBox2->SetItemIndex(0);
    TForm5& shown = *dialog;
    main.Form5 = std::move(dialog);
    return shown;
}

}  // namespace

void TForm1::InitWipeFreeSpace(const std::string& drive) {
    FreeSpaceDrive = drive;
    if (drive.empty()) {
        // "/wipethedrive/" with nothing behind it names no drive: say so instead of guessing one.
        System.MessageBoxEx(0, "Kein Laufwerk angegeben: der freie Speicher wird nicht überschrieben.", "Orvanta",
                            os::kMbSystemModal | os::kMbIconWarning, 0);
        App().Terminate();
        return;
    }
    if (AskRestoreWarning(System) == RestoreWarningAnswer::Cancel) {
        App().Terminate();
        return;
    }
    FreeSpaceJob = true;
    GetWipeDelMethod();
    if (WipeEngine.BuildEx(&WipeContext, Method.EngineMethodCode, Method.PassCount, Options.WipeOptionFlags) != 0) {
        App().ShowMessage("!ZELVAR_mybuild_Ex");
    }
    TForm5& dialog = OpenFreeSpaceDialog(*this);
    App().SetShowMainForm(false);
    Hide();
    dialog.ShowForm();

    zelvar::FreeSpaceJob job(System, WipeEngine, WipeContext, drive, CancelRequested, dialog);
    const FreeSpaceOutcome outcome = job.Run();
    JobStartTime = job.StartTime();

    // Read only now: the user may change the choice while the job runs.
    Options.ActionAfterWork = dialog.ComboBox2->ItemIndex();
    JobFinished = true;
    if (outcome == FreeSpaceOutcome::Cancelled) {
        dialog.Close();
    } else {
        DoWipeExitAction();
    }
    App().Terminate();
}

}  // namespace zelvar
