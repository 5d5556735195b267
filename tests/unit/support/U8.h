// UTF-8 literals as the program's strings: paths inside the program are UTF-8 in a std::string.
#pragma once

#include <string>

#include "platform/text/Encoding.h"

namespace testing_support {

inline std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A program text (a Windows-1252 literal, as the sources spell them) as it reads inside a UTF-8 text.
inline std::string Own(const std::string& windows1252) { return text::Windows1252ToUtf8(windows1252); }

}  // namespace testing_support
