// The encrypted file format: key derivation from the password, the chunk cipher and the tail keystream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelvar::crypt {

// Files are encrypted in chunks of this size, each an AES-256-CBC chain of its own from the zero
// vector; the rest of a file (0 to 11999 bytes) is XORed with the tail keystream. Nothing else is
// stored: an encrypted file is exactly as long as its source. Files encrypted earlier must stay
// readable, so none of these values may ever change.
inline constexpr std::size_t kChunkBytes = 12000;
inline constexpr std::int32_t kChunkBits = static_cast<std::int32_t>(kChunkBytes * 8);
inline constexpr std::size_t kKeyBytes = 32;

enum class Direction { Encrypt = 0, Decrypt = 1 };

// The two AES-256 keys of a job; wiped when the object dies.
struct CryptKeys {
    std::uint8_t dataKey[kKeyBytes] = {};
    std::uint8_t tailKey[kKeyBytes] = {};

    CryptKeys() = default;
    ~CryptKeys();
    CryptKeys(const CryptKeys&) = delete;
    CryptKeys& operator=(const CryptKeys&) = delete;
};

// The password as the Windows-1252 bytes of its characters (no terminator), each salt
// hashed before it: data key = H(salt1, pw) + the first 12 bytes of H(salt2, pw); tail key the same
// with salts 3 and 4. H is CSHA1 (SHA-1 from a zero chaining value).
void DeriveKeys(std::string_view password, CryptKeys& keysOut);

// The fixed 12000-byte block from which the tail keystream is made (see CryptFormat.cpp).
void FillTailBlock(std::uint8_t (&blockOut)[kChunkBytes]);

// The tail keystream: the tail block encrypted with AES-256-CBC under the tail key from the zero
// vector. The same for both directions. False when the cipher refused its set-up (the keystream is
// then zeros and must not be used).
[[nodiscard]] bool MakeTailKeystream(const CryptKeys& keys, std::uint8_t (&keystreamOut)[kChunkBytes]);

// XORs the first length bytes of data in place with the bytes at the same index of keystream.
void XorBlock8(std::uint8_t* data, const std::uint8_t* keystream, std::size_t length);

// The target of a source: encrypting, the source path followed by ".orv"; decrypting, the source
// path without the last extension of its file name. nullopt when decrypting a file name that has
// no "." or nothing before its last "." (there is no name to give the decrypted copy).
std::optional<std::string> TargetPath(const std::string& source, Direction direction);

}  // namespace zelvar::crypt
