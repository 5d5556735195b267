// The completion report, the log file text and the duration text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/Os.h"

namespace zelvar {

extern const char* const WeekdayNames[7];  // Sunday first

inline constexpr const char* kLogSeparator = "<---------------------------------------------------->";

// The texts are Windows-1252, the paths UTF-8.
struct ReportInput {
    os::LocalTime start;
    std::string startText;  // the locale's date-time text of `start`
    std::string methodLabel;
    std::vector<std::string> deletedFiles;
    std::vector<std::string> deletedFolders;
    std::vector<std::string> failures;
    std::string endText;
};

// The report's lines in UTF-8, as the summary page shows them: every name spelt as it is.
std::vector<std::string> BuildReportLines(const ReportInput& input);

// The report of a shredding job that started at `start` and ends now: what it destroyed and what it did
// not. Paths are UTF-8, and so are the lines.
std::vector<std::string> ReportFor(os::Os& system, const os::LocalTime& start, const std::string& methodLabel,
                                   const std::vector<std::string>& deletedFiles,
                                   const std::vector<std::string>& deletedFolders,
                                   const std::vector<std::string>& failures);

// The bytes one job adds to the log file: every line, the separator line and an empty line, each
// ended by CR LF. The log is Windows-1252, its stored format: a character it cannot spell is '?'.
std::string LogFileText(const std::vector<std::string>& reportLines);

// "hh:mm:ss", or "ddd:hh:mm:ss" beyond 24 hours.
std::string GetLengthString(std::uint32_t seconds);

}  // namespace zelvar
