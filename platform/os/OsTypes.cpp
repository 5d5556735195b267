// Helpers of the plain Os types.
#include "platform/os/OsTypes.h"

namespace os {

// Copies the text's bytes as they stand and appends one zero byte, so "ab" gives data {'a','b',0}.
RegValue RegValue::String(const std::string& text) {
    RegValue value{RegType::Sz, std::vector<std::uint8_t>(text.begin(), text.end())};
    value.data.push_back(0);
    return value;
}

// Stores the number lowest byte first: 0x12345678 gives {0x78,0x56,0x34,0x12}.
RegValue RegValue::Dword(std::uint32_t number) {
    return RegValue{RegType::Dword,
                    {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                     static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)}};
}

}  // namespace os
