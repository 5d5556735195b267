// Shredding another task's sources and finding the survivors.
#include "zelvar/shredding/ShredSources.h"

#include "zelvar/shredding/ShredJob.h"

namespace zelvar {

SourcesOutcome ShredSources(os::Os& system, Engine& engine, ZvContext context, const bool& cancelRequested,
                            JobView& view, const StringList& sources) {
    ShredJob job(system, engine, context, cancelRequested, view);
    // The sources are what was named: a source with another name beside them keeps its content.
    job.HandOverAndPoll(sources, sources.size(), sources);
    std::vector<EngineFailure> notDestroyed;
    (void)engine.FailedItemsUtf8(context, notDestroyed);
    SourcesOutcome outcome;
    outcome.failures = TestFailures(system, sources, {}, notDestroyed, cancelRequested, job.LeftAlone()).failures;
    for (const std::string& source : sources) {
        if (TestFileExists(system, source)) outcome.survivors.push_back(source);
    }
    return outcome;
}

}  // namespace zelvar
