// The free-space task: one drive's free space overwritten, shown in the dialog TForm5 instead of the wizard.
#pragma once

#include <memory>
#include <string>

#include "zelvar/freespace/Wipespace.h"
#include "zelvar/shell/WizardFrame.h"
#include "zelvar/shell/WizardTask.h"

namespace zelvar {

// Runs its whole job when it starts, inside start-up, with the main window hidden, then ends the
// program; the wizard's pages and buttons are never shown.
class FreeSpaceTask final : public WizardTask {
public:
    explicit FreeSpaceTask(WizardFrame& frame);
    ~FreeSpaceTask() override;

    void Start(const std::string& drive) override { InitWipeFreeSpace(drive); }
    void Next() override {}
    void Cancel() override { frame_.Form().Close(); }
    std::string HelpTopic() const override { return {}; }
    bool Running() const override { return false; }

    // The warning about restore points, the engine context, the dialog, the job and what follows it.
    void InitWipeFreeSpace(const std::string& drive);
    // The dialog's cancel: stops the engine and sets the run's cancel flag.
    void BeendeWipe();
    // The action chosen in the dialog, unless the job was cancelled; then the end of the program.
    void DoWipeExitAction();

    // The dialog, once the job has started.
    TForm5* Dialog() const { return dialog_.get(); }

private:
    WizardFrame& frame_;
    RunState& state_;
    std::unique_ptr<TForm5> dialog_;
};

}  // namespace zelvar
