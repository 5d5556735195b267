// What a running job shows while it works: the small interface between a job object and the form
// that hosts it.
#pragma once

#include <string>

#include "platform/os/OsTypes.h"

namespace zelvar {

// A job (shredding, recycle bin, free space, encryption, split, join) knows no widget: it tells its
// view what to show, and the form that hosts the job decides which label or bar gets it. Texts are
// the program's Windows-1252 texts; paths are UTF-8, as everywhere inside the program, and the view
// converts them for display.
class JobView {
public:
    virtual ~JobView() = default;

    virtual void ShowStatus(const std::string& text) = 0;  // the status line
    virtual void ShowItem(const std::string& path) = 0;    // the item in work (UTF-8 path)
    virtual void ShowItemPercent(int percent) = 0;         // that item's progress, 0 to 100
    virtual void SetOverallRange(int maximum) = 0;         // the whole job's bar, from 0
    virtual void SetOverallPosition(int position) = 0;
    virtual void StepOverall() = 0;                          // one unit of the whole job done
    virtual void ShowPassLine(const std::string& text) = 0;  // pass and time left
    virtual void ShowMessage(const std::string& text) = 0;   // a plain one-button message
    // Lets the window process queued messages; the cancel handler may run inside this call.
    virtual void ProcessMessages() = 0;
    // The window whose messages ProcessMessages takes: the engine posts the end of its job there, so the
    // job waits for that instead of polling. 0 = none (the job polls).
    virtual os::WindowId JobWindow() { return 0; }
};

}  // namespace zelvar
