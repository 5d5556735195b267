// The sources' part of an outcome: every name exactly as it is, the program's words spelt right beside
// them, and the flash-drive note once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/support/U8.h"
#include "zelvar/shredding/SourcesReport.h"

namespace zelvar {
namespace {

using testing_support::Own;
using testing_support::U8;

TEST(SourcesReportTest, SurvivorsAreNamedExactlyWithTheirReason) {
    // Names in several scripts, one with an emoji, all UTF-8 and each surviving with the disk-full
    // reason.
    const std::string names[] = {U8(u8"C:\\Отчёт.txt"), U8(u8"C:\\Αρχείο.doc"), U8(u8"C:\\文件.pdf"),
                                 U8(u8"C:\\Foto 😀.jpg"), U8(u8"C:\\Müll €.txt")};
    SourcesReport report;
    report.shredded = {"C:\\weg.txt"};
    for (const std::string& name : names) report.survived.push_back({name, ReasonText(ZV_REASON_DISK_FULL)});
    // The text starts with two newlines, then both counts, then one line per survivor with its
    // reason in parentheses.
    std::string expected = "\n\nOriginaldateien vernichtet: 1\nOriginaldateien nicht vernichtet: 5";
    for (const std::string& name : names) expected += "\n" + name + U8(u8" (Datenträger voll)");
    EXPECT_EQ(SourcesReportText(report), expected);
    EXPECT_TRUE(text::IsValidUtf8(SourcesReportText(report)));
}

TEST(SourcesReportTest, TheFlashNoteFollowsOnceWhenTheSourcesLayOnSuchADrive) {
    SourcesReport report;
    report.shredded = {"C:\\a.txt", "C:\\b.txt"};
    // With no flash drive listed there is no note.
    EXPECT_THAT(SourcesReportText(report), testing::Not(testing::HasSubstr("Hinweis")));
    report.flashDrives = {"C:"};
    report.survived = {{"C:\\c.txt", ReasonText(ZV_REASON_LOCKED)}};
    // After the survivors come an empty line and then the flash note for C:, exactly once.
    EXPECT_EQ(SourcesReportText(report),
              "\n\nOriginaldateien vernichtet: 2\nOriginaldateien nicht vernichtet: 1\n"
              "C:\\c.txt (gesperrt)\n\n" +
                  Own(FlashDriveNote({"C:"})));
}

TEST(SourcesReportTest, KeptSourcesSayWhyInUtf8) {
    // The reason follows the heading unchanged, with ö kept in UTF-8.
    EXPECT_EQ(SourcesKeptText("keine Datei wurde vollständig bearbeitet"),
              U8(u8"\n\nOriginaldateien nicht vernichtet: keine Datei wurde vollständig bearbeitet"));
}

}  // namespace
}  // namespace zelvar
