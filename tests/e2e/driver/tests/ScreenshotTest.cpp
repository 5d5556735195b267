// Window pictures: a bitmap file of the window's size that shows more than one colour.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/e2e/driver/tests/SampleFixture.h"

namespace e2e::testing {
namespace {

// Saves the sample's main window as a bitmap and reads the file back. The test checks the file and
// info headers against the window's size and samples the pixel data for several distinct colours.
// A second test checks that a null window gives a result other than Saved.
class ScreenshotTest : public SampleFixture {};

TEST_F(ScreenshotTest, SavesTheSampleWindowAsBitmap) {
    if (!ScreenshotsSupported()) GTEST_SKIP() << "no pixels under Wine's null graphics driver";
    StartSample();
    ASSERT_TRUE(WaitForControl(window_, sample::kListView));
    // Kept as an artifact of the run, beside the other tests' work folders.
    const std::string path = WorkRoot() + "\\e2e_sample_app.bmp";
    ASSERT_EQ(Screenshot(window_, path), ScreenshotResult::Saved);

    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    const std::string content = bytes.str();
    // Both headers must fit inside the file before they are copied out of it.
    ASSERT_GT(content.size(), sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER));
    BITMAPFILEHEADER header;
    BITMAPINFOHEADER info;
    std::memcpy(&header, content.data(), sizeof(header));
    std::memcpy(&info, content.data() + sizeof(header), sizeof(info));
    EXPECT_EQ(header.bfType, 0x4D42);
    // The size recorded in the header must equal the real file length.
    EXPECT_EQ(header.bfSize, content.size());
    RECT rect{};
    GetWindowRect(window_, &rect);
    EXPECT_EQ(info.biWidth, rect.right - rect.left);
    EXPECT_EQ(info.biHeight, rect.bottom - rect.top);
    EXPECT_EQ(info.biBitCount, 24);

    std::set<std::string> colours;
    // The loop takes 3-byte pixels from the start of the pixel data every 291 bytes (97 pixels).
    // For example, with the data at offset 54 it reads 54, 345, 636 and so on. It stops after four
    // distinct colours or at the end of the file.
    for (std::size_t at = header.bfOffBits; at + 3 <= content.size() && colours.size() < 4; at += 3 * 97) {
        colours.insert(content.substr(at, 3));
    }
    EXPECT_GE(colours.size(), 3u) << "a real picture, not a blank area";
}

TEST(Screenshot, VanishedWindowFails) {
    EXPECT_NE(Screenshot(nullptr, WorkRoot() + "\\nothing.bmp"), ScreenshotResult::Saved);
}

}  // namespace
}  // namespace e2e::testing
