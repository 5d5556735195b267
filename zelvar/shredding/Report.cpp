// Building the report lines, the log text and duration texts.
#include "zelvar/shredding/Report.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "platform/text/Encoding.h"

namespace zelvar {

namespace {

// Treats the program's own literals and texts as Windows-1252 and turns them into UTF-8, so that
// every report line ends up UTF-8 beside the UTF-8 paths.
std::string Own(const std::string& windows1252) { return text::Windows1252ToUtf8(windows1252); }

// Paths are already UTF-8 and are kept as they are, while the reason is converted. An empty reason
// leaves the bare path; otherwise the line reads like "C:\a.txt (gesperrt)".
std::string FailureLine(const Failure& failure) {
    return failure.reason.empty() ? failure.path : failure.path + " (" + Own(failure.reason) + ")";
}

}  // namespace

// Any code not listed here, including codes added later by the engine, falls to the general text
// in the default case.
std::string ReasonText(std::int32_t reason) {
    switch (reason) {
        case ZV_REASON_LOCKED: return "gesperrt";
        case ZV_REASON_ACCESS_DENIED: return "Zugriff verweigert";
        case ZV_REASON_DISK_FULL: return "Datenträger voll";
        case ZV_REASON_NOT_FOUND: return "nicht gefunden";
        case ZV_REASON_LINK_REFUSED: return "Verknüpfung nicht verfolgt";
        case ZV_REASON_VERIFY_FAILED: return "Prüfung fehlgeschlagen";
        case ZV_REASON_PARTIAL: return "teilweise überschrieben";
        case ZV_REASON_NOT_REACHED: return "unverändert";
        case kReasonFolderNotEmpty: return "Ordner nicht leer";
        case kReasonRefusedName: return "Name nicht zulässig";
        default: return "Fehler beim Vernichten";
    }
}

// Every path gets the same reason text, which is still Windows-1252 at this point and is converted
// only when FailureLine builds the report line.
std::vector<Failure> FailuresFor(const std::vector<std::string>& paths, std::int32_t reason) {
    std::vector<Failure> failures;
    for (const std::string& path : paths) failures.push_back({path, ReasonText(reason)});
    return failures;
}

std::vector<std::string> FailedPaths(const std::vector<Failure>& failures) {
    std::vector<std::string> paths;
    paths.reserve(failures.size());
    for (const Failure& failure : failures) paths.push_back(failure.path);
    return paths;
}

// Index 0 is Sunday, so the array matches a weekday numbering that starts on Sunday.
const char* const WeekdayNames[7] = {"Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};

std::vector<std::string> BuildReportLines(const ReportInput& input) {
    // A weekday outside 0 to 6 falls back to index 0 instead of reading past the array; for
    // example, 7 shows as "Sonntag".
    const int weekday = input.start.weekday >= 0 && input.start.weekday < 7 ? input.start.weekday : 0;
    std::vector<std::string> lines = {
        Own("Löschprotokoll vom " + std::string(WeekdayNames[weekday]) + ", den " + input.startText),
        Own("Löschmethode " + input.methodLabel),
        Own(std::string("Prüfung des letzten Durchgangs: ") + (input.verified ? "ja" : "nein")),
    };
    // The flash note appears only when at least one touched drive reported flash media.
    if (!input.flashDrives.empty()) lines.push_back(Own(FlashDriveNote(input.flashDrives)));
    lines.push_back("");
    lines.push_back(Own("Auflistung der gelöschten Dateien:"));
    // Deleted files come first and deleted folders second, both copied unconverted because they
    // are UTF-8 already.
    lines.insert(lines.end(), input.deletedFiles.begin(), input.deletedFiles.end());
    lines.insert(lines.end(), input.deletedFolders.begin(), input.deletedFolders.end());
    lines.push_back("");
    // The failure block appears only when there are failures. The empty lines before and after it
    // stay either way, so a clean job shows two empty lines in a row.
    if (!input.failures.empty()) {
        lines.push_back(Own("Bei folgende Dateien traten Fehler auf:"));
        for (const Failure& failure : input.failures) lines.push_back(FailureLine(failure));
    }
    lines.push_back("");
    lines.push_back(Own("Löschvorgang beendet " + input.endText));
    return lines;
}

std::string FlashDriveNote(const std::vector<std::string>& drives) {
    std::string names;
    // Joins the drives with ", ", so ["C:", "E:"] becomes "C:, E:".
    for (const std::string& drive : drives) names += (names.empty() ? "" : ", ") + drive;
    // The wording is singular for exactly one drive and plural otherwise.
    return std::string(drives.size() == 1 ? "Hinweis: Laufwerk " : "Hinweis: Laufwerke ") + names +
           (drives.size() == 1 ? " ist ein Flash-Speicher (SSD)" : " sind Flash-Speicher (SSD)") +
           ". Überschreiben erreicht dort keine Blöcke, die das Laufwerk intern umgelagert hat. Sicher helfen "
           "nur das Löschverfahren des Laufwerks selbst (Secure Erase) oder die Verschlüsselung des ganzen "
           "Laufwerks.";
}

std::vector<std::string> FlashDrivesOf(os::Os& system, const std::vector<std::vector<std::string>>& pathLists) {
    std::vector<std::string> asked, flash;
    for (const std::vector<std::string>& paths : pathLists) {
        for (const std::string& path : paths) {
            // Paths without a drive letter, such as UNC paths, are skipped. The letter is
            // upper-cased, so "c:\x" and "C:\y" lead to a single query.
            if (path.size() < 2 || path[1] != ':') continue;
            const std::string drive{static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))), ':'};
            if (std::find(asked.begin(), asked.end(), drive) != asked.end()) continue;
            asked.push_back(drive);
            // The drive's root is queried. A failed query gives no media, and the drive then
            // counts as not flash.
            const std::optional<os::DriveMedia> media = system.QueryDriveMedia(drive + "\\");
            if (media && media->flash) flash.push_back(drive);
        }
    }
    return flash;
}

std::vector<std::string> ReportFor(os::Os& system, const os::LocalTime& start, const std::string& methodLabel,
                                   const std::vector<std::string>& deletedFiles,
                                   const std::vector<std::string>& deletedFolders, const std::vector<Failure>& failures,
                                   bool verified) {
    ReportInput input;
    input.start = start;
    input.startText = system.DateTimeText(start);
    input.methodLabel = methodLabel;
    input.verified = verified;
    // Failed paths count too, so a drive that was touched but not cleaned still gets the flash
    // note.
    input.flashDrives = FlashDrivesOf(system, {deletedFiles, deletedFolders, FailedPaths(failures)});
    input.deletedFiles = deletedFiles;
    input.deletedFolders = deletedFolders;
    input.failures = failures;
    // The end time is taken when the report is built, after the job's results are in.
    input.endText = system.DateTimeText(system.Now());
    return BuildReportLines(input);
}

std::string LogFileText(const std::vector<std::string>& reportLines) {
    std::string text;
    // Each UTF-8 line is converted back to the log's Windows-1252 and ended by CR LF.
    for (const std::string& line : reportLines) text += text::Utf8ToWindows1252(line) + "\r\n";
    return text + kLogSeparator + "\r\n\r\n";
}

namespace {

// Why a file could not be written, in the user's words; the number is for whoever helps them.
std::string WriteErrorText(std::uint32_t error) {
    std::string reason;
    switch (error) {
        // Several codes can share one text. Every case except 0 has its number appended, as in
        // "Zugriff verweigert (...) (Windows-Fehler 5)".
        case 2:
        case 3: reason = "Ordner nicht gefunden"; break;
        case 5: reason = "Zugriff verweigert (Datei oder Ordner schreibgeschützt?)"; break;
        case 15: reason = "Laufwerk nicht vorhanden"; break;
        case 19: reason = "Datenträger schreibgeschützt"; break;
        case 21: reason = "Laufwerk nicht bereit"; break;
        case 32:
        case 33: reason = "Datei wird von einem anderen Programm verwendet"; break;
        case 39:
        case 112: reason = "Datenträger voll"; break;
        case 53:
        case 67: reason = "Netzwerkpfad nicht gefunden"; break;
        case 123:
        case 161: reason = "ungültiger Dateiname"; break;
        case 0: return "unbekannter Fehler";
        default: reason = "Fehler"; break;
    }
    return reason + " (Windows-Fehler " + std::to_string(error) + ")";
}

}  // namespace

LogFileResult WriteLogText(os::Os& system, const std::string& path, bool append,
                           const std::vector<std::string>& reportLines) {
    LogFileResult result;
    // An empty path writes nothing and leaves error at 0, which reads as unknown.
    if (path.empty()) return result;
    std::unique_ptr<os::File> file = system.OpenFile(path, append ? os::FileMode::Append : os::FileMode::CreateAlways);
    if (!file) {
        // The last error is read right after the failed call, before any other system call can
        // overwrite it.
        result.error = system.LastError();
        return result;
    }
    const std::string text = LogFileText(reportLines);
    // A short write and a failed flush both count as failures, so `written` is true only when
    // every byte reached the file.
    if (file->Write(text.data(), text.size()) != text.size() || !file->Flush()) {
        result.error = system.LastError();
        return result;
    }
    result.written = true;
    return result;
}

std::vector<std::string> LogFailureLines(const std::string& path, std::uint32_t error) {
    return {Own("Die Logdatei konnte nicht geschrieben werden:"), path, Own("Grund: " + WriteErrorText(error))};
}

std::string GetLengthString(std::uint32_t seconds) {
    const std::uint32_t hours = seconds / 3600;
    char text[32];
    int written;
    // Exactly 24 hours still uses the short form ("24:00:00"). Beyond that, 90061 seconds gives
    // hours 25, so the long form applies: 1 day, 1 hour, 1 minute, 1 second becomes
    // "001:01:01:01".
    if (hours > 24) {
        written = std::snprintf(text, sizeof text, "%03u:%02u:%02u:%02u", seconds / 86400, (seconds % 86400) / 3600,
                                (seconds % 3600) / 60, seconds % 60);
    } else {
        written = std::snprintf(text, sizeof text, "%02u:%02u:%02u", hours, (seconds % 3600) / 60, seconds % 60);
    }
    // If snprintf reports an error, the result is an empty string rather than a partly filled
    // buffer.
    return written > 0 ? std::string(text) : std::string();
}

}  // namespace zelvar
