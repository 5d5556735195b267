// Reads the published test vectors kept as text files in tests/unit/crypto/vectors.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace cryptotest {

// One "[name]" section of a vector file with its "KEY = value" lines.
struct VectorRecord {
    std::string name;
    std::map<std::string, std::string> fields;

    bool Has(const std::string& key) const;
    // The value of key; an empty string (and a test failure) when the record lacks it.
    const std::string& Text(const std::string& key) const;
    std::vector<std::uint8_t> Bytes(const std::string& key) const;  // the value read as hex
    std::uint64_t Number(const std::string& key) const;             // the value read as decimal
};

// All records of vectors/<fileName>, in file order. Lines starting with "#" are comments. A file
// that cannot be read gives no records and a test failure.
std::vector<VectorRecord> ReadVectorFile(const std::string& fileName);

std::vector<std::uint8_t> HexBytes(const std::string& hex);
std::string ToHex(const std::uint8_t* bytes, std::size_t size);

}  // namespace cryptotest
