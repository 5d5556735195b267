// The report lines, the log file bytes and the duration text.
#include "zelvar/shredding/Report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/fake/FakeOs.h"

namespace zelvar {
namespace {

using testing::ElementsAre;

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
    EXPECT_THAT(BuildReportLines(input), ElementsAre("Löschprotokoll vom Sonntag, den 13.12.2026 09:05:07",
                                                     "Löschmethode Peter Gutmann Methode - 35 Durchgänge", "",
                                                     "Auflistung der gelöschten Dateien:", "C:\\a.txt", "C:\\O\\b.txt",
                                                     "C:\\O", "", "", "Löschvorgang beendet 13.12.2026 09:06:00"));
}

TEST(ReportTest, FailuresFollowTheDeletedItemsEachWithItsReasonOnItsLine) {
    ReportInput input = Input();
    input.start.weekday = 6;
    input.deletedFiles = {"C:\\a.txt"};
    input.failures = {{"C:\\z.txt", "gesperrt"}, {"C:\\O", ""}, {"C:\\(x).txt", "weitere harte Verknüpfungen"}};
    EXPECT_THAT(BuildReportLines(input), ElementsAre("Löschprotokoll vom Samstag, den 13.12.2026 09:05:07", testing::_,
                                                     "", "Auflistung der gelöschten Dateien:", "C:\\a.txt", "",
                                                     "Bei folgende Dateien traten Fehler auf:", "C:\\z.txt (gesperrt)",
                                                     "C:\\O", "C:\\(x).txt (weitere harte Verknüpfungen)", "",
                                                     "Löschvorgang beendet 13.12.2026 09:06:00"));
}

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

// The report is Windows-1252 while paths are UTF-8: the path is converted, the reason is already so.
TEST(ReportTest, ReportForConvertsThePathsButNotTheReasons) {
    os::FakeOs system;
    const std::vector<std::string> lines =
        ReportFor(system, {2026, 12, 13, 0, 9, 5, 7, 0}, "Methode", {}, {},
                  {{reinterpret_cast<const char*>(u8"C:\\ä\\Пароль.txt"), ReasonText(ZV_REASON_DISK_FULL)}});
    EXPECT_THAT(lines, testing::Contains("C:\\\xE4\\??????.txt (Datentr\xE4ger voll)"));
}

TEST(ReportTest, LogTextEndsEveryLineWithCrLfAndClosesWithTheSeparator) {
    EXPECT_EQ(LogFileText({"eins", "", "zwei"}),
              "eins\r\n\r\nzwei\r\n<---------------------------------------------------->\r\n\r\n");
    EXPECT_EQ(std::string(kLogSeparator).size(), 54u);
}

struct DurationCase {
    std::uint32_t seconds;
    const char* text;
};

class LengthStringTest : public testing::TestWithParam<DurationCase> {};

TEST_P(LengthStringTest, FormatsHoursOrDays) { EXPECT_EQ(GetLengthString(GetParam().seconds), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(Table, LengthStringTest,
                         testing::Values(DurationCase{0, "00:00:00"}, DurationCase{59, "00:00:59"},
                                         DurationCase{3600, "01:00:00"}, DurationCase{86400, "24:00:00"},
                                         DurationCase{89999, "24:59:59"}, DurationCase{90000, "001:01:00:00"},
                                         DurationCase{4294967295u, "49710:06:28:15"}));

}  // namespace
}  // namespace zelvar
