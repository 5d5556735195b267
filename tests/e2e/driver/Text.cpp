// Code-page conversions through the system tables (MultiByteToWideChar and back).
#include "tests/e2e/driver/Text.h"

#include <windows.h>

namespace e2e {
namespace {

// The one code page used by every Ansi conversion, independent of the process locale.
constexpr UINT kAnsiCodePage = 1252;

// Uses two passes: the first call returns the length needed in UTF-16 units, and the second fills
// the string. Empty input returns early, because a length of zero would mean failure.
std::wstring ToWide(UINT codePage, std::string_view text) {
    if (text.empty()) return {};
    int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string FromWide(UINT codePage, std::wstring_view wide) {
    if (wide.empty()) return {};
    // CP_UTF8 requires a null default character; the other code pages replace characters they
    // cannot map with "?".
    const char* fallback = codePage == CP_UTF8 ? nullptr : "?";
    int length =
        WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, fallback, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, fallback,
                        nullptr);
    return text;
}

}  // namespace

std::wstring WideFromAnsi(std::string_view cp1252Text) { return ToWide(kAnsiCodePage, cp1252Text); }
std::string AnsiFromWide(std::wstring_view wideText) { return FromWide(kAnsiCodePage, wideText); }
std::wstring WideFromUtf8(std::string_view utf8Text) { return ToWide(CP_UTF8, utf8Text); }
std::string Utf8FromWide(std::wstring_view wideText) { return FromWide(CP_UTF8, wideText); }

}  // namespace e2e
