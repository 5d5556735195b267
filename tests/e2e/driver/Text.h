// Conversions between the Windows-1252 bytes of our programs, UTF-16 of the wide calls and UTF-8 host paths.
#pragma once

#include <string>
#include <string_view>

namespace e2e {

// Windows-1252 is fixed rather than the process code page, so results do not depend on the Wine locale.
std::wstring WideFromAnsi(std::string_view cp1252Text);
// Characters outside Windows-1252 become '?'.
std::string AnsiFromWide(std::wstring_view wideText);

std::wstring WideFromUtf8(std::string_view utf8Text);
std::string Utf8FromWide(std::wstring_view wideText);

}  // namespace e2e
