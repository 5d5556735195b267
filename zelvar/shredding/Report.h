// The completion report, the log file text and the duration text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/Os.h"

namespace zelvar {

extern const char* const WeekdayNames[7];  // Sunday first

inline constexpr const char* kLogSeparator = "<---------------------------------------------------->";

struct ReportInput {
    os::LocalTime start;
    std::string startText;  // the locale's date-time text of `start`
    std::string methodLabel;
    bool verified = false;  // the engine read the last pass back
    // The letters of the flash drives (SSD, memory cards) the job touched ("C:", "E:"): the report
    // says what overwriting cannot do on them.
    std::vector<std::string> flashDrives;
    std::vector<std::string> deletedFiles;
    std::vector<std::string> deletedFolders;
    std::vector<std::string> failures;
    std::string endText;
};

std::vector<std::string> BuildReportLines(const ReportInput& input);

// The one note for flash drives, naming them.
std::string FlashDriveNote(const std::vector<std::string>& drives);

// The drives ("C:") of the paths whose medium says it is flash; each drive asked once.
std::vector<std::string> FlashDrivesOf(os::Os& system, const std::vector<std::vector<std::string>>& pathLists);

// The report of a shredding job that started at `start` and ends now: what it destroyed and what it did
// not. Paths are UTF-8; the report is Windows-1252 text, in which a name it cannot spell gets '?'.
std::vector<std::string> ReportFor(os::Os& system, const os::LocalTime& start, const std::string& methodLabel,
                                   const std::vector<std::string>& deletedFiles,
                                   const std::vector<std::string>& deletedFolders,
                                   const std::vector<std::string>& failures, bool verified = false);

// The bytes one job adds to the log file: every line, the separator line and an empty line, each
// ended by CR LF.
std::string LogFileText(const std::vector<std::string>& reportLines);

// What became of writing the log file: written in full, or the Windows error that stopped it.
struct LogFileResult {
    bool written = false;
    std::uint32_t error = 0;  // GetLastError of the failed open, write or flush; 0 when unknown
};

// Writes the report's log text to `path` (UTF-8), replacing or appending.
LogFileResult WriteLogText(os::Os& system, const std::string& path, bool append,
                           const std::vector<std::string>& reportLines);

// The lines the summary adds for a log file that was not written: that it was not, its path and why
// (Windows-1252).
std::vector<std::string> LogFailureLines(const std::string& path, std::uint32_t error);

// "hh:mm:ss", or "ddd:hh:mm:ss" beyond 24 hours.
std::string GetLengthString(std::uint32_t seconds);

}  // namespace zelvar
