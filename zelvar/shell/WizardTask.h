// One task of the wizard: what its buttons do, from its first page to the end of its job.
#pragma once

#include <string>

namespace zelvar {

// The main form creates one task per run from the task its command line asks for and forwards the
// wizard's buttons to it. A task owns its pages, its job and what follows the job (the report, the
// shredding of its sources, the after-work action).
class WizardTask {
public:
    virtual ~WizardTask() = default;

    // Takes the task's objects and fills its first page; `argument` is the text behind the switch
    // (the drive, for the free-space task). Not called when the switch lacks its closing slash.
    virtual void Start(const std::string& argument) = 0;
    virtual void Next() = 0;    // "&Ja", "Weiter", "&Details >> "
    virtual void Cancel() = 0;  // "&Nein", "Abbrechen", "&Abbrechen", "&Schliessen"
    // The third button's help topic; empty where the third button opens the settings instead.
    virtual std::string HelpTopic() const = 0;
    // A job of the task is running: Escape then cancels it as the cancel button does.
    virtual bool Running() const = 0;
    // The settings dialog changed the method: a page that names it is written again.
    virtual void MethodChanged() {}
};

}  // namespace zelvar
