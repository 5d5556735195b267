// Shredding another task's sources and finding the survivors.
#include "zelvar/shredding/ShredSources.h"

#include "zelvar/shredding/ShredJob.h"

namespace zelvar {

SourcesOutcome ShredSources(os::Os& system, Engine& engine, ZvContext context, const bool& cancelRequested,
                            JobView& view, const StringList& sources) {
    ShredJob job(system, engine, context, cancelRequested, view);
    job.HandOverAndPoll(sources, sources.size());
    std::vector<EngineFailure> notDestroyed;
    (void)engine.FailedItemsUtf8(context, notDestroyed);
    SourcesOutcome outcome;
    outcome.failures = TestFailures(system, sources, {}, notDestroyed, cancelRequested).failures;
    for (const std::string& source : sources) {
        if (TestFileExists(system, source)) outcome.survivors.push_back(source);
    }
    return outcome;
}

}  // namespace zelvar
