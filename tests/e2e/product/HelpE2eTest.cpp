// The compiled help file opens on each of the five topics the program asks for, through the same
// HtmlHelpA entry point of HHCTRL.OCX that Zelvar binds.
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/driver/Driver.h"

namespace {

using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
// HtmlHelp command codes, written out as numbers; the trailing comments name the constants they
// match.
constexpr UINT kDisplayTopic = 0x0000;  // HH_DISPLAY_TOPIC
constexpr UINT kCloseAll = 0x0012;      // HH_CLOSE_ALL

TEST(HelpE2eTest, OpensOnEveryTopicTheProgramAsksFor) {
    // The help engine is loaded at run time and HtmlHelpA is looked up by name, so the test calls
    // the same exported function the program binds.
    HMODULE library = LoadLibraryA("HHCTRL.OCX");
    ASSERT_NE(library, nullptr);
    const auto htmlHelp =
        reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpA")));
    ASSERT_NE(htmlHelp, nullptr);
    const std::string file = e2e::AsWindowsPath(ZELVAR_HELP_FILE);
    for (const char* topic : {"intro.htm", "cryptintro.htm", "Splitter.htm", "wipefreespace.htm", "fast.htm"}) {
        SCOPED_TRACE(topic);
        // With kDisplayTopic, the last argument carries the topic name's address, and the call
        // returns the help window it opened.
        HWND window = htmlHelp(GetDesktopWindow(), file.c_str(), kDisplayTopic, reinterpret_cast<DWORD_PTR>(topic));
        ASSERT_NE(window, nullptr) << "the help call returned no window";
        EXPECT_EQ(e2e::WindowText(window), "Zelvar Hilfe");
        // Gives the window time to load the page before the screenshot and the close.
        e2e::PumpAndSleep(300);
        if (std::string(topic) == "intro.htm" && e2e::ScreenshotsSupported()) {
            const std::string folder = e2e::WorkRoot() + "\\screenshots";
            CreateDirectoryA(folder.c_str(), nullptr);
            EXPECT_EQ(e2e::Screenshot(window, folder + "\\hilfe.bmp"), e2e::ScreenshotResult::Saved);
        }
        // kCloseAll closes every help window this process opened, so each topic starts in a fresh
        // window; the next line waits up to 5 s for this one to vanish.
        htmlHelp(nullptr, nullptr, kCloseAll, 0);
        EXPECT_TRUE(e2e::WaitUntil([&] { return !IsWindow(window); }, 5000));
    }
    FreeLibrary(library);
}

}  // namespace
