// Crossings between the program's UTF-8 paths, its Windows-1252 texts and the wide Win32 API.
#pragma once

#include <string>
#include <string_view>

#include "platform/os/LongPath.h"
#include "platform/text/Encoding.h"

namespace os::win {

// UTF-8 to the API's UTF-16 (wchar_t is 16 bits on Windows).
inline std::wstring Wide(std::string_view utf8) {
    const std::u16string utf16 = text::Utf8ToUtf16(utf8);
    return std::wstring(utf16.begin(), utf16.end());
}

// A UTF-8 path in the form the wide file calls get: fully qualified paths normalised and "\\?\"-prefixed.
inline std::wstring WidePath(std::string_view utf8) { return Wide(ExtendedPath(utf8)); }

inline std::string Utf8(std::wstring_view wide) { return text::Utf16ToUtf8(std::u16string(wide.begin(), wide.end())); }

// A path the system hands out, without the "\\?\" it may carry.
inline std::string Utf8Path(std::wstring_view wide) { return winpath::WithoutLongPrefix(std::string_view(Utf8(wide))); }

// A program text (Windows-1252) for a wide call.
inline std::wstring WideFromAnsi(std::string_view windows1252) { return Wide(text::Windows1252ToUtf8(windows1252)); }

// A NUL inside a path would cut it short at the call and act on another object; such a path is refused.
inline bool HasNul(std::string_view text) { return text.find('\0') != std::string_view::npos; }

}  // namespace os::win
