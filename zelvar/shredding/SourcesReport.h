// What the outcome of an encryption, a split or a join says about the shredding of its sources.
#pragma once

#include <string>

#include <vector>

#include "zelvar/shredding/Report.h"
#include "zelvar/shredding/Targets.h"

namespace zelvar {

struct SourcesReport {
    StringList shredded;            // gone (UTF-8), in the order they were handed over
    std::vector<Failure> survived;  // still there, or not destroyed by the engine's own account, and why
    bool cancelled = false;
    // The flash drives ("C:") the sources lay on: the outcome says what overwriting cannot do there.
    std::vector<std::string> flashDrives;
};

// The sources of `sources` sorted by what the shredding did to them: a source among `failures` (what
// the job did not destroy, with its reason) or `stillThere` survived, every other one is shredded.
SourcesReport SortSources(const StringList& sources, const std::vector<Failure>& failures,
                          const StringList& stillThere);

// The lines the outcome ends with when the sources were shredded (UTF-8, names as they are, starting
// with an empty line): how many were shredded, and each survivor by name with its reason; long lists
// are cut after a few. The flash-drive note follows when the sources lay on such a drive.
std::string SourcesReportText(const SourcesReport& report);

// The same place when the user asked for the shredding and none took place; `why` in Windows-1252,
// the text in UTF-8.
std::string SourcesKeptText(const std::string& why);

}  // namespace zelvar
