// The sources' part of an outcome message.
#include "zelvar/shredding/SourcesReport.h"

#include <map>
#include <set>

#include "platform/text/Encoding.h"

namespace zelvar {

namespace {

// A message box taller than the screen hides its button, so lists stop after this many names.
constexpr std::size_t kNamesShown = 10;

// Converts the program's own Windows-1252 text to UTF-8. Paths are already UTF-8 and are never
// passed through it.
std::string Own(const std::string& windows1252) { return text::Windows1252ToUtf8(windows1252); }

}  // namespace

// Each source lands in exactly one list, in the order of `sources`. A listed reason wins; a source
// only in `stillThere` gets the generic failure reason; any other source counts as shredded.
SourcesReport SortSources(const StringList& sources, const std::vector<Failure>& failures,
                          const StringList& stillThere) {
    std::map<std::string, std::string> why;
    // For a path listed twice, emplace keeps the first reason.
    for (const Failure& failure : failures) why.emplace(failure.path, failure.reason);
    const std::set<std::string> present(stillThere.begin(), stillThere.end());
    SourcesReport report;
    for (const std::string& source : sources) {
        const auto listed = why.find(source);
        if (listed != why.end()) {
            report.survived.push_back({source, listed->second});
        } else if (present.count(source)) {
            // The source still exists, but the engine did not list it, so no specific reason is
            // known.
            report.survived.push_back({source, ReasonText(ZV_REASON_FAILED)});
        } else {
            report.shredded.push_back(source);
        }
    }
    return report;
}

std::string SourcesReportText(const SourcesReport& report) {
    std::string text = "\n\nOriginaldateien vernichtet: " + std::to_string(report.shredded.size());
    if (report.cancelled) text += "\nVernichten der Originaldateien abgebrochen.";
    if (!report.survived.empty()) {
        text += "\nOriginaldateien nicht vernichtet: " + std::to_string(report.survived.size());
        // Example: with 13 survivors, the first 10 are named and the line "... und 3 weitere"
        // follows.
        for (std::size_t i = 0; i < report.survived.size() && i < kNamesShown; ++i) {
            const Failure& survivor = report.survived[i];
            text += "\n" + survivor.path;
            // An empty reason leaves the name without parentheses.
            if (!survivor.reason.empty()) text += " (" + Own(survivor.reason) + ")";
        }
        if (report.survived.size() > kNamesShown) {
            text += "\n... und " + std::to_string(report.survived.size() - kNamesShown) + " weitere";
        }
    }
    if (!report.flashDrives.empty()) text += "\n\n" + Own(FlashDriveNote(report.flashDrives));
    return text;
}

// The German prefix and `why` are both Windows-1252, so the whole joined string is converted.
std::string SourcesKeptText(const std::string& why) { return Own("\n\nOriginaldateien nicht vernichtet: " + why); }

}  // namespace zelvar
