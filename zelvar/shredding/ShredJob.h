// The shredding job: hands files to the wipe engine, shows its progress while it works, removes
// folders innermost first, and decides afterwards what was destroyed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/os/Os.h"
#include "zelvar/engine/EngineBinding.h"
#include "zelvar/job/JobView.h"
#include "zelvar/shredding/Report.h"
#include "zelvar/shredding/Targets.h"

namespace zelvar {

// One engine job on one context. The job runs on the calling (user-interface) thread and lets the
// view process queued messages between polls, so the cancel handler runs inside the poll; that
// handler stops the engine (ende_) and sets the cancel flag the job watches.
class ShredJob {
public:
    ShredJob(os::Os& system, Engine& engine, ZvContext context, const bool& cancelRequested, JobView& view);

    // Hands `files` to the engine and polls it until it is idle or the job is cancelled. The whole
    // job's bar gets `overallUnits` units (files and folders) and starts at 1. `named` are the objects
    // the user named (files and folders): a file that has a name outside them is not handed over
    // (see HasNamesOutside) but kept in LeftAlone; nor is one that cannot be identified at all.
    void HandOverAndPoll(const StringList& files, std::size_t overallUnits, const StringList& named);

    // The files of the last hand-over that were left alone because of their other names.
    const StringList& LeftAlone() const { return leftAlone_; }

    // Removes `folders` innermost first (the list holds outer before inner); nothing when cancelled.
    void RemoveFolders(const StringList& folders, bool stepOverall);

private:
    void Poll(std::string previousItem);
    void ResetAttributesOf(const std::string& path);
    void ResetAttributesOf(const std::string& path, std::uint32_t attributes);

    os::Os& system_;
    Engine& engine_;
    ZvContext context_;
    const bool& cancelRequested_;
    JobView& view_;
    StringList leftAlone_;
};

// The reason given for a file left alone because of its other names.
inline constexpr const char* kOtherHardLinks = "weitere harte Verknüpfungen";

// True when overwriting `file` would change what a name outside `named` shows: the file has more than
// one name (hard links), and one of them lies in none of the named folders and is none of the named
// files, or the names cannot be listed (then the count alone decides). A named folder that is a link
// contains nothing: links are never followed.
bool HasNamesOutside(os::Os& system, const std::string& file, const StringList& named);

// What the job destroyed and what it did not, decided after the job by testing what still exists
// and by the engine's own list of items it did not destroy.
struct ShredOutcome {
    StringList deletedFiles;
    StringList deletedFolders;
    std::vector<Failure> failures;  // survivors: files in reverse order of the list, then folders likewise
};

// A collected item is a failure when it still exists, when the engine lists it as not destroyed,
// or when its name cannot be resolved at all (a name the system cannot look up is never "gone").
// A file's reason is the engine's; a folder survives unchanged when `cancelled` (the job removes
// none then), else because something in it survived, else for an unknown reason. A file of
// `leftAlone` is always a failure, with its reason: its content lives on under another name, even
// where the shell has removed this one since.
ShredOutcome TestFailures(os::Os& system, const StringList& files, const StringList& folders,
                          const std::vector<EngineFailure>& engineFailures, bool cancelled,
                          const StringList& leftAlone = {});

// Writes the report's log text to `path`, replacing or appending; 0 when written, -1 otherwise.
int WriteLogFile(os::Os& system, const std::string& path, bool append, const StringList& reportLines);

}  // namespace zelvar
