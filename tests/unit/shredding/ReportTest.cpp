// The report lines, the log file bytes and the duration text.
#include "zelvar/shredding/Report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/fake/FakeOs.h"
#include "platform/text/Encoding.h"
#include "tests/unit/support/U8.h"

namespace zelvar {
namespace {

using testing::ElementsAre;
using testing_support::U8;

// The lines as Windows-1252, to compare with the program's own literals.
std::vector<std::string> Ansi(const std::vector<std::string>& lines) {
    // Each line is converted on its own, so the result keeps the input's order and count, and an
    // empty input gives an empty vector.
    std::vector<std::string> ansi;
    for (const std::string& line : lines) ansi.push_back(text::Utf8ToWindows1252(line));
    return ansi;
}

// Holds the fields every report test shares; each test then adds the deleted items, failures or
// verification it needs. The heading's date and time come from startText, while the start's
// weekday field picks only the day's name.
ReportInput Input() {
    ReportInput input;
    input.start = {2026, 12, 13, 0, 9, 5, 7, 0};  // a Sunday
    input.startText = "13.12.2026 09:05:07";
    input.methodLabel = "Peter Gutmann Methode - 35 Durchgänge";
    input.endText = "13.12.2026 09:06:00";
    return input;
}

TEST(ReportTest, JobWithoutFailuresHasNoFailureBlock) {
    ReportInput input = Input();
    input.deletedFiles = {"C:\\a.txt", "C:\\O\\b.txt"};
    input.deletedFolders = {"C:\\O"};
    // With no failures the deleted files come first and the folders after them, then two empty
    // lines precede the closing line; the verification line says "nein" because verified is left
    // unset.
    EXPECT_THAT(Ansi(BuildReportLines(input)),
                ElementsAre("Löschprotokoll vom Sonntag, den 13.12.2026 09:05:07",
                            "Löschmethode Peter Gutmann Methode - 35 Durchgänge",
                            "Prüfung des letzten Durchgangs: nein", "", "Auflistung der gelöschten Dateien:",
                            "C:\\a.txt", "C:\\O\\b.txt", "C:\\O", "", "", "Löschvorgang beendet 13.12.2026 09:06:00"));
}

TEST(ReportTest, FailuresFollowTheDeletedItemsEachWithItsReasonOnItsLine) {
    ReportInput input = Input();
    // Weekday 6 turns the day name into Samstag while the date text stays the same.
    input.start.weekday = 6;
    input.deletedFiles = {"C:\\a.txt"};
    // An empty reason leaves the path on its own, as C:\O shows, and parentheses already in a path
    // are kept.
    input.failures = {{"C:\\z.txt", "gesperrt"}, {"C:\\O", ""}, {"C:\\(x).txt", "weitere harte Verknüpfungen"}};
    input.verified = true;
    // With failures, one empty line separates the deleted items from the failure block and one
    // more precedes the closing line; the method line is not checked here.
    EXPECT_THAT(
        Ansi(BuildReportLines(input)),
        ElementsAre("Löschprotokoll vom Samstag, den 13.12.2026 09:05:07", testing::_,
                    "Prüfung des letzten Durchgangs: ja", "", "Auflistung der gelöschten Dateien:", "C:\\a.txt", "",
                    "Bei folgende Dateien traten Fehler auf:", "C:\\z.txt (gesperrt)", "C:\\O",
                    "C:\\(x).txt (weitere harte Verknüpfungen)", "", "Löschvorgang beendet 13.12.2026 09:06:00"));
}

// One row of the reason table: an engine or program reason code and the German text it must give.
struct ReasonCase {
    std::int32_t reason;
    const char* text;
};

class ReasonTextTest : public testing::TestWithParam<ReasonCase> {};

TEST_P(ReasonTextTest, SaysWhyInGerman) { EXPECT_EQ(ReasonText(GetParam().reason), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Table, ReasonTextTest,
                         testing::Values(ReasonCase{ZV_REASON_FAILED, "Fehler beim Vernichten"},
                                         ReasonCase{ZV_REASON_LOCKED, "gesperrt"},
                                         ReasonCase{ZV_REASON_ACCESS_DENIED, "Zugriff verweigert"},
                                         ReasonCase{ZV_REASON_DISK_FULL, "Datenträger voll"},
                                         ReasonCase{ZV_REASON_NOT_FOUND, "nicht gefunden"},
                                         ReasonCase{ZV_REASON_LINK_REFUSED, "Verknüpfung nicht verfolgt"},
                                         ReasonCase{ZV_REASON_VERIFY_FAILED, "Prüfung fehlgeschlagen"},
                                         ReasonCase{ZV_REASON_PARTIAL, "teilweise überschrieben"},
                                         ReasonCase{ZV_REASON_NOT_REACHED, "unverändert"},
                                         ReasonCase{kReasonFolderNotEmpty, "Ordner nicht leer"},
                                         ReasonCase{kReasonRefusedName, "Name nicht zulässig"},
                                         // An engine newer than this program: still a failure, never silence.
                                         ReasonCase{0, "Fehler beim Vernichten"},
                                         ReasonCase{77, "Fehler beim Vernichten"}));

// The report's lines are UTF-8 like the paths; the reasons, the program's own Windows-1252 words, are converted.
TEST(ReportTest, ReportForKeepsThePathsAndConvertsTheReasons) {
    os::FakeOs system;
    // Only the failure line is checked, built from a UTF-8 path and a Windows-1252 reason from
    // ReasonText.
    const std::vector<std::string> lines =
        ReportFor(system, {2026, 12, 13, 0, 9, 5, 7, 0}, "Methode", {}, {},
                  {{reinterpret_cast<const char*>(u8"C:\\ä\\Пароль.txt"), ReasonText(ZV_REASON_DISK_FULL)}});
    // The expected line is UTF-8 throughout: the path's bytes are unchanged and "Datenträger voll"
    // arrives converted.
    EXPECT_THAT(lines, testing::Contains(U8(u8"C:\\ä\\Пароль.txt (Datenträger voll)")));
}

// The summary shows the lines as they are; the log keeps its Windows-1252 bytes, with '?' for what the code
// page cannot spell.
TEST(ReportTest, LinesSpellEveryNameAndTheLogSpellsItInItsCodePage) {
    ReportInput input = Input();
    // Cyrillic, Greek, Chinese and an emoji lie outside Windows-1252, while ü and € lie inside it.
    input.deletedFiles = {U8(u8"C:\\Привет Ωμέγα 报告 😀.txt"), U8(u8"C:\\Müll €.txt")};
    input.failures = {{U8(u8"C:\\Łódź"), "gesperrt"}};
    const std::vector<std::string> lines = BuildReportLines(input);
    EXPECT_THAT(
        lines,
        ElementsAre(U8(u8"Löschprotokoll vom Sonntag, den 13.12.2026 09:05:07"),
                    U8(u8"Löschmethode Peter Gutmann Methode - 35 Durchgänge"),
                    U8(u8"Prüfung des letzten Durchgangs: nein"), "", U8(u8"Auflistung der gelöschten Dateien:"),
                    input.deletedFiles[0], input.deletedFiles[1], "", U8(u8"Bei folgende Dateien traten Fehler auf:"),
                    input.failures[0].path + " (gesperrt)", "", U8(u8"Löschvorgang beendet 13.12.2026 09:06:00")));
    // The log is the Windows-1252 form of the same lines, each ending in CR LF.
    const std::string log = LogFileText(lines);
    EXPECT_EQ(log.substr(0, log.find("\r\n")), "Löschprotokoll vom Sonntag, den 13.12.2026 09:05:07");
    // Each character the code page lacks becomes one '?': Привет gives six, Ωμέγα five, 报告 two,
    // and the emoji only one although it takes four UTF-8 bytes.
    EXPECT_NE(log.find("\r\nC:\\?????? ????? ?? ?.txt\r\nC:\\Müll €.txt\r\n"), std::string::npos) << log;
    // Ł and ź have no Windows-1252 form but ó has, so Łódź becomes ?ód?.
    EXPECT_NE(log.find("\r\nC:\\?ód? (gesperrt)\r\n"), std::string::npos) << log;
    EXPECT_TRUE(text::IsValidUtf8(lines[0]));
    // The log holds single-byte umlauts, which are not valid UTF-8, so this confirms the
    // conversion happened.
    EXPECT_FALSE(text::IsValidUtf8(log));
}

TEST(ReportTest, LogTextEndsEveryLineWithCrLfAndClosesWithTheSeparator) {
    // Empty lines still get their own CR LF; after the last line come the separator and one more
    // empty line.
    EXPECT_EQ(LogFileText({"eins", "", "zwei"}),
              "eins\r\n\r\nzwei\r\n<---------------------------------------------------->\r\n\r\n");
    // The separator is "<", 52 dashes and ">", 54 characters in all.
    EXPECT_EQ(std::string(kLogSeparator).size(), 54u);
}

struct DurationCase {
    std::uint32_t seconds;
    const char* text;
};

class LengthStringTest : public testing::TestWithParam<DurationCase> {};

// A log file that cannot be written says so, with its path and why; one that can is written whole.
TEST(LogFileTest, AFailedLogFileIsReportedWithItsPathAndTheReason) {
    os::FakeOs system;
    // Drive C holds a read-only file and one whose opening fails with a sharing violation; drive D
    // has only 10 free bytes, fewer than the lines need.
    system.AddDrive('C');
    system.AddFile("C:\\Logs\\nurlesen.txt", "alt", os::kAttrReadOnly);
    system.AddFile("C:\\Logs\\offen.txt", "alt");
    system.FailOperation(os::FsOp::OpenFile, "C:\\Logs\\offen.txt", os::ErrorCode::kSharingViolation);
    system.AddDrive('D');
    system.SetDriveFreeBytes('D', 10);
    const std::vector<std::string> lines = {"Löschprotokoll vom Sonntag", "C:\\a.txt"};
    // Each case gives a log path, whether it is appended to, and the reason line LogFailureLines
    // must build from the write's error.
    const struct {
        std::string path;
        bool append;
        std::string reason;
    } cases[] = {
        {"C:\\fehlt\\log.txt", false, "Grund: Ordner nicht gefunden (Windows-Fehler 3)"},
        {"C:\\Logs\\nurlesen.txt", true,
         "Grund: Zugriff verweigert (Datei oder Ordner schreibgeschützt?) (Windows-Fehler 5)"},
        {"C:\\Logs\\offen.txt", false, "Grund: Datei wird von einem anderen Programm verwendet (Windows-Fehler 32)"},
        {"Q:\\log.txt", false, "Grund: Ordner nicht gefunden (Windows-Fehler 3)"},
        {"D:\\log.txt", false, "Grund: Datenträger voll (Windows-Fehler 112)"},
    };
    // Every case must fail and report the heading, the path unchanged and a reason from the
    // Windows error; a missing folder and the missing drive Q: both give error 3.
    for (const auto& c : cases) {
        const LogFileResult result = WriteLogText(system, c.path, c.append, lines);
        EXPECT_FALSE(result.written) << c.path;
        EXPECT_THAT(Ansi(LogFailureLines(c.path, result.error)),
                    ElementsAre("Die Logdatei konnte nicht geschrieben werden:", c.path, c.reason))
            << c.path;
    }
    // Appending to the read-only file must leave its old content intact.
    EXPECT_EQ(system.FileContent("C:\\Logs\\nurlesen.txt"), "alt");
    // Error 0 gives a reason with no number; a code without its own text, such as 1234, is shown
    // with its number.
    EXPECT_THAT(LogFailureLines("C:\\x.txt", 0), testing::Contains("Grund: unbekannter Fehler"));
    EXPECT_THAT(LogFailureLines("C:\\x.txt", 1234), testing::Contains("Grund: Fehler (Windows-Fehler 1234)"));

    // A file that did not exist is created even with append set, and holds exactly the log text of
    // the lines.
    const LogFileResult written = WriteLogText(system, "C:\\Logs\\neu.txt", true, lines);
    EXPECT_TRUE(written.written);
    EXPECT_EQ(system.FileContent("C:\\Logs\\neu.txt"), LogFileText(lines));
}

// Up to 24:59:59 only hours are shown; from 90000 seconds, 25 hours, a day field padded to three
// digits leads. 4294967295 splits into 49710 days and 23295 seconds, that is 6 h 28 min 15 s.
TEST_P(LengthStringTest, FormatsHoursOrDays) { EXPECT_EQ(GetLengthString(GetParam().seconds), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Table, LengthStringTest,
                         testing::Values(DurationCase{0, "00:00:00"}, DurationCase{59, "00:00:59"},
                                         DurationCase{3600, "01:00:00"}, DurationCase{86400, "24:00:00"},
                                         DurationCase{89999, "24:59:59"}, DurationCase{90000, "001:01:00:00"},
                                         DurationCase{4294967295u, "49710:06:28:15"}));

// Flash drives (no seek penalty, or TRIM) get one note after the method, each drive asked once; a
// drive that does not answer (Wine) and a spinning disk get none.
TEST(ReportTest, FlashDrivesGetOneNoteAndEachDriveIsAskedOnce) {
    os::FakeOs system;
    // C answers as flash and E as spinning; D is given no media at all, so its query goes
    // unanswered.
    system.SetDriveMedia('C', os::DriveMedia{true});
    system.SetDriveMedia('E', os::DriveMedia{false});
    // c:\b.txt lies on drive C despite the case, and the share path has no drive letter; the
    // trailing true marks the job as verified.
    const std::vector<std::string> lines =
        Ansi(ReportFor(system, {}, "Methode", {"C:\\a.txt", "c:\\b.txt", "D:\\c.txt", "E:\\d.txt"}, {"C:\\O"},
                       {{"\\\\server\\share\\x", ""}}, true));
    // Three queries, one each for C, D and E; the second C path and the share cause none.
    EXPECT_EQ(system.DriveMediaQueries(), 3);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[2], "Prüfung des letzten Durchgangs: ja");
    // The note comes between the verification line and the empty line, for C alone, since D did
    // not answer and E spins.
    EXPECT_EQ(lines[3], FlashDriveNote({"C:"}));
    EXPECT_THAT(lines[3], testing::StartsWith("Hinweis: Laufwerk C: ist ein Flash-Speicher (SSD). Überschreiben"));
    EXPECT_THAT(lines[3], testing::HasSubstr("Secure Erase"));
    EXPECT_EQ(lines[4], "");

    system.SetDriveMedia('D', os::DriveMedia{true});
    // Once D is flash too, the note names both drives in the plural form.
    EXPECT_THAT(ReportFor(system, {}, "Methode", {"C:\\a.txt", "D:\\c.txt"}, {}, {}),
                testing::Contains(testing::StartsWith("Hinweis: Laufwerke C:, D: sind Flash-Speicher (SSD).")));
    EXPECT_EQ(ReportFor(system, {}, "Methode", {"E:\\a.txt", "F:\\b.txt"}, {}, {})[3], "");
}

}  // namespace
}  // namespace zelvar
