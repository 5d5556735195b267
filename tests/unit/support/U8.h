// UTF-8 literals as the program's strings: paths inside the program are UTF-8 in a std::string.
#pragma once

#include <string>

namespace testing_support {

inline std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

}  // namespace testing_support
