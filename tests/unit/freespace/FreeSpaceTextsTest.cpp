// The free-space dialog's numbers and texts: progress share, title, pass line, drive root.
#include "zelvar/freespace/FreeSpaceTexts.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

constexpr std::int64_t kGb = 1'000'000'000;

TEST(FreeSpacePercentTest, ShareOfTheStartingFreeSpaceUsedUp) {
    struct Case {
        std::int64_t initial, current;
        int percent;
    };
    const Case cases[] = {
        {10 * kGb, 9 * kGb, 10},         // the usual case
        {10 * kGb, 10 * kGb - 1, 0},     // cut toward zero
        {10 * kGb, 0, 100},              // all filled
        {10 * kGb, 11 * kGb, 0},         // free space grew: negative share shown as 0
        {-1, 5 * kGb, 100},              // the drive names nothing
        {0, 0, 100},                     // a full drive at the start
        {10 * kGb, -1, 100},             // the query failed during the job
        {INT64_MAX, INT64_MAX / 2, 50},  // no overflow on huge drives
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FreeSpacePercent(c.initial, c.current), c.percent) << c.initial << " " << c.current;
    }
}

TEST(FreeSpaceTextsTest, TitleAndPassLine) {
    EXPECT_EQ(FreeSpaceTitle("D:\\", 10), "Zelvar- D:\\ 10 %");
    EXPECT_EQ(FreeSpacePassLine(1, 3, 5, 90000), "Durchgang 1 von 3, Dauer: 00:00:05, Restdauer: 001:01:00:00");
    EXPECT_EQ(FreeSpacePassLine(2, 35, 86400, 86400), "Durchgang 2 von 35, Dauer: 24:00:00, Restdauer: 24:00:00");
    EXPECT_EQ(FreeSpacePassLine(7, 7, 3600, 3600), "Durchgang 7 von 7, Dauer: 01:00:00, Restdauer: 01:00:00");
    EXPECT_EQ(FreeSpaceCaption("D:\\"), "Freien Speicher auf Laufwerk D:\\ überschreiben");
}

TEST(FreeSpaceTextsTest, ElapsedCountsWholeSecondsOfTheTickCount) {
    EXPECT_EQ(ElapsedSeconds(1999, 2001), 1u);
    EXPECT_EQ(ElapsedSeconds(5000, 95'005'000), 95000u);
    EXPECT_EQ(ElapsedSeconds(0xFFFFFFFFu - 1999, 3000), 5u);  // the tick count wrapped after 49.7 days
}

TEST(FreeSpaceTextsTest, DriveRootTakesTheFirstLetterInUpperCase) {
    EXPECT_EQ(DriveRoot("D:\\"), "D:\\");
    EXPECT_EQ(DriveRoot("d:\\"), "D:\\");
    EXPECT_EQ(DriveRoot("q"), "Q:\\");
    EXPECT_EQ(DriveRoot(""), std::nullopt);
    EXPECT_EQ(DriveRoot("1:\\"), std::nullopt);
    EXPECT_EQ(DriveRoot("\\\\server\\share"), std::nullopt);
}

}  // namespace
}  // namespace zelvar
