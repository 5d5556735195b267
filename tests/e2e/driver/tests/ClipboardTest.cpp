// The clipboard hand-over in both directions, and its survival of the process that filled it.
#include <gtest/gtest.h>

#include "tests/e2e/driver/tests/KeepAliveFixture.h"
#include "tests/e2e/driver/tests/SampleFixture.h"

namespace e2e::testing {
namespace {

// Two CRLF lines, a trailing backslash and a non-ASCII character, so the round trip has to keep
// every byte.
constexpr char kTwoLines[] = "C:\\Daten\\Bericht.doc\r\nC:\\Daten\\Größe\\\r\n";

TEST(Clipboard, TextRoundTripsAndEmptyingRemovesIt) {
    ASSERT_TRUE(SetClipboardText(kTwoLines));
    EXPECT_EQ(GetClipboardText(), kTwoLines);
    EXPECT_FALSE(IsClipboardEmpty());

    // Empty text is not the same as no text: it reads back as "" until EmptyClipboardContent,
    // after which it reads as nullopt.
    ASSERT_TRUE(SetClipboardText(""));
    EXPECT_EQ(GetClipboardText(), "");

    ASSERT_TRUE(EmptyClipboardContent());
    EXPECT_TRUE(IsClipboardEmpty());
    EXPECT_EQ(GetClipboardText(), std::nullopt);
}

class ClipboardHandOverTest : public SampleFixture {};

// The clipboard is filled before the sample starts. OnPaste both reads it and empties it.
TEST_F(ClipboardHandOverTest, ProgramTakesOurTextAndEmptiesTheClipboard) {
    ASSERT_TRUE(SetClipboardText(kTwoLines));
    StartSample();
    ASSERT_TRUE(Click(Control(sample::kPasteButton)));
    ASSERT_TRUE(WaitForStatus("Eingefügt")) << Status();
    EXPECT_EQ(WindowText(Control(sample::kEdit)), kTwoLines);
    EXPECT_TRUE(IsClipboardEmpty());
}

TEST_F(ClipboardHandOverTest, ProgramFindsNoTextOnAnEmptyClipboard) {
    ASSERT_TRUE(EmptyClipboardContent());
    StartSample();
    ASSERT_TRUE(Click(Control(sample::kPasteButton)));
    EXPECT_TRUE(WaitForStatus("Zwischenablage leer")) << Status();
}

// The keep-alive instance holds Wine's desktop, so text the sample copied is still there after the
// sample has exited.
TEST_F(ClipboardHandOverTest, TextOfAnEndedProgramStaysWhileTheDesktopIsKeptAlive) {
    PrivateKeepAlive keepAlive;
    ASSERT_NO_FATAL_FAILURE(keepAlive.Start());
    StartSample();
    ASSERT_TRUE(SetText(Control(sample::kEdit), "D:\\Archiv\\Übersicht.xls"));
    ASSERT_TRUE(Click(Control(sample::kCopyButton)));
    ASSERT_TRUE(WaitForStatus("Kopiert")) << Status();
    EXPECT_EQ(GetClipboardText(), "D:\\Archiv\\Übersicht.xls");

    // Closing destroys the window. No "/exit=" was given, so exitCode is 0 and the process exits
    // with 0.
    ASSERT_TRUE(e2e::CloseWindow(window_));
    ASSERT_EQ(app_.WaitForExit(kDefaultTimeoutMs), 0u);
    EXPECT_EQ(GetClipboardText(), "D:\\Archiv\\Übersicht.xls");
}

}  // namespace
}  // namespace e2e::testing
