// The settings dialog's plain rules: masks, method list rows, stored indexes, help topics.
#include "zelvar/settings/SettingsDialogLogic.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

// Only a '1' turns a box on, read from the first three characters. Missing characters leave their
// boxes off, and characters past the third are ignored, so "0011" gives {false, false, true}. Only
// the empty text means all three are on.
TEST(SettingsDialogLogicTest, StoredMaskGivesTheBoxes) {
    const struct {
        const char* stored;
        std::array<bool, 3> boxes;
    } cases[] = {
        {"", {true, true, true}},       {"111", {true, true, true}},   {"1", {true, false, false}},
        {"11", {true, true, false}},    {"010", {false, true, false}}, {"abc", {false, false, false}},
        {"0011", {false, false, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(MaskBoxes(c.stored), c.boxes) << '"' << c.stored << '"';
}

TEST(SettingsDialogLogicTest, BoxesGiveThreeCharacters) {
    EXPECT_EQ(MaskText({true, true, false}), "110");
    EXPECT_EQ(MaskText({false, false, false}), "000");
    EXPECT_EQ(MaskText({true, false, true}), "101");
}

// Text that is empty or not a number falls back to index 2. "-1" is kept as -1, so the parsed
// value is not range-checked here.
TEST(SettingsDialogLogicTest, StoredMethodIndexFallsBackToTheDefault) {
    const struct {
        const char* stored;
        int index;
    } cases[] = {{"", 2}, {"0", 0}, {"4", 4}, {"7", 7}, {"x", 2}, {"-1", -1}};
    for (const auto& c : cases) EXPECT_EQ(StoredMethodIndex(c.stored), c.index) << '"' << c.stored << '"';
}

// -1 stands for no chosen entry, so the stored index wins. Any chosen index, including 0, replaces
// it.
TEST(SettingsDialogLogicTest, ChosenEntryWinsOverTheStoredOne) {
    EXPECT_EQ(ChosenOrStored(0, 3), 0);
    EXPECT_EQ(ChosenOrStored(4, 3), 4);
    EXPECT_EQ(ChosenOrStored(-1, 3), 3);
}

TEST(SettingsDialogLogicTest, OnlyTheCustomRowNamesItsPasses) {
    // 999 is passed in as the custom pass count and appears only in row 1.
    const auto rows = MethodListRows(999);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].front(), "Benutzerdefiniertes Löschen - 999 Durchläufe");
    EXPECT_EQ(rows[0].front(), "Schnelles Löschen mit einem Durchgang");
    EXPECT_EQ(rows[4].front(), "Peter Gutmann Methode - 35 Durchgänge");
}

TEST(SettingsDialogLogicTest, HelpTopicByPage) {
    // true selects the free-space page's topic.
    EXPECT_STREQ(HelpTopic(true), "wipefreespace.htm");
    EXPECT_STREQ(HelpTopic(false), "fast.htm");
}

TEST(SettingsDialogLogicTest, LogFileFilterAndSwitchTexts) {
    EXPECT_STREQ(kLogFileFilter, "Log-Dateien (*.log)|*.log|Text-Dateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*|");
    EXPECT_EQ(SwitchText(true), "1");
    EXPECT_EQ(SwitchText(false), "0");
}

}  // namespace
}  // namespace zelvar
