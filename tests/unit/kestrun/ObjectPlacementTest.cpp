// Tests of the path steps the identity walks take: the folder holding a path, and its last name.
#include "kestrun/ObjectPlacement.h"

#include <gtest/gtest.h>

namespace kestrun {
namespace {

// The last name goes together with any trailing or doubled separator before it. The rest keeps its
// own spelling and separators, and a root keeps its backslash: "K:\a" gives "K:\" and
// "\\srv\share\a" gives "\\srv\share\". A root, a bare server, and relative or rooted paths have
// no parent.
TEST(ParentFolder, UpToTheRootWhichKeepsItsBackslash) {
    const struct {
        const char* path;
        std::optional<std::string> parent;
    } cases[] = {
        {R"(K:\a\b)", R"(K:\a)"},
        {R"(K:\a\b\)", R"(K:\a)"},
        {R"(K:\a\\b)", R"(K:\a)"},
        {R"(K:\a)", R"(K:\)"},
        {"K:/a/b", "K:/a"},
        {R"(K:\)", std::nullopt},
        {"K:", std::nullopt},
        {R"(\\srv\share\a\b)", R"(\\srv\share\a)"},
        {R"(\\srv\share\a)", R"(\\srv\share\)"},
        {R"(\\srv\share\)", std::nullopt},
        {R"(\\srv\share)", std::nullopt},
        {R"(\\srv)", std::nullopt},
        {"a\\b", std::nullopt},
        {R"(\a)", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParentFolder(c.path), c.parent) << c.path;
    }
}

// Trailing separators, dots and blanks are dropped before the last name is taken, so
// "K:\prog\inst. .\" gives "inst". A drive root gives its drive, "K:".
TEST(LastName, WithoutWhatWindowsDrops) {
    EXPECT_EQ(LastName(R"(K:\prog\inst)"), "inst");
    EXPECT_EQ(LastName(R"(K:\prog\inst. .\)"), "inst");
    EXPECT_EQ(LastName("inst"), "inst");
    EXPECT_EQ(LastName(R"(K:\)"), "K:");
}

}  // namespace
}  // namespace kestrun
