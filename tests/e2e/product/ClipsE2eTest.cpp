// The two animation clips as Zelvar.exe carries them (run-length encoded) open and play in the system's
// animation control, and their frames show the drawing rather than an empty control.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/driver/Driver.h"

namespace {

constexpr int kWidth = 272;
constexpr int kHeight = 60;

// Counts the pixels of the control that differ from its white background.
int DrawnPixels(HWND control) {
    HDC screen = GetDC(control);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, kWidth, kHeight, screen, 0, 0, SRCCOPY);
    int drawn = 0;
    for (int y = 0; y < kHeight; y += 2) {
        for (int x = 0; x < kWidth; x += 2) {
            if ((GetPixel(memory, x, y) & 0xFFFFFF) != 0xFFFFFF) ++drawn;
        }
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(control, screen);
    return drawn;
}

TEST(ClipsE2eTest, BothClipsOfZelvarPlayFromItsResources) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_ANIMATE_CLASS};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    HMODULE zelvar = LoadLibraryExA(ZELVAR_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(zelvar, nullptr);
    for (const char* clip : {"RES_DELETE", "RES_TRANSFORM"}) {
        SCOPED_TRACE(clip);
        HRSRC resource = FindResourceA(zelvar, clip, "AVI");
        ASSERT_NE(resource, nullptr);
        const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(zelvar, resource)));
        const std::string riff(reinterpret_cast<const char*>(bytes), SizeofResource(zelvar, resource));
        EXPECT_NE(riff.find("RLE "), std::string::npos) << "the clip is not run-length encoded";

        HWND window = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "Clip", WS_POPUP | WS_VISIBLE, 10, 10, kWidth + 20,
                                      kHeight + 20, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        HWND animate = CreateWindowExA(0, ANIMATE_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, kWidth, kHeight, window,
                                       nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(animate, nullptr);
        ASSERT_TRUE(SendMessageA(animate, ACM_OPENA, reinterpret_cast<WPARAM>(zelvar), reinterpret_cast<LPARAM>(clip)));
        // Frame 10 of either clip shows the page or the blocks; play it alone and let it paint.
        ASSERT_TRUE(SendMessageA(animate, ACM_PLAY, 1, MAKELPARAM(10, 10)));
        e2e::PumpAndSleep(300);
        if (e2e::ScreenshotsSupported()) {
            EXPECT_GT(DrawnPixels(animate), 200);
        }
        ASSERT_TRUE(SendMessageA(animate, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, -1)));
        e2e::PumpAndSleep(200);
        SendMessageA(animate, ACM_STOP, 0, 0);
        DestroyWindow(window);
    }
    FreeLibrary(zelvar);
}

}  // namespace
