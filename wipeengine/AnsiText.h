// The crossing between the ANSI code page of the narrow entry points and the UTF-16 the engine works in.
#pragma once

#include <string>
#include <string_view>

namespace wipe {

// Text of the ANSI code page as UTF-16 (the code page of the process; Windows-1252 off Windows).
[[nodiscard]] std::u16string AnsiToUtf16(std::string_view ansi);
// UTF-16 in the ANSI code page. A character without a spelling there becomes '?', never a
// look-alike: a best-fit '\' for U+FF3C would name another file.
[[nodiscard]] std::string Utf16ToAnsi(std::u16string_view wide);

}  // namespace wipe
