// Building the report lines, the log text and duration texts.
#include "zelvar/shredding/Report.h"

#include <cstdio>

#include "platform/text/Encoding.h"

namespace zelvar {

namespace {

std::string Own(const std::string& windows1252) { return text::Windows1252ToUtf8(windows1252); }

}  // namespace

const char* const WeekdayNames[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};

std::vector<std::string> BuildReportLines(const ReportInput& input) {
    const int weekday = input.start.weekday >= 0 && input.start.weekday < 7 ? input.start.weekday : 0;
    std::vector<std::string> lines = {
        Own("Löschprotokoll vom " + std::string(WeekdayNames[weekday]) + ", den " + input.startText),
        Own("Löschmethode " + input.methodLabel),
        "",
        Own("Auflistung der gelöschten Dateien:"),
    };
    lines.insert(lines.end(), input.deletedFiles.begin(), input.deletedFiles.end());
    lines.insert(lines.end(), input.deletedFolders.begin(), input.deletedFolders.end());
    lines.push_back("");
    if (!input.failures.empty()) {
        lines.push_back(Own("Bei folgende Dateien traten Fehler auf:"));
        lines.insert(lines.end(), input.failures.begin(), input.failures.end());
    }
    lines.push_back("");
    lines.push_back(Own("Löschvorgang beendet " + input.endText));
    return lines;
}

std::vector<std::string> ReportFor(os::Os& system, const os::LocalTime& start, const std::string& methodLabel,
                                   const std::vector<std::string>& deletedFiles,
                                   const std::vector<std::string>& deletedFolders,
                                   const std::vector<std::string>& failures) {
    ReportInput input;
    input.start = start;
    input.startText = system.DateTimeText(start);
    input.methodLabel = methodLabel;
    input.deletedFiles = deletedFiles;
    input.deletedFolders = deletedFolders;
    input.failures = failures;
    input.endText = system.DateTimeText(system.Now());
    return BuildReportLines(input);
}

std::string LogFileText(const std::vector<std::string>& reportLines) {
    std::string text;
    for (const std::string& line : reportLines) text += text::Utf8ToWindows1252(line) + "\r\n";
    return text + kLogSeparator + "\r\n\r\n";
}

std::string GetLengthString(std::uint32_t seconds) {
    const std::uint32_t hours = seconds / 3600;
    char text[32];
    int written;
    if (hours > 24) {
        written = std::snprintf(text, sizeof text, "%03u:%02u:%02u:%02u", seconds / 86400, (seconds % 86400) / 3600,
                                (seconds % 3600) / 60, seconds % 60);
    } else {
        written = std::snprintf(text, sizeof text, "%02u:%02u:%02u", hours, (seconds % 3600) / 60, seconds % 60);
    }
    return written > 0 ? std::string(text) : std::string();
}

}  // namespace zelvar
