// The one place paths are normalised and marked "\\?\" before the wide file calls.
#include "platform/os/LongPath.h"

#include <gtest/gtest.h>

#include "tests/unit/support/U8.h"

namespace os {
namespace {

using testing_support::U8;

TEST(LongPathTest, ClassifiesEveryFormWindowsKnows) {
    const struct {
        const char* path;
        PathKind kind;
    } cases[] = {
        {"", PathKind::Relative},
        {"a\\b", PathKind::Relative},
        {".", PathKind::Relative},
        {"..\\x", PathKind::Relative},
        {"C:", PathKind::DriveRelative},
        {"c:a\\b", PathKind::DriveRelative},
        {"\\a", PathKind::Rooted},
        {"/a", PathKind::Rooted},
        {"C:\\", PathKind::DriveAbsolute},
        {"C:/a", PathKind::DriveAbsolute},
        {"\\\\srv\\share", PathKind::Unc},
        {"//srv/share/a", PathKind::Unc},
        {"\\\\?\\C:\\a", PathKind::Extended},
        {"\\\\.\\PhysicalDrive0", PathKind::Extended},
        {"\\??\\C:\\a", PathKind::Extended},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassifyPath(c.path), c.kind) << c.path;
}

TEST(LongPathTest, NormalisesFullyQualifiedPathsAndKeepsNamesExact) {
    const struct {
        const char* path;
        const char* normal;
    } cases[] = {
        {"C:\\", "C:\\"},
        {"c:\\Daten", "C:\\Daten"},
        {"C:/Daten//Sub/", "C:\\Daten\\Sub\\"},
        {"C:\\a\\.\\b\\..\\c", "C:\\a\\c"},
        {"C:\\a\\..\\..\\..\\b", "C:\\b"},  // never above the root
        {"C:\\a\\.", "C:\\a"},
        {"C:\\a\\..", "C:\\"},
        {"C:\\name.", "C:\\name."},  // trailing dots and blanks are part of the name
        {"C:\\name. \\x ", "C:\\name. \\x "},
        {"C:\\...\\x", "C:\\...\\x"},  // three dots are a name
        {"\\\\srv\\share", "\\\\srv\\share"},
        {"\\\\srv\\\\share\\a\\..\\..\\b", "\\\\srv\\share\\b"},  // never above the share
        {"//srv/share/", "\\\\srv\\share\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalisePath(c.path).value_or("<none>"), c.normal) << c.path;
    for (const char* path : {"", "a\\b", "C:", "C:a", "\\a", "\\\\srv", "\\\\srv\\", "\\\\..\\share", "\\\\?\\C:\\a"}) {
        EXPECT_FALSE(NormalisePath(path)) << path;
    }
}

TEST(LongPathTest, ExtendedFormIsPrefixedOnlyForFullyQualifiedPaths) {
    const struct {
        const char* path;
        const char* extended;
    } cases[] = {
        {"C:\\a\\..\\b", "\\\\?\\C:\\b"},
        {"d:/x/", "\\\\?\\D:\\x\\"},
        {"\\\\srv\\share\\a", "\\\\?\\UNC\\srv\\share\\a"},
        {"\\\\?\\C:\\a\\..\\b", "\\\\?\\C:\\a\\..\\b"},  // already extended: as given
        {"a\\..\\b", "a\\..\\b"},                        // relative: left to the system
        {"C:a", "C:a"},
        {"\\a", "\\a"},
        {"HHCTRL.OCX", "HHCTRL.OCX"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtendedPath(c.path), c.extended) << c.path;

    // Past MAX_PATH, with names no code page spells, and look-alike separators that stay names.
    std::string deep = "C:\\";
    for (int i = 0; i < 30; ++i) deep += U8(u8"Ordner-Привет-") + std::to_string(i) + "\\";
    deep += U8(u8"报告.txt");
    EXPECT_EQ(ExtendedPath(deep), "\\\\?\\" + deep);
    const std::string lookAlike = U8(u8"C:\\target\\..＼keep");
    EXPECT_EQ(ExtendedPath(lookAlike), "\\\\?\\" + lookAlike);
}

}  // namespace
}  // namespace os
