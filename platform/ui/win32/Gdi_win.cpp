// Fonts, brushes and colors of the Win32 widgets, cached for the life of the process.
#include <cstdio>
#include <map>
#include <tuple>

#include "platform/text/Encoding.h"
#include "platform/ui/win32/Win32Ui_win.h"

namespace ui::win32 {

namespace {

// Cache key for fonts. `height` holds the already-negated character height, so a point-size
// request and a pixel-size request that come to the same pixel height share one entry; std::tie
// orders the four fields one after another for the map.
struct FontKey {
    std::string name;
    int height;
    bool bold;
    bool underline;
    bool operator<(const FontKey& other) const {
        return std::tie(name, height, bold, underline) <
               std::tie(other.name, other.height, other.bold, other.underline);
    }
};

// Vertical screen DPI, read once and kept for the life of the process, so a later DPI change is
// not seen. Without a screen DC, or on a non-positive value, it falls back to 96.
int ScreenPixelsPerInchY() {
    static const int dpi = [] {
        HDC screen = GetDC(nullptr);
        const int value = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
        if (screen) ReleaseDC(nullptr, screen);
        return value > 0 ? value : 96;
    }();
    return dpi;
}

// Kinds that paint their field in the system window color instead of taking the background of the
// controls around them.
bool IsTextField(Kind kind) {
    return kind == Kind::Memo || kind == Kind::Edit || kind == Kind::SpinEdit || kind == Kind::ComboBox ||
           kind == Kind::ComboBoxEx || kind == Kind::ListView;
}

}  // namespace

// Writes to the debugger output only; snprintf cuts the line to fit 512 bytes, and nothing here
// allocates, so it can run from a noexcept path.
void ReportSwallowed(const char* where, const char* what) noexcept {
    char line[512];
    std::snprintf(line, sizeof line, "zelvar ui: exception in %s: %s\n", where, what);
    OutputDebugStringA(line);
}

HINSTANCE ProgramInstance() { return GetModuleHandleW(nullptr); }

HFONT FontFor(const Font& font) {
    static std::map<FontKey, OwnedFont> cache;
    // A positive pixelHeight wins; otherwise the point size is scaled by the DPI. Example: 9 pt at
    // 96 DPI gives MulDiv(9, 96, 72) = 12, so -12; at 120 DPI it gives 15. The negative sign asks
    // for character height rather than cell height.
    const int height = font.pixelHeight > 0 ? -font.pixelHeight : -MulDiv(font.pointSize, ScreenPixelsPerInchY(), 72);
    FontKey key{font.name, height, font.bold, font.underline};
    auto found = cache.find(key);
    if (found != cache.end()) return found->second.Get();
    // The face name is taken as Windows-1252 and goes through UTF-8 to UTF-16 before the wide
    // call.
    HFONT created = CreateFontW(height, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, font.underline ? TRUE : FALSE,
                                FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, Wide(text::Windows1252ToUtf8(font.name)).c_str());
    // On failure the stock GUI font is returned and nothing is cached, so the next request with
    // this key tries CreateFontW again.
    if (!created) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // Cached handles are owned by the map and live for the whole process; each distinct key adds
    // one entry.
    return cache.emplace(std::move(key), OwnedFont(created)).first->second.Get();
}

// Only the low 24 bits are kept, so any flag byte above them never reaches GDI.
COLORREF ToColorRef(Color color) { return static_cast<COLORREF>(color & 0x00FFFFFF); }

HBRUSH BrushFor(Color color) {
    static std::map<Color, OwnedBrush> cache;
    // Masked before lookup, so colors differing only in the top byte share one brush; 0x01FF0000
    // and 0x00FF0000 both look up 0xFF0000.
    color &= 0x00FFFFFF;
    auto found = cache.find(color);
    if (found != cache.end()) return found->second.Get();
    HBRUSH created = CreateSolidBrush(ToColorRef(color));
    // A failed brush is not cached; the system brush stands in, and the next call tries again.
    if (!created) return GetSysColorBrush(COLOR_BTNFACE);
    return cache.emplace(color, OwnedBrush(created)).first->second.Get();
}

// Walks up the parent chain and returns the first explicit color; when no control in the chain has
// one, the button-face system color is used.
Color BackgroundOf(const Control& control) {
    for (const Control* c = &control; c; c = c->Parent()) {
        if (c->GetColor() != kColorDefault) return c->GetColor();
    }
    return static_cast<Color>(GetSysColor(COLOR_BTNFACE));
}

Color FieldColorOf(const Control& control) {
    if (control.GetColor() != kColorDefault) return control.GetColor();
    // An explicit color on the control itself wins; text fields then take the window color, and
    // everything else takes the inherited background.
    return IsTextField(control.GetKind()) ? static_cast<Color>(GetSysColor(COLOR_WINDOW)) : BackgroundOf(control);
}

std::string WindowTextUtf8(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // One extra element for the terminating NUL GetWindowTextW writes; the string is then cut to
    // the count actually copied, which can be smaller than the length asked for.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    const int copied = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()), length + 1);
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    std::string utf8 = text::Utf16ToUtf8(text);
    // The UTF-16 copy is wiped before it is freed, so the window text does not stay behind in
    // released memory.
    SecureZeroMemory(text.data(), text.size() * sizeof(char16_t));
    return utf8;
}

void SetWindowTextUtf8(HWND window, const std::string& utf8) {
    std::u16string text = text::Utf8ToUtf16(utf8);
    SetWindowTextW(window, reinterpret_cast<const wchar_t*>(text.c_str()));
    // The temporary UTF-16 copy is wiped in the same way after the window has taken the text.
    SecureZeroMemory(text.data(), text.size() * sizeof(char16_t));
}

// Turns every line break into CRLF: "a\nb\r\nc\rd" becomes "a\r\nb\r\nc\r\nd", with a CRLF pair
// kept as one break and not doubled.
std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace ui::win32
