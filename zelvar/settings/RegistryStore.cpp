// Registry helpers: one key opening per call, every failure read as the empty text.
#include "zelvar/settings/RegistryStore.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zelvar {

namespace {

constexpr std::size_t kMaxBinaryBytes = 2048;

std::string TextOf(const std::vector<std::uint8_t>& data) {
    std::string text(data.begin(), data.end());
    const std::size_t nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

std::string HexBytes(const std::vector<std::uint8_t>& data) {
    std::string text;
    char pair[4];
    for (std::size_t i = 0; i < data.size(); ++i) {
        std::snprintf(pair, sizeof pair, "%02X", data[i]);
        if (i) text += ' ';
        text += pair;
    }
    return text;
}

std::string MultiStringLines(const std::vector<std::uint8_t>& data) {
    std::string text;
    std::string current;
    for (std::uint8_t byte : data) {
        if (byte != 0) {
            current += static_cast<char>(byte);
            continue;
        }
        if (current.empty()) break;  // the empty string that ends the list
        text += current + "\n";
        current.clear();
    }
    if (!current.empty()) text += current + "\n";
    return text;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two hexadecimal digits, then one separator, repeated; stops at the first pair that is not hex.
std::vector<std::uint8_t> ParseHexBytes(const std::string& text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size() && bytes.size() < kMaxBinaryBytes; i += 3) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) break;
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::vector<std::uint8_t> BytesWithNul(const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

}  // namespace

os::RegRoot RootFromIndex(int rootIndex) {
    switch (rootIndex) {
        case 0: return os::RegRoot::ClassesRoot;
        case 2: return os::RegRoot::LocalMachine;
        case 3: return os::RegRoot::Users;
        case 4: return os::RegRoot::CurrentConfig;
        case 5: return os::RegRoot::DynData;
        default: return os::RegRoot::CurrentUser;
    }
}

std::string ReadReg(os::Os& system, int rootIndex, const std::string& key, const std::string& name,
                    const std::string& typeLetter) {
    const std::optional<os::RegValue> value = system.RegRead(RootFromIndex(rootIndex), key, name);
    if (!value) return {};
    if (typeLetter == "s" && value->type == os::RegType::Sz) return TextOf(value->data);
    if (typeLetter == "i" && value->type == os::RegType::Dword && value->data.size() >= 4) {
        const std::uint32_t number = value->data[0] | (value->data[1] << 8) | (value->data[2] << 16) |
                                     (static_cast<std::uint32_t>(value->data[3]) << 24);
        return std::to_string(number);
    }
    if (typeLetter == "b" && value->type == os::RegType::Binary) return HexBytes(value->data);
    if (typeLetter == "z" && value->type == os::RegType::MultiSz) return MultiStringLines(value->data);
    return {};
}

void WriteReg(os::Os& system, int rootIndex, const std::string& key, const std::string& name,
              const std::string& value, const std::string& typeLetter) {
    os::RegValue stored;
    if (typeLetter == "s") {
        stored = {os::RegType::Sz, BytesWithNul(value)};
    } else if (typeLetter == "i") {
        const double number = std::strtod(value.c_str(), nullptr);
        stored = os::RegValue::Dword(static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(number))));
    } else if (typeLetter == "b") {
        stored = {os::RegType::Binary, ParseHexBytes(value)};
    } else if (typeLetter == "m") {
        stored = {os::RegType::MultiSz, BytesWithNul(value)};
    } else if (typeLetter == "e") {
        stored = {os::RegType::ExpandSz, BytesWithNul(value)};
    } else {
        return;
    }
    (void)system.RegWrite(RootFromIndex(rootIndex), key, name, stored);
}

bool DeleteReg(os::Os& system, int rootIndex, const std::string& key, const std::string& name,
               const std::string& kindLetter) {
    const os::RegRoot root = RootFromIndex(rootIndex);
    if (kindLetter == "k") return system.RegDeleteSubkey(root, key, name);
    if (kindLetter == "v") return system.RegDeleteValue(root, key, name);
    return false;
}

}  // namespace zelvar
