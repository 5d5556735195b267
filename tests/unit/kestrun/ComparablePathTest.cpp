// Tests of the one spelling per folder that Kestrun's removal checks compare.
#include "kestrun/ComparablePath.h"

#include <gtest/gtest.h>

namespace kestrun {
namespace {

TEST(ComparablePath, SpellingsOfOneFolderMeet) {
    const struct {
        const char* path;
        std::optional<std::string> comparable;
    } cases[] = {
        {R"(K:\prog\inst)", R"(K:\PROG\INST)"},
        {"k:/Prog//Inst/", R"(K:\PROG\INST)"},
        {R"(K:\prog\.\x\..\inst\.)", R"(K:\PROG\INST)"},
        {R"(K:\prog\inst. .\)", R"(K:\PROG\INST)"},
        {R"(K:\..\..\prog)", R"(K:\PROG)"},
        {"K:", "K:"},
        {R"(K:\)", "K:"},
        {"K:\\Gr\xFC\xDF"
         "e\\\xE9t\xE9",
         "K:\\GR\xDC\xDF"
         "E\\\xC9T\xC9"},
        {R"(\\?\K:\prog)", R"(K:\PROG)"},
        {R"(\\.\k:\prog)", R"(K:\PROG)"},
        {R"(\\server\share\x)", R"(\\SERVER\SHARE\X)"},
        {R"(\\server\\share\\x\)", R"(\\SERVER\SHARE\X)"},
        {R"(\\?\UNC\server\share\x)", R"(\\SERVER\SHARE\X)"},
        {R"(\\server\share\..\..)", R"(\\SERVER\SHARE)"},
        {"", std::nullopt},
        {"prog", std::nullopt},
        {R"(\prog)", std::nullopt},
        {"K:prog", std::nullopt},
        {R"(\\server)", std::nullopt},
        {R"(\\.\PhysicalDrive0)", std::nullopt},
        {R"(K:\prog\...\x)", std::nullopt},
        {R"(K:\prog\. .)", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComparablePath(c.path), c.comparable) << c.path;
    }
}

// Only whole components match, so "K:\A\BC" is not inside "K:\A\B" though its text begins alike.
// Because a drive root is spelled "K:", any path on K: lies inside it, while "L:\A" does not.
TEST(IsSameOrInside, WholeComponentsOnly) {
    EXPECT_TRUE(IsSameOrInside(R"(K:\A\B)", R"(K:\A\B)"));
    EXPECT_TRUE(IsSameOrInside(R"(K:\A\B\C)", R"(K:\A\B)"));
    EXPECT_TRUE(IsSameOrInside(R"(K:\A)", "K:"));
    EXPECT_FALSE(IsSameOrInside(R"(K:\A\BC)", R"(K:\A\B)"));
    EXPECT_FALSE(IsSameOrInside(R"(K:\A)", R"(K:\A\B)"));
    EXPECT_FALSE(IsSameOrInside(R"(L:\A)", "K:"));
}

}  // namespace
}  // namespace kestrun
