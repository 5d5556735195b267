// Conversions between the three text forms the program meets: UTF-8 (paths inside the program),
// UTF-16 (the wide Windows API) and Windows-1252 (the program's own texts and the stored formats).
#pragma once

#include <string>
#include <string_view>

namespace text {

// Paths and names inside the program are UTF-8 `std::string`s; literals in the sources are
// Windows-1252 bytes (the build compiles with -fexec-charset=CP1252). These functions are the only
// crossings between the forms. Malformed input never throws: a malformed UTF-8 sequence or a lone
// surrogate becomes U+FFFD.

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Windows-1252 to UTF-8; the five bytes the code page leaves undefined map to the C1 controls,
// as Windows does.
std::string Windows1252ToUtf8(std::string_view ansi);

// UTF-8 to Windows-1252. A character the code page cannot spell becomes '?', the replacement
// Windows writes; `lossless` (when given) tells whether every character had a spelling.
std::string Utf8ToWindows1252(std::string_view utf8, bool* lossless = nullptr);

// True when every character of `utf8` has a spelling in Windows-1252 (a round trip keeps it).
bool FitsWindows1252(std::string_view utf8);

// True when `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Code points of a UTF-8 text (malformed sequences as U+FFFD) and back.
std::u32string Utf8ToUtf32(std::string_view utf8);
std::string Utf32ToUtf8(std::u32string_view utf32);

// Simple upper-case mapping of one code point, as Windows compares file names: ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic; others are returned unchanged.
char32_t UpperCodePoint(char32_t c);

// The upper-case form of a UTF-8 text, for case-insensitive comparison of names.
std::string UpperUtf8(std::string_view utf8);

// Like UpperUtf8, but a byte that is not part of a well-formed sequence is kept as it is instead of
// becoming U+FFFD, so two different malformed names never compare equal.
std::string UpperUtf8KeepingMalformed(std::string_view bytes);

}  // namespace text
