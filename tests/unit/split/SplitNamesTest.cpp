// Piece names, base names and the piece size of each choice on the split options page.
#include "zelvar/split/SplitNames.h"

#include <gtest/gtest.h>

#include "platform/os/fake/FakeOs.h"

namespace zelvar::split {
namespace {

// Numbers are zero-padded to three digits and never cut: 1000 gives four digits and 123456 gives
// six.
TEST(SplitNamesTest, PieceNamesHaveAtLeastThreeDigits) {
    const struct {
        std::int64_t number;
        const char* name;
    } cases[] = {
        {1, "video.001"}, {42, "video.042"}, {999, "video.999"}, {1000, "video.1000"}, {123456, "video.123456"}};
    for (const auto& c : cases) EXPECT_EQ(PieceName("video", c.number), c.name) << c.number;
}

// Only the text after the last dot is dropped. A name without a dot stays as it is, and "x." loses
// just the dot.
TEST(SplitNamesTest, BaseNameDropsOnlyTheLastExtension) {
    const struct {
        const char* file;
        const char* base;
    } cases[] = {{"video.avi", "video"},
                 {"archive.tar.gz", "archive.tar"},
                 {"README", "README"},
                 {"a b+c&d.txt", "a b+c&d"},
                 {"x.", "x"}};
    for (const auto& c : cases) EXPECT_EQ(BaseName(c.file), c.base) << c.file;
    EXPECT_EQ(FileNamePart("C:\\a\\b\\video.avi"), "video.avi");
    // FolderPart keeps the trailing backslash, and WithTrailingBackslash doesn't double one that
    // is already there.
    EXPECT_EQ(FolderPart("C:\\a\\b\\video.avi"), "C:\\a\\b\\");
    EXPECT_EQ(WithTrailingBackslash("D:\\out"), "D:\\out\\");
    EXPECT_EQ(WithTrailingBackslash("D:\\"), "D:\\");
}

// Case doesn't matter, but ".split" must be the last extension. A bare "split" with no dot doesn't
// count.
TEST(SplitNamesTest, SplitExtensionIsFoundInAnyCase) {
    EXPECT_TRUE(HasSplitExtension("C:\\x.split"));
    EXPECT_TRUE(HasSplitExtension("C:\\x.SPLIT"));
    EXPECT_TRUE(HasSplitExtension("C:\\x.SpLiT"));
    EXPECT_FALSE(HasSplitExtension("C:\\x.split.txt"));
    EXPECT_FALSE(HasSplitExtension("C:\\split"));
}

// Entries 0–5 are fixed sizes that ignore the text. Entry 6 is bytes, 7 KiB and 8 MiB, so "1,5" in
// MiB is 1.5 × 1048576 = 1572864. The separator argument picks the decimal mark, so "1.5" fails
// with ','. Bytes lose their fraction ("0,4" gives 0), and an exponent is accepted ("1,5e3" gives
// 1500). A value too large for 64 bits ("1e300" MiB), text, or an empty custom entry give nullopt.
// An index outside 0–8 gives 0.
TEST(SplitNamesTest, EachSizeEntryGivesItsPieceSize) {
    const struct {
        int index;
        const char* text;
        char separator;
        std::optional<std::int64_t> size;
    } cases[] = {
        {0, "", ',', 1457644},
        {1, "", ',', 1237319},
        {2, "", ',', 100431872},
        {3, "", ',', 257425408},
        {4, "", ',', 681984000},
        {5, "", ',', 737280000},
        {6, "1000", ',', 1000},
        {6, "0,4", ',', 0},
        {6, "-5", ',', -5},
        {7, "2", ',', 2048},
        {7, "1,5", ',', 1536},
        {8, "1,5", ',', 1572864},
        {8, " 3 ", ',', 3145728},
        {8, "1.5", '.', 1572864},
        {8, "1.5", ',', std::nullopt},
        {6, "abc", ',', std::nullopt},
        {6, "", ',', std::nullopt},
        {6, "1,5e3", ',', 1500},
        {8, "1e300", ',', std::nullopt},
        {-1, "", ',', 0},
        {9, "", ',', 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PieceSizeOfEntry(c.index, c.text, c.separator), c.size) << c.index << " " << c.text;
    }
}

// The piece size is fileSize / wanted + 1 (integer division): 10/3 gives 4 and then pieces of 4,
// 4, 2. When the division is exact there are fewer pieces than wanted: 1000/1000 gives size 2 and
// 500 pieces. PieceCount rounds up, and an empty file has zero pieces.
TEST(SplitNamesTest, NumberModeNeverGivesMorePiecesThanWanted) {
    const struct {
        std::int64_t fileSize;
        int wanted;
        std::int64_t pieceSize, pieces;
    } cases[] = {{1000, 1000, 2, 500},
                 {10, 3, 4, 3},
                 {0, 2, 1, 0},
                 {1, 2, 1, 1},
                 {5'000'000'000, 2, 2'500'000'001, 2},
                 {5'000'000'000, 1000, 5'000'001, 1000}};
    for (const auto& c : cases) {
        EXPECT_EQ(PieceSizeForCount(c.fileSize, c.wanted), c.pieceSize) << c.fileSize << "/" << c.wanted;
        EXPECT_EQ(PieceCount(c.fileSize, c.pieceSize), c.pieces) << c.fileSize << "/" << c.wanted;
    }
}

// All missing levels are made, and a trailing backslash is optional. An existing tree counts as
// success. A relative or empty path, an unknown drive, or a file standing in the path is refused.
TEST(SplitNamesTest, FolderTreeIsCreatedOnlyForFullPaths) {
    os::FakeOs system;
    system.AddDrive('C');
    EXPECT_TRUE(CreateFolderTree(system, "C:\\a\\b\\c\\"));
    EXPECT_TRUE(system.FolderExists("C:\\a\\b\\c"));
    EXPECT_TRUE(CreateFolderTree(system, "C:\\a\\b"));
    EXPECT_FALSE(CreateFolderTree(system, "relativ\\ordner"));
    EXPECT_FALSE(CreateFolderTree(system, ""));
    EXPECT_FALSE(CreateFolderTree(system, "Q:\\nicht\\da"));
    system.AddFile("C:\\datei", "x");
    EXPECT_FALSE(CreateFolderTree(system, "C:\\datei\\unter"));
}

}  // namespace
}  // namespace zelvar::split
