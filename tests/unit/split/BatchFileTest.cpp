// The join batch file byte for byte, and names that must reach "copy" unchanged.
#include "zelvar/split/BatchFile.h"

#include <gtest/gtest.h>

namespace zelvar::split {
namespace {

// Sixteen fixed lines, each ending in CR LF. The copy line written after them is the seventeenth.
const char* const kBanner =
    "echo off\r\n"
    "cls\r\n"
    "echo --------------------------------\r\n"
    "echo --  Orvanta --  \r\n"
    "echo --------------------------------\r\n"
    "echo.\r\n"
    "echo WEB   : www.orvanta.de\r\n"
    "echo E-Mail : info@orvanta.de \r\n"
    "echo.\r\n"
    "echo.\r\n"
    "echo      Mit beliebiger Taste Dateien  \r\n"
    "echo            zusammenfuegen   \r\n"
    "echo     \r\n"
    "echo.   \r\n"
    "echo.   \r\n"
    "pause  \r\n";
// Delayed expansion off before the copy, on the copy line itself.
const char* const kGuard = "setlocal DisableDelayedExpansion & ";

// Each piece is quoted and the pieces are joined with "+". Two spaces precede the quoted output
// name. "%" is doubled because batch expands it. "&", "!", "^" and "+" stay as written inside the
// quotes, and the bytes of names are passed through unchanged.
TEST(BatchFileTest, HasSeventeenLinesByteForByte) {
    const struct {
        std::vector<std::string> pieces;
        std::string file;
        std::string copyLine;
    } cases[] = {
        {{"video.001", "video.002", "video.003"},
         "video.avi",
         "copy /b \"video.001\"+\"video.002\"+\"video.003\"  \"video.avi\"\r\n"},
        {{"eins.001"}, "eins.bin", "copy /b \"eins.001\"  \"eins.bin\"\r\n"},
        {{"a+b.001", "a+b.002"}, "a+b.txt", "copy /b \"a+b.001\"+\"a+b.002\"  \"a+b.txt\"\r\n"},
        {{"M\xFCll & Co.001"}, "M\xFCll & Co.doc", "copy /b \"M\xFCll & Co.001\"  \"M\xFCll & Co.doc\"\r\n"},
        {{"100%.001", "100%.002"}, "100%.txt", "copy /b \"100%%.001\"+\"100%%.002\"  \"100%%.txt\"\r\n"},
        {{"Achtung!.001", "Achtung!.002"},
         "Achtung!.txt",
         "copy /b \"Achtung!.001\"+\"Achtung!.002\"  \"Achtung!.txt\"\r\n"},
        {{"a^b.001"}, "a^b", "copy /b \"a^b.001\"  \"a^b\"\r\n"},
    };
    for (const auto& c : cases) {
        const std::string file = FormatBatchFile(c.pieces, c.file, "www.orvanta.de", "info@orvanta.de");
        EXPECT_EQ(file, std::string(kBanner) + kGuard + c.copyLine) << c.file;
        std::size_t lines = 0;
        // Counts CR LF pairs. Each hit moves on by two, so no pair is counted twice.
        for (std::size_t at = 0; (at = file.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
        EXPECT_EQ(lines, 17u);
    }
}

// The settings are echoed without quotes, so "&", "|" and ">" get a caret and "%" is doubled. The
// CR and the LF each become a space, so "%PATH%\r\nformat" ends up as "%%PATH%%  format", still
// inside the echo line.
TEST(BatchFileTest, AddressesFromTheSettingsCannotRunCommands) {
    const std::string file = FormatBatchFile({"a.001"}, "a.txt", "x & del *.*", "a|b>c%PATH%\r\nformat");
    EXPECT_NE(file.find("echo WEB   : x ^& del *.*\r\n"), std::string::npos);
    EXPECT_NE(file.find("echo E-Mail : a^|b^>c%%PATH%%  format \r\n"), std::string::npos);
}

}  // namespace
}  // namespace zelvar::split
