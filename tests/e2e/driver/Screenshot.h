// Pictures of another process's windows, kept as test artifacts.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

enum class ScreenshotResult { Saved, Unsupported, Failed };

// True when windows have pixels to capture: not so under Wine's null graphics driver.
bool ScreenshotsSupported();

// Brings the window to the top, lets it repaint and saves what the screen shows inside its rectangle (frame
// included) as a 24-bit .bmp file at path. Unsupported under the null driver, so that a test can skip.
[[nodiscard]] ScreenshotResult Screenshot(HWND window, const std::string& path);

}  // namespace e2e
