// The sources' part of an outcome message.
#include "zelvar/shredding/SourcesReport.h"

#include <set>

#include "platform/text/Encoding.h"

namespace zelvar {

namespace {

// A message box taller than the screen hides its button, so lists stop after this many names.
constexpr std::size_t kNamesShown = 10;

}  // namespace

SourcesReport SortSources(const StringList& sources, const StringList& failures, const StringList& stillThere) {
    std::set<std::string> survivors(failures.begin(), failures.end());
    survivors.insert(stillThere.begin(), stillThere.end());
    SourcesReport report;
    for (const std::string& source : sources) {
        (survivors.count(source) ? report.survived : report.shredded).push_back(source);
    }
    return report;
}

std::string SourcesReportText(const SourcesReport& report) {
    std::string text = "\n\nOriginaldateien vernichtet: " + std::to_string(report.shredded.size());
    if (report.cancelled) text += "\nVernichten der Originaldateien abgebrochen.";
    if (report.survived.empty()) return text;
    text += "\nOriginaldateien nicht vernichtet: " + std::to_string(report.survived.size());
    for (std::size_t i = 0; i < report.survived.size() && i < kNamesShown; ++i) {
        text += "\n" + text::Utf8ToWindows1252(report.survived[i]);
    }
    if (report.survived.size() > kNamesShown) {
        text += "\n... und " + std::to_string(report.survived.size() - kNamesShown) + " weitere";
    }
    return text;
}

std::string SourcesKeptText(const std::string& why) { return "\n\nOriginaldateien nicht vernichtet: " + why; }

}  // namespace zelvar
