// ANSI conversions through the process's code page, without best-fit look-alikes.
#include <windows.h>

#include "wipeengine/AnsiText.h"

namespace wipe {

std::u16string AnsiToUtf16(std::string_view ansi) {
    // Empty text returns at once, so the size query never runs on zero characters.
    if (ansi.empty()) return {};
    const int length = static_cast<int>(ansi.size());
    // The first call, made without a buffer, returns the number of UTF-16 units needed; a failure
    // returns zero and gives an empty result.
    const int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, wide.data(), n);
    // On Windows wchar_t is 16 bits, so the copy into char16_t is unit for unit.
    return std::u16string(wide.begin(), wide.end());
}

std::string Utf16ToAnsi(std::u16string_view text) {
    if (text.empty()) return {};
    const std::wstring wide(text.begin(), text.end());
    const int length = static_cast<int>(wide.size());
    // The same two-call sizing; with best fit turned off, a character with no spelling in the code
    // page becomes the default '?'.
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, nullptr, 0, "?", nullptr);
    if (n <= 0) return {};
    std::string ansi(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), length, ansi.data(), n, "?", nullptr);
    return ansi;
}

}  // namespace wipe
