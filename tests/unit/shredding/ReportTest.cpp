// The report lines, the log file bytes and the duration text.
#include "zelvar/shredding/Report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/text/Encoding.h"
#include "tests/unit/support/U8.h"

namespace zelvar {
namespace {

using testing::ElementsAre;
using testing_support::U8;

// The lines as Windows-1252, to compare with the program's own literals.
std::vector<std::string> Ansi(const std::vector<std::string>& lines) {
    std::vector<std::string> ansi;
    for (const std::string& line : lines) ansi.push_back(text::Utf8ToWindows1252(line));
    return ansi;
}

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
    EXPECT_THAT(Ansi(BuildReportLines(input)),
                ElementsAre("Löschprotokoll vom Sonntag, den 13.12.2026 09:05:07",
                            "Löschmethode Peter Gutmann Methode - 35 Durchgänge", "",
                            "Auflistung der gelöschten Dateien:", "C:\\a.txt", "C:\\O\\b.txt", "C:\\O", "", "",
                            "Löschvorgang beendet 13.12.2026 09:06:00"));
}

TEST(ReportTest, FailuresFollowTheDeletedItems) {
    ReportInput input = Input();
    input.start.weekday = 6;
    input.deletedFiles = {"C:\\a.txt"};
    input.failures = {"C:\\z.txt", "C:\\O"};
    EXPECT_THAT(Ansi(BuildReportLines(input)),
                ElementsAre("Löschprotokoll vom Samstag, den 13.12.2026 09:05:07", testing::_, "",
                            "Auflistung der gelöschten Dateien:", "C:\\a.txt", "",
                            "Bei folgende Dateien traten Fehler auf:", "C:\\z.txt", "C:\\O", "",
                            "Löschvorgang beendet 13.12.2026 09:06:00"));
}

// The summary shows the lines as they are; the log keeps its Windows-1252 bytes, with '?' for what the code
// page cannot spell.
TEST(ReportTest, LinesSpellEveryNameAndTheLogSpellsItInItsCodePage) {
    ReportInput input = Input();
    input.deletedFiles = {U8(u8"C:\\Привет Ωμέγα 报告 😀.txt"), U8(u8"C:\\Müll €.txt")};
    input.failures = {U8(u8"C:\\Łódź")};
    const std::vector<std::string> lines = BuildReportLines(input);
    EXPECT_THAT(lines, ElementsAre(U8(u8"Löschprotokoll vom Sonntag, den 13.12.2026 09:05:07"),
                                   U8(u8"Löschmethode Peter Gutmann Methode - 35 Durchgänge"), "",
                                   U8(u8"Auflistung der gelöschten Dateien:"), input.deletedFiles[0],
                                   input.deletedFiles[1], "", U8(u8"Bei folgende Dateien traten Fehler auf:"),
                                   input.failures[0], "", U8(u8"Löschvorgang beendet 13.12.2026 09:06:00")));
    const std::string log = LogFileText(lines);
    EXPECT_EQ(log.substr(0, log.find("\r\n")), "Löschprotokoll vom Sonntag, den 13.12.2026 09:05:07");
    EXPECT_NE(log.find("\r\nC:\\?????? ????? ?? ?.txt\r\nC:\\Müll €.txt\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\nC:\\?ód?\r\n"), std::string::npos) << log;
    EXPECT_TRUE(text::IsValidUtf8(lines[0]));
    EXPECT_FALSE(text::IsValidUtf8(log));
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
