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
                                                     "Löschmethode Peter Gutmann Methode - 35 Durchgänge",
                                                     "Prüfung des letzten Durchgangs: nein", "",
                                                     "Auflistung der gelöschten Dateien:", "C:\\a.txt", "C:\\O\\b.txt",
                                                     "C:\\O", "", "", "Löschvorgang beendet 13.12.2026 09:06:00"));
}

TEST(ReportTest, FailuresFollowTheDeletedItems) {
    ReportInput input = Input();
    input.start.weekday = 6;
    input.deletedFiles = {"C:\\a.txt"};
    input.failures = {"C:\\z.txt", "C:\\O"};
    input.verified = true;
    EXPECT_THAT(BuildReportLines(input),
                ElementsAre("Löschprotokoll vom Samstag, den 13.12.2026 09:05:07", testing::_,
                            "Prüfung des letzten Durchgangs: ja", "", "Auflistung der gelöschten Dateien:", "C:\\a.txt",
                            "", "Bei folgende Dateien traten Fehler auf:", "C:\\z.txt", "C:\\O", "",
                            "Löschvorgang beendet 13.12.2026 09:06:00"));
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

// Flash drives (no seek penalty, or TRIM) get one note after the method, each drive asked once; a
// drive that does not answer (Wine) and a spinning disk get none.
TEST(ReportTest, FlashDrivesGetOneNoteAndEachDriveIsAskedOnce) {
    os::FakeOs system;
    system.SetDriveMedia('C', os::DriveMedia{true});
    system.SetDriveMedia('E', os::DriveMedia{false});
    const std::vector<std::string> lines =
        ReportFor(system, {}, "Methode", {"C:\\a.txt", "c:\\b.txt", "D:\\c.txt", "E:\\d.txt"}, {"C:\\O"},
                  {"\\\\server\\share\\x"}, true);
    EXPECT_EQ(system.DriveMediaQueries(), 3);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[2], "Prüfung des letzten Durchgangs: ja");
    EXPECT_EQ(lines[3], FlashDriveNote({"C:"}));
    EXPECT_THAT(lines[3], testing::StartsWith("Hinweis: Laufwerk C: ist ein Flash-Speicher (SSD). Überschreiben"));
    EXPECT_THAT(lines[3], testing::HasSubstr("Secure Erase"));
    EXPECT_EQ(lines[4], "");

    system.SetDriveMedia('D', os::DriveMedia{true});
    EXPECT_THAT(ReportFor(system, {}, "Methode", {"C:\\a.txt", "D:\\c.txt"}, {}, {}),
                testing::Contains(testing::StartsWith("Hinweis: Laufwerke C:, D: sind Flash-Speicher (SSD).")));
    EXPECT_EQ(ReportFor(system, {}, "Methode", {"E:\\a.txt", "F:\\b.txt"}, {}, {})[3], "");
}

}  // namespace
}  // namespace zelvar
