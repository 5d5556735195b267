// Parser of the test-vector text files.
#include "tests/unit/crypto/VectorFile.h"

#include <gtest/gtest.h>

#include <fstream>

namespace cryptotest {
namespace {

// Removes spaces, tabs and carriage returns at both ends, so files with CRLF line ends parse the
// same as others. A line made only of these characters becomes empty.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Accepts both upper and lower case. -1 marks any other character, and HexBytes checks for it.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

bool VectorRecord::Has(const std::string& key) const { return fields.count(key) != 0; }

// The static empty string lets a missing key still return a reference that stays valid.
// ADD_FAILURE marks the test failed but lets it go on.
const std::string& VectorRecord::Text(const std::string& key) const {
    static const std::string kMissing;
    const auto found = fields.find(key);
    if (found == fields.end()) {
        ADD_FAILURE() << name << " has no " << key;
        return kMissing;
    }
    return found->second;
}

std::vector<std::uint8_t> VectorRecord::Bytes(const std::string& key) const { return HexBytes(Text(key)); }

// For a missing key the empty text makes std::stoull throw std::invalid_argument, on top of the
// failure that Text already recorded.
std::uint64_t VectorRecord::Number(const std::string& key) const { return std::stoull(Text(key)); }

std::vector<VectorRecord> ReadVectorFile(const std::string& fileName) {
    const std::string path = std::string(ZELVAR_CRYPTO_VECTOR_DIR) + "/" + fileName;
    std::ifstream file(path);
    std::vector<VectorRecord> records;
    if (!file) {
        ADD_FAILURE() << "cannot read " << path;
        return records;
    }
    std::string line;
    while (std::getline(file, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // A bracketed line opens a new record named by what lies between the brackets, so "[abc]"
        // gives "abc". The lines after it belong to that record.
        if (line.front() == '[' && line.back() == ']') {
            records.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        const auto equals = line.find('=');
        // A value line needs an '=' and a record already open; any other line is reported and
        // skipped.
        if (equals == std::string::npos || records.empty()) {
            ADD_FAILURE() << path << ": cannot read the line \"" << line << "\"";
            continue;
        }
        // The split is at the first '=', so a value may itself contain '='. A key that appears
        // again in the same record replaces its earlier value.
        records.back().fields[Trim(line.substr(0, equals))] = Trim(line.substr(equals + 1));
    }
    return records;
}

std::vector<std::uint8_t> HexBytes(const std::string& hex) {
    std::vector<std::uint8_t> bytes;
    // An odd count of digits, or any digit that is not hex, gives an empty vector rather than a
    // partial one.
    if (hex.size() % 2 != 0) {
        ADD_FAILURE() << "odd number of hex digits in " << hex;
        return bytes;
    }
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) {
            ADD_FAILURE() << "not hex: " << hex;
            return {};
        }
        // High digit first: "a5" gives 10 * 16 + 5 = 165.
        bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    return bytes;
}

std::string ToHex(const std::uint8_t* bytes, std::size_t size) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (std::size_t i = 0; i < size; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 15];
    }
    return hex;
}

}  // namespace cryptotest
