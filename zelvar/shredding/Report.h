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

// The texts are Windows-1252, the paths UTF-8.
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
    std::vector<Failure> failures;  // paths in Windows-1252 here
    std::string endText;
};

// The report's lines in UTF-8, as the summary page shows them: every name spelt as it is.
std::vector<std::string> BuildReportLines(const ReportInput& input);

// The one note for flash drives, naming them.
std::string FlashDriveNote(const std::vector<std::string>& drives);

// The drives ("C:") of the paths whose medium says it is flash; each drive asked once.
std::vector<std::string> FlashDrivesOf(os::Os& system, const std::vector<std::vector<std::string>>& pathLists);

// The report of a shredding job that started at `start` and ends now: what it destroyed and what it did
// not, each failure with its reason after the name on the same line ("C:\a.txt (gesperrt)"). Paths are
// UTF-8, and so are the lines.
std::vector<std::string> ReportFor(os::Os& system, const os::LocalTime& start, const std::string& methodLabel,
                                   const std::vector<std::string>& deletedFiles,
                                   const std::vector<std::string>& deletedFolders, const std::vector<Failure>& failures,
                                   bool verified = false);

// The bytes one job adds to the log file: every line, the separator line and an empty line, each
// ended by CR LF. The log is Windows-1252, its stored format: a character it cannot spell is '?'.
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
// (UTF-8, like the report's lines).
std::vector<std::string> LogFailureLines(const std::string& path, std::uint32_t error);

// "hh:mm:ss", or "ddd:hh:mm:ss" beyond 24 hours.
std::string GetLengthString(std::uint32_t seconds);

}  // namespace zelvar
