// What Windows makes of typed text in an ANSI field: the system's best-fit mapping to Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace text {

// UTF-8 to Windows-1252 as WideCharToMultiByte(1252, 0, ...) converts it: a character the code page
// spells keeps its byte, many others become a look-alike ("Ā" -> 'A', fullwidth letters -> ASCII,
// "∞" -> '8'), every other one '?'. One byte per UTF-16 unit, so a character beyond the Basic
// Multilingual Plane gives "??"; a malformed sequence gives '?'. `exact` (when given) tells whether
// every character kept its own spelling.
std::string Utf8ToWindows1252BestFit(std::string_view utf8, bool* exact = nullptr);

}  // namespace text
