// Registry helpers: one key opening per call, every failure read as the empty text.
#include "zelvar/settings/RegistryStore.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <optional>

namespace zelvar {

namespace {

// Caps what ParseHexBytes returns, so a Binary text of more than 2048 pairs is written cut to its
// first 2048 bytes.
constexpr std::size_t kMaxBinaryBytes = 2048;

// Cuts at the first NUL, which drops the REG_SZ terminator and anything after it. Bytes 'a' 'b' 0
// 'c' give "ab".
std::string TextOf(const std::vector<std::uint8_t>& data) {
    std::string text(data.begin(), data.end());
    const std::size_t nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}

// Writes upper-case pairs split by one space, the form ParseHexBytes reads back. {0x0A, 0xFF}
// gives "0A FF", and no bytes give the empty text. `pair` fits two digits and the NUL.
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

// Turns each NUL-ended string into a line ended by "\n". An empty string ends the list, as the
// double NUL of REG_MULTI_SZ does. Bytes "a\0b\0\0" give "a\nb\n", and a last string without its
// NUL is still kept.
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
    // Steps three characters per byte without checking the separator, so "0A-FF" reads as 0A FF.
    // "0A FF 10" gives 0x0A 0xFF 0x10, while "0AFF" gives only 0x0A, since the second pair would
    // start at index 3. A lone trailing digit is dropped.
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

// The whole part of a decimal text as REG_DWORD stores it: negative numbers in two's complement,
// as a signed 32-bit write leaves them; nothing when it fits neither reading.
std::optional<std::uint32_t> DwordFromText(const std::string& text) {
    constexpr double kLowest = -2147483648.0;
    constexpr double kHighest = 4294967295.0;
    // strtod reads the number the text begins with, so an empty or unreadable text gives 0 and
    // writes 0. "3.9" becomes 3, and "-1" becomes 4294967295.
    const double number = std::trunc(std::strtod(text.c_str(), nullptr));
    if (!(number >= kLowest && number <= kHighest)) return std::nullopt;  // NaN fails as well
    // Converting through int64 keeps negative numbers defined, because int64 to an unsigned 32-bit
    // type wraps modulo 2^32.
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(number));
}

// Any number outside 0 to 5, such as -1 or 7, becomes the current user.
RegRootIndex IndexFromInt(int rootIndex) {
    return rootIndex >= static_cast<int>(RegRootIndex::ClassesRoot) &&
                   rootIndex <= static_cast<int>(RegRootIndex::DynData)
               ? static_cast<RegRootIndex>(rootIndex)
               : RegRootIndex::CurrentUser;
}

}  // namespace

os::RegRoot RootFromIndex(RegRootIndex rootIndex) {
    // The switch maps each enumerator. CurrentUser, and any value cast into the enum outside the
    // table, falls through to the current user.
    switch (rootIndex) {
        case RegRootIndex::ClassesRoot: return os::RegRoot::ClassesRoot;
        case RegRootIndex::LocalMachine: return os::RegRoot::LocalMachine;
        case RegRootIndex::Users: return os::RegRoot::Users;
        case RegRootIndex::CurrentConfig: return os::RegRoot::CurrentConfig;
        case RegRootIndex::DynData: return os::RegRoot::DynData;
        case RegRootIndex::CurrentUser: break;
    }
    return os::RegRoot::CurrentUser;
}

os::RegRoot RootFromIndex(int rootIndex) { return RootFromIndex(IndexFromInt(rootIndex)); }

std::optional<RegForm> RegFormFromLetter(const std::string& typeLetter) {
    // Needs exactly one character, compared with the form letters case-sensitively, so "S" and
    // "si" both give nothing.
    if (typeLetter.size() != 1) return std::nullopt;
    for (RegForm form : {RegForm::String, RegForm::Integer, RegForm::Binary, RegForm::MultiLines, RegForm::MultiRaw,
                         RegForm::ExpandString}) {
        if (typeLetter[0] == static_cast<char>(form)) return form;
    }
    return std::nullopt;
}

std::string ReadReg(os::Os& system, RegRootIndex rootIndex, const std::string& key, const std::string& name,
                    RegForm form) {
    const std::optional<os::RegValue> value = system.RegRead(RootFromIndex(rootIndex), key, name);
    if (!value) return {};
    if (form == RegForm::String && value->type == os::RegType::Sz) return TextOf(value->data);
    // Dword data shorter than four bytes reads as the empty text.
    if (form == RegForm::Integer && value->type == os::RegType::Dword && value->data.size() >= 4) {
        // REG_DWORD data is little-endian, so bytes 2C 01 00 00 give 300. The last byte is widened
        // first, since a uint8 promotes to int and shifting a set top bit into bit 31 would
        // overflow int.
        const std::uint32_t number = value->data[0] | (value->data[1] << 8) | (value->data[2] << 16) |
                                     (static_cast<std::uint32_t>(value->data[3]) << 24);
        return std::to_string(number);
    }
    if (form == RegForm::Binary && value->type == os::RegType::Binary) return HexBytes(value->data);
    if (form == RegForm::MultiLines && value->type == os::RegType::MultiSz) return MultiStringLines(value->data);
    return {};
}

// MultiLines is only a read form, so it returns before any write, as does an Integer text that
// fits no REG_DWORD. The result of RegWrite is dropped.
void WriteReg(os::Os& system, RegRootIndex rootIndex, const std::string& key, const std::string& name,
              const std::string& value, RegForm form) {
    os::RegValue stored;
    switch (form) {
        case RegForm::String: stored = {os::RegType::Sz, BytesWithNul(value)}; break;
        case RegForm::Integer: {
            const std::optional<std::uint32_t> number = DwordFromText(value);
            if (!number) return;
            stored = os::RegValue::Dword(*number);
            break;
        }
        case RegForm::Binary: stored = {os::RegType::Binary, ParseHexBytes(value)}; break;
        case RegForm::MultiRaw: stored = {os::RegType::MultiSz, BytesWithNul(value)}; break;
        case RegForm::ExpandString: stored = {os::RegType::ExpandSz, BytesWithNul(value)}; break;
        case RegForm::MultiLines: return;
    }
    (void)system.RegWrite(RootFromIndex(rootIndex), key, name, stored);
}

bool DeleteReg(os::Os& system, RegRootIndex rootIndex, const std::string& key, const std::string& name,
               RegDeleteKind kind) {
    const os::RegRoot root = RootFromIndex(rootIndex);
    return kind == RegDeleteKind::Subkey ? system.RegDeleteSubkey(root, key, name)
                                         : system.RegDeleteValue(root, key, name);
}

// The letter is resolved first, so an unknown one returns the empty text without touching the
// registry.
std::string ReadReg(os::Os& system, int rootIndex, const std::string& key, const std::string& name,
                    const std::string& typeLetter) {
    const std::optional<RegForm> form = RegFormFromLetter(typeLetter);
    return form ? ReadReg(system, IndexFromInt(rootIndex), key, name, *form) : std::string();
}

void WriteReg(os::Os& system, int rootIndex, const std::string& key, const std::string& name, const std::string& value,
              const std::string& typeLetter) {
    const std::optional<RegForm> form = RegFormFromLetter(typeLetter);
    if (form) WriteReg(system, IndexFromInt(rootIndex), key, name, value, *form);
}

bool DeleteReg(os::Os& system, int rootIndex, const std::string& key, const std::string& name,
               const std::string& kindLetter) {
    // Only the exact letters "k" and "v" delete. Anything else returns false without a call.
    if (kindLetter == "k") return DeleteReg(system, IndexFromInt(rootIndex), key, name, RegDeleteKind::Subkey);
    if (kindLetter == "v") return DeleteReg(system, IndexFromInt(rootIndex), key, name, RegDeleteKind::Value);
    return false;
}

}  // namespace zelvar
