// Native tests of the engine's path helpers: normalising as Windows does, and what counts as inside a folder.
#include <gtest/gtest.h>

#include "wipeengine/Paths.h"

namespace wipe {
namespace {

TEST(Paths, NormalisingResolvesDotsAndSeparatorsButKeepsTrailingDots) {
    struct Case {
        std::u16string in, out;
    };
    const Case cases[] = {
        {u"C:\\a\\.\\b\\..\\c", u"C:\\a\\c"},
        {u"C:/a//b/", u"C:\\a\\b"},
        {u"C:\\..\\..\\x", u"C:\\x"},
        {u"C:\\", u"C:\\"},
        {u"\\\\?\\C:\\a\\..\\b", u"C:\\b"},
        {u"\\\\?\\UNC\\srv\\share\\a\\..\\..\\..\\b", u"\\\\srv\\share\\b"},
        {u"\\\\srv\\share\\", u"\\\\srv\\share"},
        {u"C:\\a\\name.", u"C:\\a\\name."},
        {u"C:\\a\\name ", u"C:\\a\\name "},
        {u"C:\\a\\\uFF3C..\uFF3Cb", u"C:\\a\\\uFF3C..\uFF3Cb"},  // look-alikes are ordinary characters
    };
    for (const Case& c : cases) EXPECT_EQ(Normalized(c.in), c.out);
}

// LiesInside compares the normalised forms, ignoring case, and ignores a trailing separator on the
// folder.
TEST(Paths, OnlyWhatLiesStrictlyBelowTheFolderIsInside) {
    const std::u16string folder = u"C:\\ZelvarFreiraum.tmp";
    EXPECT_TRUE(LiesInside(folder, u"C:\\ZelvarFreiraum.tmp\\zv00000001.tmp"));
    EXPECT_TRUE(LiesInside(folder + u"\\", u"C:\\ZelvarFreiraum.tmp\\a\\..\\b"));
    // The child climbs back out with "..", so after normalising it lands beside the folder, not
    // below it.
    EXPECT_FALSE(LiesInside(folder, u"C:\\ZelvarFreiraum.tmp\\zv\\..\\..\\keep.tmp"));
    EXPECT_FALSE(LiesInside(folder, u"C:\\ZelvarFreiraum.tmp\\.."));
    // The folder itself is not inside it, and a sibling that only shares its name as a prefix
    // ("tmpX") is not inside either.
    EXPECT_FALSE(LiesInside(folder, u"C:\\ZelvarFreiraum.tmp"));
    EXPECT_FALSE(LiesInside(folder, u"C:\\ZelvarFreiraum.tmpX\\a"));
    // A relative folder contains nothing, even a path that starts with it.
    EXPECT_FALSE(LiesInside(u"relative", u"relative\\a"));
    EXPECT_TRUE(LiesInside(u"C:\\", u"C:\\a"));
    EXPECT_TRUE(LiesInside(u"c:\\zelvarfreiraum.TMP", u"C:\\ZelvarFreiraum.tmp\\zv00000001.tmp"));  // any case
    EXPECT_TRUE(LiesInside(u"\\\\srv\\share", u"\\\\srv\\share\\a"));
    EXPECT_FALSE(LiesInside(u"\\\\srv\\share\\a", u"\\\\srv\\share\\a\\..\\..\\other\\b"));
}

// The empty name, ".", ".." and any name holding \, / or : is refused, while "..." and full-width
// look-alike separators count as plain.
TEST(Paths, AListedNameWithASeparatorOrColonIsNotPlain) {
    for (const std::u16string name : {u"", u".", u"..", u"a\\b", u"..\\keep", u"a/b", u"a:s"}) {
        EXPECT_FALSE(IsPlainName(name));
    }
    for (const std::u16string name : {u"a", u"...", u"\uFF3C..\uFF3Ckeep", u"name."}) EXPECT_TRUE(IsPlainName(name));
}

TEST(Paths, FullyQualifiedPathsAreThoseWithADriveAndSeparatorOrAShare) {
    EXPECT_TRUE(IsFullyQualified(u"C:\\a"));
    EXPECT_TRUE(IsFullyQualified(u"\\\\srv\\share"));
    EXPECT_TRUE(IsFullyQualified(u"\\\\?\\C:\\a"));
    EXPECT_FALSE(IsFullyQualified(u"C:a"));
    EXPECT_FALSE(IsFullyQualified(u"\\a"));
    EXPECT_FALSE(IsFullyQualified(u"a\\b"));
    EXPECT_FALSE(IsFullyQualified(u"\\\\.\\C:"));
}

}  // namespace
}  // namespace wipe
