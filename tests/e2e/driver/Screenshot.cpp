// Window capture by BitBlt from the screen, written as an uncompressed bitmap file.
#include "tests/e2e/driver/Screenshot.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "tests/e2e/driver/Registry.h"
#include "tests/e2e/driver/Wait.h"

namespace e2e {
namespace {

// A fixed pause after asking for a repaint, because the owner process cannot be asked whether it
// has finished painting.
constexpr DWORD kRepaintGraceMs = 300;

// A device context for the whole screen, released on every return path; Screenshot checks it for
// null.
struct ScreenDc {
    HDC dc = GetDC(nullptr);
    ~ScreenDc() {
        if (dc != nullptr) ReleaseDC(nullptr, dc);
    }
};

// A memory device context compatible with the screen; it holds the DIB section while BitBlt copies
// into it.
struct MemoryDc {
    HDC dc;
    explicit MemoryDc(HDC like) : dc(CreateCompatibleDC(like)) {}
    ~MemoryDc() {
        if (dc != nullptr) DeleteDC(dc);
    }
};

// Owns the DIB section. Screenshot selects the previous object back before returning, so the
// bitmap is no longer selected when it is deleted.
struct Bitmap {
    HBITMAP bitmap = nullptr;
    ~Bitmap() {
        if (bitmap != nullptr) DeleteObject(bitmap);
    }
};

// The deleter lets unique_ptr close the file on every return path of WriteBitmapFile.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// Rows of 24-bit pixels are padded to 4 bytes.
int RowBytes(int width) { return (width * 3 + 3) & ~3; }

// Writes the file header, the info header and then the pixels. At 24 bits there is no colour
// table, so the pixels start right after the two headers.
bool WriteBitmapFile(const std::string& path, const BITMAPINFOHEADER& info, const void* pixels) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;  // "BM"
    header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    header.bfSize = header.bfOffBits + info.biSizeImage;
    return std::fwrite(&header, sizeof(header), 1, file.get()) == 1 &&
           std::fwrite(&info, sizeof(info), 1, file.get()) == 1 &&
           std::fwrite(pixels, info.biSizeImage, 1, file.get()) == 1;
}

// Restores the window, raises it and focuses it, then invalidates its frame and every child, so
// that the screen shows a fresh paint before the capture.
void BringUp(HWND window) {
    ShowWindow(window, SW_SHOWNORMAL);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    // The owner repaints in its own time; there is no way to ask another process whether it has.
    PumpAndSleep(kRepaintGraceMs);
}

}  // namespace

// Reads Wine's graphics driver setting. When the value is absent, as on Windows, screenshots count
// as supported; any driver name containing "null" turns them off.
bool ScreenshotsSupported() {
    std::optional<std::string> driver = hkcu::GetString("Software\\Wine\\Drivers", "Graphics");
    return !driver || driver->find("null") == std::string::npos;
}

ScreenshotResult Screenshot(HWND window, const std::string& path) {
    if (!ScreenshotsSupported()) return ScreenshotResult::Unsupported;
    if (!IsWindow(window)) return ScreenshotResult::Failed;
    BringUp(window);
    RECT rect{};
    if (!GetWindowRect(window, &rect)) return ScreenshotResult::Failed;
    // For example, the rectangle (100,50)-(740,530) gives 640x480, which means rows of 1920 bytes
    // and a biSizeImage of 921600.
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return ScreenshotResult::Failed;

    ScreenDc screen;
    MemoryDc memory(screen.dc);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;  // bottom-up, as .bmp files store rows
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(RowBytes(width) * height);
    void* pixels = nullptr;
    Bitmap bitmap;
    bitmap.bitmap =
        CreateDIBSection(screen.dc, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels, nullptr, 0);
    // All three are checked only after each was attempted; the destructors release whichever ones
    // succeeded.
    if (screen.dc == nullptr || memory.dc == nullptr || bitmap.bitmap == nullptr) return ScreenshotResult::Failed;
    HGDIOBJ previous = SelectObject(memory.dc, bitmap.bitmap);
    // The copy is taken from screen coordinates, so anything covering the window appears in the
    // picture; CAPTUREBLT also includes layered windows.
    BOOL copied = BitBlt(memory.dc, 0, 0, width, height, screen.dc, rect.left, rect.top, SRCCOPY | CAPTUREBLT);
    // Makes sure the batched GDI drawing has reached the DIB memory before the pixels are written
    // out.
    GdiFlush();
    SelectObject(memory.dc, previous);
    if (!copied) return ScreenshotResult::Failed;
    return WriteBitmapFile(path, info, pixels) ? ScreenshotResult::Saved : ScreenshotResult::Failed;
}

}  // namespace e2e
