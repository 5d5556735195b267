// Encrypts or decrypts stdin to stdout with AES-256-CBC, for checks and timings against openssl enc.
//
// crypto_cbc_tool encrypt|decrypt table|aesni|buffers|chain <key as 64 hex digits>
//   table, aesni: 12000-byte pieces, each chained from the zero vector, on that path
//   buffers:      the same pieces through CRijndael's EncryptBuffers/DecryptBuffers
//   chain:        one chain over the whole input from the zero vector (what openssl enc does)
// The input must be a whole number of 16-byte blocks. It streams through a buffer of 64 pieces.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "zelvar/crypto/AesPath.h"
#include "zelvar/crypto/CRijndael.h"

namespace {

constexpr std::size_t kChunkBytes = 12000;
constexpr std::size_t kBatchBytes = 64 * kChunkBytes;

bool ParseKey(const char* hex, std::uint8_t (&key)[32]) {
    if (std::strlen(hex) != 64) {
        return false;
    }
    for (int i = 0; i < 32; ++i) {
        unsigned value = 0;
        if (std::sscanf(hex + 2 * i, "%2x", &value) != 1) {
            return false;
        }
        key[i] = static_cast<std::uint8_t>(value);
    }
    return true;
}

// Fills the buffer from stdin as far as the input goes; returns the bytes read.
std::size_t ReadBatch(std::vector<std::uint8_t>& batch) {
    std::size_t filled = 0;
    while (filled < batch.size()) {
        const std::size_t got = std::fread(batch.data() + filled, 1, batch.size() - filled, stdin);
        if (got == 0) {
            break;
        }
        filled += got;
    }
    return filled;
}

class Transformer {
public:
    Transformer(const std::string& way, bool decrypting, const std::uint8_t (&key)[32])
        : way(way), decrypting(decrypting) {
        path = way == "table"   ? &crypto::TableAesPath()
               : way == "aesni" ? crypto::AesNiAesPath()
                                : &crypto::ActiveAesPath();
        ok = path != nullptr && crypto::ExpandEncryptionKey(schedule, key, sizeof key) &&
             cipher.Setup(crypto::CRijndael::kCbc, decrypting ? 1 : 0, key, crypto::CRijndael::kKey256, nullptr) == 0;
        if (ok && decrypting) {
            crypto::ConvertToDecryptionSchedule(schedule);
        }
    }

    bool Ready() const { return ok; }

    // Processes bytes (a whole number of blocks) in place.
    bool Run(std::uint8_t* data, std::size_t bytes) {
        if (way == "chain") {
            RunChain(data, bytes);
            return true;
        }
        if (way == "buffers") {
            return RunBuffers(data, bytes);
        }
        const crypto::AesBlock zero{};
        for (std::size_t offset = 0; offset < bytes; offset += kChunkBytes) {
            const std::size_t blocks = std::min(kChunkBytes, bytes - offset) / crypto::kAesBlockBytes;
            (decrypting ? path->decryptCbc : path->encryptCbc)(schedule, zero, data + offset, blocks, data + offset);
        }
        return true;
    }

private:
    // The chain goes on from the last ciphertext block of the previous batch.
    void RunChain(std::uint8_t* data, std::size_t bytes) {
        std::uint8_t* last = data + bytes - crypto::kAesBlockBytes;
        crypto::AesBlock lastCipher{};
        if (decrypting) {
            std::memcpy(lastCipher, last, sizeof lastCipher);  // before decryption overwrites it
        }
        (decrypting ? path->decryptCbc : path->encryptCbc)(schedule, chain, data, bytes / crypto::kAesBlockBytes, data);
        if (!decrypting) {
            std::memcpy(lastCipher, last, sizeof lastCipher);
        }
        std::memcpy(chain, lastCipher, sizeof chain);
    }

    // Whole pieces through the several-buffer operation, a shorter last piece on its own.
    bool RunBuffers(std::uint8_t* data, std::size_t bytes) {
        std::vector<crypto::CbcBuffer> buffers;
        const std::size_t whole = bytes / kChunkBytes;
        for (std::size_t p = 0; p < whole; ++p) {
            buffers.push_back({data + p * kChunkBytes, data + p * kChunkBytes});
        }
        const std::int32_t pieceBits = 8 * static_cast<std::int32_t>(kChunkBytes);
        if (!buffers.empty() && (decrypting ? crypto::DecryptBuffers(cipher, buffers, pieceBits)
                                            : crypto::EncryptBuffers(cipher, buffers, pieceBits)) != pieceBits) {
            return false;
        }
        const std::int32_t restBits = 8 * static_cast<std::int32_t>(bytes - whole * kChunkBytes);
        std::uint8_t* rest = data + whole * kChunkBytes;
        return restBits == 0 || (decrypting ? cipher.DecryptBlocks(rest, restBits, rest)
                                            : cipher.EncryptBlocks(rest, restBits, rest)) == restBits;
    }

    std::string way;
    bool decrypting;
    bool ok = false;
    const crypto::AesPath* path = nullptr;
    crypto::AesSchedule schedule;
    crypto::CRijndael cipher;
    crypto::AesBlock chain{};
};

int Usage() {
    std::fputs("usage: crypto_cbc_tool encrypt|decrypt table|aesni|buffers|chain <64 hex digits>\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return Usage();
    }
    const std::string direction = argv[1];
    const std::string way = argv[2];
    std::uint8_t key[32];
    if ((direction != "encrypt" && direction != "decrypt") ||
        (way != "table" && way != "aesni" && way != "buffers" && way != "chain") || !ParseKey(argv[3], key)) {
        return Usage();
    }
    Transformer transformer(way, direction == "decrypt", key);
    if (!transformer.Ready()) {
        std::fputs("cannot set up the cipher (no AES-NI?)\n", stderr);
        return 1;
    }
    std::vector<std::uint8_t> batch(kBatchBytes);
    for (std::size_t got; (got = ReadBatch(batch)) > 0;) {
        if (got % crypto::kAesBlockBytes != 0) {
            std::fputs("input is not a whole number of 16-byte blocks\n", stderr);
            return 1;
        }
        if (!transformer.Run(batch.data(), got)) {
            std::fputs("cipher call failed\n", stderr);
            return 1;
        }
        if (std::fwrite(batch.data(), 1, got, stdout) != got) {
            return 1;
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
