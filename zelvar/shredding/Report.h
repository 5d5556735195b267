// The completion report, the log file text and the duration text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/Os.h"
#include "wipeengine/WipeEngineApi.h"

namespace zelvar {

extern const char* const WeekdayNames[7];  // Sunday first

inline constexpr const char* kLogSeparator = "<---------------------------------------------------->";

// A collected item that survived a job, and why: the German words of ReasonText (or any other text
// of the program, Windows-1252 like its literals); empty when nothing is known.
struct Failure {
    std::string path;  // UTF-8, like every path of the program
    std::string reason;
    bool operator==(const Failure& other) const { return path == other.path && reason == other.reason; }
};

// Reasons Zelvar finds itself, beside the engine's ZV_REASON_* codes.
inline constexpr std::int32_t kReasonFolderNotEmpty = 101;  // a folder that still holds a survivor
inline constexpr std::int32_t kReasonRefusedName = 102;     // a listed name the job would not act on

// The German words for a reason, shown after the item's name: a ZV_REASON_* code or one of the
// above; an unknown code reads as ZV_REASON_FAILED.
std::string ReasonText(std::int32_t reason);

// Failures with the same reason.
std::vector<Failure> FailuresFor(const std::vector<std::string>& paths, std::int32_t reason);

// The paths of `failures`, in their order.
std::vector<std::string> FailedPaths(const std::vector<Failure>& failures);

struct ReportInput {
    os::LocalTime start;
    std::string startText;  // the locale's date-time text of `start`
    std::string methodLabel;
    std::vector<std::string> deletedFiles;
    std::vector<std::string> deletedFolders;
    std::vector<Failure> failures;  // paths in Windows-1252 here
    std::string endText;
};

std::vector<std::string> BuildReportLines(const ReportInput& input);

// The report of a shredding job that started at `start` and ends now: what it destroyed and what it did
// not, each failure with its reason after the name on the same line ("C:\a.txt (gesperrt)"). Paths are
// UTF-8; the report is Windows-1252 text, in which a name it cannot spell gets '?'.
std::vector<std::string> ReportFor(os::Os& system, const os::LocalTime& start, const std::string& methodLabel,
                                   const std::vector<std::string>& deletedFiles,
                                   const std::vector<std::string>& deletedFolders,
                                   const std::vector<Failure>& failures);

// The bytes one job adds to the log file: every line, the separator line and an empty line, each
// ended by CR LF.
std::string LogFileText(const std::vector<std::string>& reportLines);

// "hh:mm:ss", or "ddd:hh:mm:ss" beyond 24 hours.
std::string GetLengthString(std::uint32_t seconds);

}  // namespace zelvar
