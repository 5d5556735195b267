// The application backend: its window and title, form frames and sizes, text widths, the file dialog, the painted form.
#include <cstdlib>
#include <fstream>
#include <vector>

#include "tests/win32/ui/UiTestSupport.h"

#include "platform/text/Encoding.h"

#include <dlgs.h>
#include <tlhelp32.h>

#include "platform/ui/win32/FileDialog_win.h"

namespace uitest {
namespace {

using ApplicationTest = UiTest;

// Counts this process's threads by snapshotting all threads on the system and keeping those whose
// owner is the current process id; gives 0 if no snapshot can be taken.
std::size_t ThreadsOfThisProcess() {
    std::size_t count = 0;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    THREADENTRY32 entry{};
    // dwSize must be filled in before Thread32First, or the walk does not start.
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    }
    CloseHandle(snapshot);
    return count;
}

// The program ends its process right after the loop: a clip's thread still playing then would be cut off
// wherever it is, perhaps holding a lock the process's own end waits for.
TEST_F(ApplicationTest, RunReturnsWithNoClipPlaying) {
    SampleForm form(app_);
    os::LibHandle shell = system_->LoadLibrary("Shell32.dll");
    ASSERT_NE(shell, nullptr);
    form.clip.SetClip(165, shell);
    // Resource 165 is tried first and 164 only when 165 does not open.
    if (!form.clip.ClipOpen()) form.clip.SetClip(164, shell);
    ASSERT_TRUE(form.clip.ClipOpen());
    // The count is taken before playback starts, so the check after SetActive expects exactly one
    // extra thread.
    const std::size_t threads = ThreadsOfThisProcess();
    form.pages.SetActivePage(&form.sheet2);
    form.ShowForm();
    form.clip.SetActive(true);
    EXPECT_EQ(ThreadsOfThisProcess(), threads + 1) << "the clip plays in a thread of its own";

    // Terminate is called before Run, so Run leaves its loop at once; the test then checks that
    // leaving stopped the clip's thread.
    app_.Terminate();
    app_.Run();
    EXPECT_EQ(ThreadsOfThisProcess(), threads);
    EXPECT_TRUE(IsWindowVisible(Hwnd(form))) << "the windows stay until the process takes them";
}

TEST_F(ApplicationTest, HiddenApplicationWindowCarriesTheTitle) {
    // The application's handle is its top-level window, cast back to an HWND.
    HWND window = reinterpret_cast<HWND>(app_.Handle());
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    EXPECT_STREQ(className, "TApplication");
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(WindowText(window), "Zelvar");
    // The title is taken literally: the backslash and the percent sign pass through unformatted.
    app_.SetTitle("Zelvar- C:\\ 10 %");
    EXPECT_EQ(WindowText(window), "Zelvar- C:\\ 10 %");
    // Searching by class and exact title must find this same window.
    EXPECT_EQ(FindWindowA("TApplication", "Zelvar- C:\\ 10 %"), window);
}

TEST_F(ApplicationTest, FormsGetTheirClientSizePlaceAndFrame) {
    // Each case pairs a form style with the caption buttons the real window must then carry.
    const struct {
        const char* name;
        ui::FormStyle style;
        bool helpButton;
        bool minimizeBox;
    } cases[] = {
        {"wizard: dialog frame with help", WizardStyle(), true, false},
        {"free-space dialog: single frame, minimize and help",
         {ui::BorderStyle::Single, true, true, true},
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Form form(app_, nullptr, "Form5", "TZelvarTestFrame", c.style);
        // The client size is set first and the position after; the checks below show the outer
        // rectangle matches both and OuterWidth/OuterHeight.
        form.SetClientSize(438, 234);
        form.SetPosition(30, 20);
        HWND window = Hwnd(form);
        RECT client{};
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, 438);
        EXPECT_EQ(client.bottom, 234);
        RECT outer{};
        GetWindowRect(window, &outer);
        EXPECT_EQ(outer.left, 30);
        EXPECT_EQ(outer.top, 20);
        EXPECT_EQ(outer.right - outer.left, form.OuterWidth());  // FrameSize agrees with the real frame
        EXPECT_EQ(outer.bottom - outer.top, form.OuterHeight());
        const auto style = GetWindowLongPtrA(window, GWL_STYLE);
        const auto exStyle = GetWindowLongPtrA(window, GWL_EXSTYLE);
        EXPECT_TRUE(style & WS_SYSMENU);
        // A help button shows as WS_EX_CONTEXTHELP in the extended style, a minimize box as
        // WS_MINIMIZEBOX in the style.
        EXPECT_EQ((exStyle & WS_EX_CONTEXTHELP) != 0, c.helpButton);
        EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, c.minimizeBox);
        char className[64] = {};
        GetClassNameA(window, className, sizeof className);
        EXPECT_STREQ(className, "TZelvarTestFrame");
    }
}

TEST_F(ApplicationTest, TextWidthGrowsWithTheText) {
    ui::Font font;
    // bold is a copy of the default font that differs only in weight.
    ui::Font bold = font;
    bold.bold = true;
    EXPECT_EQ(app_.TextWidth(font, ""), 0);
    int previous = 0;
    // Each text extends the one before it, so each width must be strictly greater than the last.
    for (const char* text : {"i", "iW", "iWW", "C:\\Dokumente und Einstellungen\\brief.txt"}) {
        const int width = app_.TextWidth(font, text);
        EXPECT_GT(width, previous) << text;
        previous = width;
    }
    EXPECT_GT(app_.TextWidth(bold, "Zusammenfassung"), app_.TextWidth(font, "Zusammenfassung"));
}

// DialogFilter turns each bar into a NUL and ends the list with a second NUL; the s suffix keeps
// the embedded NULs inside the expected std::string. E.g. "Logdatei|*.log" becomes
// "Logdatei\0*.log\0\0".
TEST(DialogFilterTest, BarsBecomeNulSeparatedPairs) {
    using namespace std::string_literals;
    const struct {
        const char* filter;
        std::string expected;
    } cases[] = {
        {"Text|*.txt|Alle|*.*", "Text\0*.txt\0Alle\0*.*\0\0"s},
        {"Logdatei|*.log", "Logdatei\0*.log\0\0"s},
        {"Ohne Muster", "Ohne Muster\0\0\0"s},  // a lone description gets an empty pattern
        {"", "\0\0"s},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::win32::DialogFilter(c.filter), c.expected) << c.filter;
}

// Answers the file dialog from inside its own modal loop, as the user would.
struct FileDialogAnswer {
    // Static because the timer callback has no context pointer; the test sets it before each
    // dialog.
    static inline const wchar_t* fileName = nullptr;  // null: cancel
    static inline bool answered = false;
    // EnumThreadWindows callback: skips any window that is not a visible dialog of class #32770,
    // stores the first one that is and returns FALSE to stop the walk.
    static BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
        char className[16] = {};
        GetClassNameA(window, className, sizeof className);
        if (lstrcmpA(className, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    // Runs every 20 ms inside the dialog's own modal loop; while no dialog is visible it returns
    // and waits for the next tick, and once one is found it kills itself so it answers only once.
    static void CALLBACK Timer(HWND, UINT, UINT_PTR id, DWORD) {
        HWND dialog = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog) return;
        KillTimer(nullptr, id);
        answered = true;
        if (fileName) {
            // Types the path into the dialog's file-name field, cmb13 from dlgs.h, and confirms
            // with IDOK.
            SetDlgItemTextW(dialog, cmb13, fileName);
            // Posted, not sent, so the dialog handles the answer in its own loop after the timer
            // callback has returned.
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        } else {
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        }
    }
};

TEST_F(ApplicationTest, OpenFileDialogReturnsTheChoiceOrNothing) {
    SampleForm form(app_);
    form.ShowForm();
    char windows[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, sizeof windows);
    const std::string chosen = std::string(windows) + "\\win.ini";
    // The wide copy is built char by char from the path's bytes.
    const std::wstring chosenWide(chosen.begin(), chosen.end());

    FileDialogAnswer::fileName = chosenWide.c_str();
    FileDialogAnswer::answered = false;
    // A thread timer (no window) fires in whatever loop this thread is running, which during
    // OpenFileDialog is the dialog's modal loop.
    SetTimer(nullptr, 0, 20, FileDialogAnswer::Timer);
    const auto answer = app_.OpenFileDialog(&form, "Logdatei", "Logdatei|*.log|Alle Dateien|*.*", windows, "");
    EXPECT_TRUE(FileDialogAnswer::answered);
    ASSERT_TRUE(answer.has_value());
    // The comparison ignores case, so only the path's letters must match, not their case.
    EXPECT_EQ(lstrcmpiA(answer->c_str(), chosen.c_str()), 0) << *answer;

    FileDialogAnswer::fileName = nullptr;
    SetTimer(nullptr, 0, 20, FileDialogAnswer::Timer);
    // The second round cancels, so OpenFileDialog gives no value.
    EXPECT_FALSE(app_.OpenFileDialog(&form, "", "", "", "").has_value());
}

// A folder whose name Windows-1252 cannot spell can be opened and chosen from, and the answer is its path
// byte for byte.
TEST_F(ApplicationTest, OpenFileDialogChoosesInAFolderOfAnyScript) {
    SampleForm form(app_);
    form.ShowForm();
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    // The folder name mixes several scripts and one character outside the Basic Multilingual
    // Plane, which takes a surrogate pair in UTF-16.
    const std::wstring folder = std::wstring(temp) + L"\u041F\u0430\u043F\u043A\u0430 \u03A9 \u62A5\u544A \U0001F600";
    // A folder left from an earlier run is accepted.
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    const std::wstring file = folder + L"\\\u65E5\u5FD7.log";
    HANDLE created = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    CloseHandle(created);
    // Converts the wide path to UTF-8 through a char16_t string; the same conversion produces both
    // the folder argument and the expected answer.
    const auto utf8 = [](const std::wstring& wide) {
        return text::Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
    };

    FileDialogAnswer::fileName = file.c_str();
    FileDialogAnswer::answered = false;
    SetTimer(nullptr, 0, 20, FileDialogAnswer::Timer);
    const auto answer = app_.OpenFileDialog(&form, "Logdatei", "Logdatei|*.log", utf8(folder), "");
    EXPECT_TRUE(FileDialogAnswer::answered);
    // Cleanup comes before the asserts so a failing check does not leave the file and folder
    // behind.
    DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, utf8(file));
}

// The client area as 32-bit pixels, top row first.
std::vector<std::uint32_t> CaptureClient(HWND window, int width, int height) {
    HDC source = GetDC(window);
    HDC memory = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 of bits is the client's top row.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
    // GdiFlush makes sure the BitBlt has finished before the bits are copied.
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> copy(pixels, pixels + static_cast<std::size_t>(width) * height);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, source);
    // Clearing the top byte leaves 0x00RRGGBB, so comparisons with values such as 0xFFFFFF do not
    // depend on what the unused byte held.
    for (auto& pixel : copy) pixel &= 0x00FFFFFF;
    return copy;
}

// Writes a top-down 32-bit BMP: file header, info header, then the rows exactly as captured.
void SaveBitmap(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = -height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    const DWORD dataBytes = static_cast<DWORD>(pixels.size() * sizeof pixels[0]);
    file.bfType = 0x4D42;
    // The pixels start right after the two headers, and the file size adds the data: for 100 by 10
    // pixels that is 14 + 40 + 4000 bytes.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + dataBytes;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(pixels.data()), dataBytes);
}

TEST_F(ApplicationTest, PaintedFormShowsWhiteBackgroundSilverHeadingAndProgress) {
    SampleForm form(app_);
    form.progress.SetPosition(60);
    form.ShowForm();
    // Invalidates, erases and repaints the form and all its children at once, then lets pending
    // messages run before the capture.
    RedrawWindow(Hwnd(form), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    app_.ProcessMessages();
    const int width = form.ClientWidth();
    const int height = form.ClientHeight();
    const auto pixels = CaptureClient(Hwnd(form), width, height);
    bool anyPixel = false;
    for (auto pixel : pixels) anyPixel |= pixel != 0;
    // An all-black capture means nothing was kept to compare, so the test is skipped rather than
    // failed.
    if (!anyPixel) GTEST_SKIP() << "this display driver keeps no pixels";
    if (const char* folder = std::getenv("ZELVAR_SCREENSHOT_DIR")) {
        SaveBitmap(std::string(folder) + "\\ui-sample-form.bmp", pixels, width, height);
    }
    // Pixels are row-major: index = y * width + x.
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; };
    // Maps the control's screen rectangle into form client coordinates and tests every pixel
    // inside it with the predicate.
    auto anyIn = [&](const ui::Control& control, auto predicate) {
        RECT r{};
        GetWindowRect(Hwnd(control), &r);
        MapWindowPoints(nullptr, Hwnd(form), reinterpret_cast<POINT*>(&r), 2);
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                if (predicate(at(x, y))) return true;
            }
        }
        return false;
    };
    EXPECT_EQ(at(470, 5), 0xFFFFFFu);    // the form's own background
    EXPECT_EQ(at(150, 200), 0xFFFFFFu);  // the page's background, inherited
    // Bold silver text: some pixels are (close to) silver, none is darker than anti-aliasing allows.
    EXPECT_TRUE(anyIn(form.title, [](std::uint32_t p) { return p == 0xC0C0C0u; }));
    // The low byte is blue in this layout; a value below 0xA0 there would be darker than the
    // silver text's edges allow.
    EXPECT_FALSE(anyIn(form.title, [](std::uint32_t p) { return (p & 0xFF) < 0xA0; }));
    // The progress bar's filled part is drawn in a color, its empty part is not.
    EXPECT_TRUE(anyIn(form.progress, [](std::uint32_t p) { return p != 0xFFFFFFu && ((p ^ (p >> 8)) & 0xFF) != 0; }));
}

}  // namespace
}  // namespace uitest
