// Method resolution: engine code, pass count and label from the stored index.
#include "zelvar/engine/MethodTable.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

// One expected row: the stored index and custom pass count go in, and the engine code, pass count
// and label come out.
struct MethodCase {
    int index;
    int customPasses;
    int code;
    int passes;
    const char* label;
};

class ResolveMethodTest : public testing::TestWithParam<MethodCase> {};

TEST_P(ResolveMethodTest, GivesTheTableRow) {
    const MethodCase& c = GetParam();
    MethodResolution result;
    ASSERT_TRUE(ResolveMethod(c.index, c.customPasses, result));
    EXPECT_EQ(result.EngineMethodCode, c.code);
    EXPECT_EQ(result.PassCount, c.passes);
    EXPECT_EQ(result.MethodLabel, c.label);
}

// Only index 1 uses customPasses, both for its count and inside its label. The other rows keep a
// fixed pass count whatever customPasses is. Engine codes fall from 4 to 1 as the index rises, and
// indexes 0 and 1 share code 4.
INSTANTIATE_TEST_SUITE_P(Table, ResolveMethodTest,
                         testing::Values(MethodCase{0, 5, 4, 1, "Schnelles Löschen mit einem Durchgang"},
                                         MethodCase{1, 5, 4, 5, "Benutzerdefiniertes Löschen, 5 Durchgänge"},
                                         MethodCase{1, 12, 4, 12, "Benutzerdefiniertes Löschen, 12 Durchgänge"},
                                         MethodCase{2, 5, 3, 3, "US DoD 5220.22-M (8-306. / E) - 3 Durchgänge"},
                                         MethodCase{3, 5, 2, 7,
                                                    "US DoD 5220.22-M (8-306. / E, C and E) - 7 Durchgänge"},
                                         MethodCase{4, 5, 1, 35, "Peter Gutmann Methode - 35 Durchgänge"}));

// A failed ResolveMethod leaves the result untouched. It stays zeroed after the first two calls
// and still holds 35 passes after index 5 is refused, so the valid indexes are 0 to 4.
TEST(ResolveMethodTest, IndexOutsideTheTableChangesNothing) {
    MethodResolution result;
    EXPECT_FALSE(ResolveMethod(7, 5, result));
    EXPECT_FALSE(ResolveMethod(-1, 5, result));
    EXPECT_EQ(result.EngineMethodCode, 0);
    EXPECT_EQ(result.PassCount, 0);
    EXPECT_EQ(result.MethodLabel, "");
    ASSERT_TRUE(ResolveMethod(4, 5, result));
    EXPECT_FALSE(ResolveMethod(5, 5, result));
    EXPECT_EQ(result.PassCount, 35);
}

TEST(ResolveMethodTest, LabelsAreWindows1252) {
    // "Schnelles L" is 11 bytes, so byte 11 is the ö. It being the single byte 0xF6 shows the name
    // uses one byte per umlaut.
    EXPECT_EQ(std::string(WipeMethodNames[0]).find("\xF6"), 11u);  // the ö of Löschen
    // The list caption for index 1 has its own wording, "Durchläufe" after a hyphen, and is not
    // the resolved label.
    EXPECT_EQ(MethodListCaption(1, 7), "Benutzerdefiniertes L\xF6schen - 7 Durchl\xE4ufe");
}

}  // namespace
}  // namespace zelvar
