// Shredding the sources another task leaves behind: the originals after an encryption, a split or a join.
#pragma once

#include "platform/os/Os.h"
#include "zelvar/engine/EngineBinding.h"
#include "zelvar/job/JobView.h"
#include "zelvar/shredding/Report.h"
#include "zelvar/shredding/Targets.h"

namespace zelvar {

struct SourcesOutcome {
    // What the job did not destroy, as TestFailures decides it (still there, or listed by the engine),
    // each with its reason.
    std::vector<Failure> failures;
    // The sources that still exist afterwards: the ones the user must be told about.
    StringList survivors;
};

// Shreds the files `sources` with the engine on `context`, showing the job on `view`, and tells
// which of them survived. The context is built by the caller; a cancel stops the job as in any
// shredding job, and what it did not reach survives.
SourcesOutcome ShredSources(os::Os& system, Engine& engine, ZvContext context, const bool& cancelRequested,
                            JobView& view, const StringList& sources);

}  // namespace zelvar
