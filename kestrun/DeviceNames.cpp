// The device names Windows keeps in every folder, found the way the system finds them.
#include "kestrun/DeviceNames.h"

#include <algorithm>
#include <array>

namespace kestrun {
namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsUpper(std::string_view text, std::string_view upper) {
    return text.size() == upper.size() &&
           std::equal(text.begin(), text.end(), upper.begin(), [](char a, char b) { return AsciiUpper(a) == b; });
}

// The digits a COM or LPT port may end with: 1-9 and, in Windows-1252, ¹ ² ³.
bool IsPortDigit(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= '1' && c <= '9') || byte == 0xB9 || byte == 0xB2 || byte == 0xB3;
}

bool IsDeviceStem(std::string_view stem) {
    static constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (std::any_of(kDevices.begin(), kDevices.end(), [stem](std::string_view d) { return EqualsUpper(stem, d); })) {
        return true;
    }
    return stem.size() == 4 && (EqualsUpper(stem.substr(0, 3), "COM") || EqualsUpper(stem.substr(0, 3), "LPT")) &&
           IsPortDigit(stem[3]);
}

}  // namespace

bool IsDeviceName(std::string_view part) {
    // As the system reads a name: trailing dots and blanks go, the name ends at its first dot or
    // colon, and blanks before that end go too.
    while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.remove_suffix(1);
    part = part.substr(0, part.find_first_of(".:"));
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    return IsDeviceStem(part);
}

bool NamesDevice(std::string_view path) {
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (IsDeviceName(path.substr(start, i - start))) return true;
            start = i + 1;
        }
    }
    return false;
}

}  // namespace kestrun
