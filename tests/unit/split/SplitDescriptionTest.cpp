// The split description file byte for byte, and how the join reads it, damaged ones included.
#include "zelvar/split/SplitDescription.h"

#include <gtest/gtest.h>

namespace zelvar::split {
namespace {

// Line ends are CRLF and the warning line has none. Each non-ASCII label character is one byte,
// and the 10-digit size shows that sizes above 32 bits are written in full.
TEST(SplitDescriptionTest, IsWrittenByteForByte) {
    const std::string expected =
        "von Orvanta generierte Split-Datei zum zusammensetzen der einzelnen Dateien\r\n"
        "\r\n"
        "Dateiname: video.avi\r\n"
        "Gr\xF6\xDF"
        "e (bytes): 5000000000\r\n"
        "Anzahl Dateien: 7\r\n"
        "\r\n"
        "; WARNUNG: Datei nicht l\xF6schen oder \xE4ndern!";
    EXPECT_EQ(FormatDescription("video.avi", 5'000'000'000, 7), expected);
}

// Only each value's column is fixed, not the label text. "XXXXXXXXXX " fills the 11 columns of
// "Dateiname: ", 14 Ys and a blank fill the 15 of the size label, and 16 Zs fill "Anzahl Dateien:
// ".
TEST(SplitDescriptionTest, ValuesAreReadByPositionNotByLabel) {
    Description read;
    std::string problem;
    // The name has a non-ASCII byte and an ampersand, and the size is above 32 bits. The round
    // trip must keep all three values exactly.
    ASSERT_TRUE(ParseDescription(FormatDescription("M\xFCller & Co.txt", 3'000'000'000, 1000), read, problem));
    EXPECT_EQ(read.fileName, "M\xFCller & Co.txt");
    EXPECT_EQ(read.fileSize, 3'000'000'000);
    EXPECT_EQ(read.pieceCount, 1000);

    // Other labels of the same length, LF only, a count with trailing text: still read.
    const std::string other = "x\n\nXXXXXXXXXX a.b\nYYYYYYYYYYYYYY 12\nZZZZZZZZZZZZZZZZ3 Teile\n";
    ASSERT_TRUE(ParseDescription(other, read, problem)) << problem;
    EXPECT_EQ(read.fileName, "a.b");
    EXPECT_EQ(read.fileSize, 12);
    EXPECT_EQ(read.pieceCount, 3);
}

// Every case must fail and also fill problem, so the join can say why it refused.
TEST(SplitDescriptionTest, DamagedFilesAreRefusedWithAReason) {
    // The first two lines are never looked at ("x" stands in for the header); the cases damage the
    // lines after them.
    const std::string head = "x\r\n\r\nDateiname: a.txt\r\n";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"no count line", head + "Gr\xF6\xDF"
                                 "e (bytes): 10"},
        {"size not a number", head + "Gr\xF6\xDF"
                                     "e (bytes): zehn\r\nAnzahl Dateien: 1"},
        {"size with a blank", head + "Gr\xF6\xDF"
                                     "e (bytes): 10 \r\nAnzahl Dateien: 1"},
        {"size negative", head + "Gr\xF6\xDF"
                                 "e (bytes): -10\r\nAnzahl Dateien: 1"},
        {"size beyond 64 bits", head + "Gr\xF6\xDF"
                                       "e (bytes): 99999999999999999999\r\nAnzahl Dateien: 1"},
        {"count without digits", head + "Gr\xF6\xDF"
                                        "e (bytes): 10\r\nAnzahl Dateien: drei"},
        {"count zero", head + "Gr\xF6\xDF"
                              "e (bytes): 10\r\nAnzahl Dateien: 0"},
        {"short count line", head + "Gr\xF6\xDF"
                                    "e (bytes): 10\r\nAnzahl"},
        {"name too long", "x\r\n\r\nDateiname: " + std::string(260, 'n') +
                              "\r\nGr\xF6\xDF"
                              "e (bytes): 1\r\nAnzahl Dateien: 1"},
    };
    // read and problem are fresh for each case, so a reason left from an earlier case can't make
    // this one pass.
    for (const auto& c : cases) {
        Description read;
        std::string problem;
        EXPECT_FALSE(ParseDescription(c.bytes, read, problem)) << c.what;
        EXPECT_FALSE(problem.empty()) << c.what;
    }
}

}  // namespace
}  // namespace zelvar::split
