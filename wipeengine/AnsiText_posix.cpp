// ANSI conversions off Windows (the native tests): Windows-1252, its undefined bytes as the C1 controls.
#include "wipeengine/AnsiText.h"

namespace wipe {

namespace {

// 0x80..0x9F of Windows-1252; the five undefined bytes keep their C1 code points, as Windows does.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

std::u16string AnsiToUtf16(std::string_view ansi) {
    std::u16string wide;
    wide.reserve(ansi.size());
    for (char c : ansi) {
        const auto byte = static_cast<unsigned char>(c);
        wide += byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : static_cast<char16_t>(byte);
    }
    return wide;
}

std::string Utf16ToAnsi(std::u16string_view wide) {
    std::string ansi;
    ansi.reserve(wide.size());
    for (char16_t c : wide) {
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            ansi += static_cast<char>(c);
            continue;
        }
        char spelled = '?';
        for (int i = 0; i < 32; ++i) {
            if (kHigh[i] == c) spelled = static_cast<char>(0x80 + i);
        }
        ansi += spelled;
    }
    return ansi;
}

}  // namespace wipe
