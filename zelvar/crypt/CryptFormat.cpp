// Key derivation, the tail keystream and target names of the encrypted file format.
#include "zelvar/crypt/CryptFormat.h"

#include <cstring>

#include "zelvar/crypto/CRijndael.h"
#include "zelvar/crypto/CSHA1.h"
#include "platform/crypto/SecureWipe.h"

namespace zelvar::crypt {

namespace {

constexpr std::string_view kSalt1 = "5830172946";
constexpr std::string_view kSalt2 = "qmvtrxkcwbhzenlagjypfsodui";
constexpr std::string_view kSalt3 = "ldwpsgaxkfuoyhjcmtbrvqeinz";
constexpr std::string_view kSalt4 = "4172093568";
constexpr std::size_t kDigestPartBytes = kKeyBytes - crypto::CSHA1::kDigestBytes;  // 12

const std::uint8_t* Bytes(std::string_view text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// CSHA1 of the salt followed by the password, in one message.
void SaltedDigest(std::string_view salt, std::string_view password,
                  std::uint8_t (&digestOut)[crypto::CSHA1::kDigestBytes]) {
    crypto::CSHA1 hash;
    hash.Restart();
    hash.Add(Bytes(salt), static_cast<std::uint32_t>(salt.size()));
    hash.Add(Bytes(password), static_cast<std::uint32_t>(password.size()));
    hash.Finish();
    hash.CopyDigest(digestOut);
}

// A 32-byte key: all 20 bytes of the first digest, then the first 12 of the second.
void KeyFromSalts(std::string_view firstSalt, std::string_view secondSalt, std::string_view password,
                  std::uint8_t (&keyOut)[kKeyBytes]) {
    std::uint8_t first[crypto::CSHA1::kDigestBytes];
    std::uint8_t second[crypto::CSHA1::kDigestBytes];
    SaltedDigest(firstSalt, password, first);
    SaltedDigest(secondSalt, password, second);
    std::memcpy(keyOut, first, sizeof first);
    std::memcpy(keyOut + sizeof first, second, kDigestPartBytes);
    crypto::SecureWipe(first, sizeof first);
    crypto::SecureWipe(second, sizeof second);
}

}  // namespace

CryptKeys::~CryptKeys() {
    crypto::SecureWipe(dataKey, sizeof dataKey);
    crypto::SecureWipe(tailKey, sizeof tailKey);
}

void DeriveKeys(std::string_view password, CryptKeys& keysOut) {
    KeyFromSalts(kSalt1, kSalt2, password, keysOut.dataKey);
    KeyFromSalts(kSalt3, kSalt4, password, keysOut.tailKey);
}

// The tail block is byte i = i mod 256 (00 01 02 ... FF 00 01 ...), 12000 bytes. It is part of the
// file format: every file ever encrypted depends on it, so it must never change. Its content needs
// no secrecy; the tail key makes the keystream.
void FillTailBlock(std::uint8_t (&blockOut)[kChunkBytes]) {
    for (std::size_t i = 0; i < kChunkBytes; ++i) blockOut[i] = static_cast<std::uint8_t>(i & 0xFF);
}

bool MakeTailKeystream(const CryptKeys& keys, std::uint8_t (&keystreamOut)[kChunkBytes]) {
    FillTailBlock(keystreamOut);
    crypto::CRijndael tailCipher;
    const bool made = tailCipher.Setup(crypto::CRijndael::kCbc, crypto::CRijndael::kEncrypt, keys.tailKey,
                                       crypto::CRijndael::kKey256, nullptr) == 0 &&
                      tailCipher.EncryptBlocks(keystreamOut, kChunkBits, keystreamOut) == kChunkBits;
    // The plain tail block XORed in would be no cipher at all.
    if (!made) crypto::SecureWipe(keystreamOut, kChunkBytes);
    return made;
}

void XorBlock8(std::uint8_t* data, const std::uint8_t* keystream, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) data[i] ^= keystream[i];
}

std::optional<std::string> TargetPath(const std::string& source, Direction direction) {
    if (direction == Direction::Encrypt) return source + ".orv";
    const std::size_t nameStart =
        source.find_last_of("\\/:") == std::string::npos ? 0 : source.find_last_of("\\/:") + 1;
    const std::size_t dot = source.rfind('.');
    if (dot == std::string::npos || dot <= nameStart) return std::nullopt;
    return source.substr(0, dot);
}

}  // namespace zelvar::crypt
