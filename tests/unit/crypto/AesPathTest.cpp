// The bulk AES paths and the key schedule: published vectors, and the AES-NI path against the tables.
#include "zelvar/crypto/AesPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/unit/crypto/VectorFile.h"
#include "zelvar/crypto/AesSchedule.h"

namespace {

using crypto::AesBlock;
using crypto::AesPath;
using crypto::AesSchedule;
using crypto::CbcBuffer;
using cryptotest::ReadVectorFile;
using cryptotest::VectorRecord;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kBlock = crypto::kAesBlockBytes;

// Builds the encryption schedule and, for decryption, converts that same schedule in place. A
// decryption schedule therefore always starts from an encryption expansion of the same key.
void Expand(AesSchedule& schedule, const Bytes& key, bool forDecryption) {
    ASSERT_TRUE(crypto::ExpandEncryptionKey(schedule, key.data(), key.size()));
    if (forDecryption) {
        crypto::ConvertToDecryptionSchedule(schedule);
    }
}

// Copies exactly one AES block; any other length fails the assertion.
void ToBlock(const Bytes& bytes, AesBlock& block) {
    ASSERT_EQ(bytes.size(), kBlock);
    std::copy(bytes.begin(), bytes.end(), block);
}

// Keeps the low 8 bits of each generator output. The fixed seeds below make every run use the same
// keys and data.
Bytes RandomBytes(std::mt19937& random, std::size_t size) {
    Bytes bytes(size);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// Classifies a vector record by its name; a name holding neither "CBC" nor "ECB" gives "other" and
// is skipped.
std::string ModeOf(const VectorRecord& record) {
    return record.name.find("CBC") != std::string::npos   ? "CBC"
           : record.name.find("ECB") != std::string::npos ? "ECB"
                                                          : "other";
}

TEST(AesScheduleTest, ExpansionEndsInThePublishedLastRoundKey) {
    for (const VectorRecord& record : ReadVectorFile("fips197.txt")) {
        if (!record.Has("LASTROUNDKEY")) {
            continue;
        }
        SCOPED_TRACE(record.name);
        AesSchedule schedule;
        Expand(schedule, record.Bytes("KEY"), false);
        // The round count follows the key length: 16 bytes give 16/4+6 = 10 rounds, 24 give 12,
        // and 32 give 14.
        EXPECT_EQ(schedule.rounds, static_cast<std::int32_t>(record.Bytes("KEY").size() / 4 + 6));
        // The last round key sits at index `rounds`, so the schedule holds at least rounds + 1
        // round keys.
        EXPECT_EQ(cryptotest::ToHex(&schedule.roundKey[schedule.rounds][0][0], kBlock), record.Text("LASTROUNDKEY"));
    }
}

TEST(AesScheduleTest, RejectsOtherKeyLengthsAndAMissingKey) {
    // 33 zero bytes, one more than the longest key, so every size tried reads valid memory.
    const std::uint8_t key[33] = {};
    AesSchedule schedule;
    for (std::size_t size : {0u, 15u, 17u, 20u, 31u, 33u}) {
        EXPECT_FALSE(crypto::ExpandEncryptionKey(schedule, key, size)) << size;
        // A rejected length leaves the round count at 0.
        EXPECT_EQ(schedule.rounds, 0);
    }
    // A null key is rejected even with a valid length.
    EXPECT_FALSE(crypto::ExpandEncryptionKey(schedule, nullptr, 32));
}

// Every test runs on the table path and, where the processor has it, on the AES-NI path.
class AesPathTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // Any parameter other than "table" asks for the AES-NI path, which is null when the
        // processor lacks those instructions.
        path = GetParam() == "table" ? &crypto::TableAesPath() : crypto::AesNiAesPath();
        if (path == nullptr) {
            GTEST_SKIP() << "this processor has no AES-NI";
        }
    }

    const AesPath* path = nullptr;
};

TEST_P(AesPathTest, Fips197KnownAnswers) {
    for (const VectorRecord& record : ReadVectorFile("fips197.txt")) {
        if (!record.Has("PLAINTEXT")) {
            continue;
        }
        SCOPED_TRACE(record.name);
        const Bytes plain = record.Bytes("PLAINTEXT");
        const Bytes cipher = record.Bytes("CIPHERTEXT");
        AesSchedule encryption;
        AesSchedule decryption;
        Expand(encryption, record.Bytes("KEY"), false);
        Expand(decryption, record.Bytes("KEY"), true);
        Bytes out(kBlock);
        // One block each way; the decryption side uses the converted schedule.
        path->encryptEcb(encryption, plain.data(), 1, out.data());
        EXPECT_EQ(out, cipher);
        path->decryptEcb(decryption, cipher.data(), 1, out.data());
        EXPECT_EQ(out, plain);
    }
}

TEST_P(AesPathTest, Sp800_38aEcbAndCbcInBothDirectionsAndInPlace) {
    for (const VectorRecord& record : ReadVectorFile("sp800_38a.txt")) {
        const std::string mode = ModeOf(record);
        if (mode == "other") {
            continue;
        }
        SCOPED_TRACE(record.name);
        const Bytes plain = record.Bytes("PLAINTEXT");
        const Bytes cipher = record.Bytes("CIPHERTEXT");
        // The vectors hold whole blocks, so the division drops nothing.
        const std::size_t blocks = plain.size() / kBlock;
        AesSchedule encryption;
        AesSchedule decryption;
        Expand(encryption, record.Bytes("KEY"), false);
        Expand(decryption, record.Bytes("KEY"), true);
        // ECB ignores the IV, so it stays zero there.
        AesBlock iv{};
        if (mode == "CBC") {
            ToBlock(record.Bytes("IV"), iv);
        }

        Bytes out(plain.size());
        Bytes inPlace = plain;
        if (mode == "CBC") {
            path->encryptCbc(encryption, iv, plain.data(), blocks, out.data());
            // Passing the same buffer as input and output checks that a path can work in place.
            path->encryptCbc(encryption, iv, inPlace.data(), blocks, inPlace.data());
        } else {
            path->encryptEcb(encryption, plain.data(), blocks, out.data());
            path->encryptEcb(encryption, inPlace.data(), blocks, inPlace.data());
        }
        EXPECT_EQ(out, cipher);
        EXPECT_EQ(inPlace, cipher);

        if (mode == "CBC") {
            // Decryption reuses `iv` after two encryptions, and both encryptions already matched
            // the vector, so the calls do not advance it.
            path->decryptCbc(decryption, iv, cipher.data(), blocks, out.data());
            path->decryptCbc(decryption, iv, inPlace.data(), blocks, inPlace.data());
        } else {
            path->decryptEcb(decryption, cipher.data(), blocks, out.data());
            path->decryptEcb(decryption, inPlace.data(), blocks, inPlace.data());
        }
        EXPECT_EQ(out, plain);
        EXPECT_EQ(inPlace, plain);
    }
}

// Counts of buffers and blocks around the AES-NI path's group sizes (4 or 8 lanes), plus the
// 750-block pieces of the encryption job.
TEST_P(AesPathTest, SeveralBuffersGiveWhatOneCallPerBufferGives) {
    std::mt19937 random(5);
    for (std::size_t keyBytes : {16u, 24u, 32u}) {
        AesSchedule encryption;
        AesSchedule decryption;
        const Bytes key = RandomBytes(random, keyBytes);
        Expand(encryption, key, false);
        Expand(decryption, key, true);
        AesBlock iv{};
        ToBlock(RandomBytes(random, kBlock), iv);
        // 17 buffers make two full groups of eight plus one, or four groups of four plus one.
        for (std::size_t bufferCount : {1u, 3u, 4u, 5u, 7u, 8u, 9u, 17u}) {
            for (std::size_t blockCount : {1u, 2u, 9u, 750u}) {
                SCOPED_TRACE(testing::Message()
                             << keyBytes << "-byte key, " << bufferCount << " buffers of " << blockCount << " blocks");
                std::vector<Bytes> plain;
                std::vector<Bytes> expected;
                std::vector<Bytes> work;
                std::vector<CbcBuffer> buffers;
                for (std::size_t b = 0; b < bufferCount; ++b) {
                    plain.push_back(RandomBytes(random, blockCount * kBlock));
                    expected.emplace_back(blockCount * kBlock);
                    // The reference comes from one single-buffer call per buffer, each starting
                    // from the same IV.
                    path->encryptCbc(encryption, iv, plain[b].data(), blockCount, expected[b].data());
                    work.push_back(plain[b]);
                }
                // Half of the buffers in place, half into separate output.
                std::vector<Bytes> separate(bufferCount, Bytes(blockCount * kBlock));
                for (std::size_t b = 0; b < bufferCount; ++b) {
                    // Each CbcBuffer pairs an input with an output; even indices reuse the input
                    // as output.
                    buffers.push_back({work[b].data(), b % 2 == 0 ? work[b].data() : separate[b].data()});
                }
                path->encryptCbcBuffers(encryption, iv, buffers.data(), bufferCount, blockCount);
                for (std::size_t b = 0; b < bufferCount; ++b) {
                    EXPECT_EQ(b % 2 == 0 ? work[b] : separate[b], expected[b]) << "buffer " << b;
                }

                buffers.clear();
                for (std::size_t b = 0; b < bufferCount; ++b) {
                    // Every buffer is reset to ciphertext, because the encryption above overwrote
                    // the even ones and left the odd ones as plaintext.
                    work[b] = expected[b];
                    buffers.push_back({work[b].data(), b % 2 == 0 ? work[b].data() : separate[b].data()});
                }
                path->decryptCbcBuffers(decryption, iv, buffers.data(), bufferCount, blockCount);
                for (std::size_t b = 0; b < bufferCount; ++b) {
                    EXPECT_EQ(b % 2 == 0 ? work[b] : separate[b], plain[b]) << "buffer " << b;
                }
            }
        }
    }
}

TEST_P(AesPathTest, ZeroBlocksTouchNothing) {
    AesSchedule schedule;
    // Any valid key serves, since nothing may be written.
    Expand(schedule, Bytes(32, 7), false);
    const AesBlock iv{};
    Bytes out(kBlock, 0xAA);
    const Bytes untouched = out;
    path->encryptEcb(schedule, out.data(), 0, out.data());
    path->encryptCbc(schedule, iv, out.data(), 0, out.data());
    const CbcBuffer buffer{out.data(), out.data()};
    // A buffer with zero blocks must leave the 0xAA bytes as they are.
    path->encryptCbcBuffers(schedule, iv, &buffer, 1, 0);
    // Zero buffers must be a no-op too, even with a block count of one.
    path->encryptCbcBuffers(schedule, iv, &buffer, 0, 1);
    EXPECT_EQ(out, untouched);
}

// The lambda names each instance after its parameter, giving the suffixes "table" and "aesni".
INSTANTIATE_TEST_SUITE_P(Paths, AesPathTest, testing::Values("table", "aesni"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Random keys of every length and random data, in every operation, over block counts that cover
// whole groups, partial groups and single blocks of the AES-NI code: its bytes must be the tables'.
TEST(AesNiPathTest, GivesTheTablePathsBytesForRandomKeysAndData) {
    const AesPath* aesNi = crypto::AesNiAesPath();
    if (aesNi == nullptr) {
        GTEST_SKIP() << "this processor has no AES-NI";
    }
    const AesPath& table = crypto::TableAesPath();
    std::mt19937 random(2024);
    for (int trial = 0; trial < 30; ++trial) {
        for (std::size_t keyBytes : {16u, 24u, 32u}) {
            const Bytes key = RandomBytes(random, keyBytes);
            AesSchedule encryption;
            AesSchedule decryption;
            Expand(encryption, key, false);
            Expand(decryption, key, true);
            AesBlock iv{};
            ToBlock(RandomBytes(random, kBlock), iv);
            // From 1 to 40 blocks per trial, so both partial and whole groups occur.
            const std::size_t blocks = 1 + random() % 40;
            // The trace records the key, so a failing trial can be reproduced.
            SCOPED_TRACE(testing::Message() << "trial " << trial << ", key " << cryptotest::ToHex(key.data(), keyBytes)
                                            << ", " << blocks << " blocks");
            const Bytes data = RandomBytes(random, blocks * kBlock);
            Bytes fromTable(data.size());
            Bytes fromAesNi(data.size());

            table.encryptEcb(encryption, data.data(), blocks, fromTable.data());
            aesNi->encryptEcb(encryption, data.data(), blocks, fromAesNi.data());
            EXPECT_EQ(fromAesNi, fromTable) << "ECB encryption";
            // Decrypting random data is enough here, because the test compares the two paths, not
            // a round trip.
            table.decryptEcb(decryption, data.data(), blocks, fromTable.data());
            aesNi->decryptEcb(decryption, data.data(), blocks, fromAesNi.data());
            EXPECT_EQ(fromAesNi, fromTable) << "ECB decryption";
            table.encryptCbc(encryption, iv, data.data(), blocks, fromTable.data());
            aesNi->encryptCbc(encryption, iv, data.data(), blocks, fromAesNi.data());
            EXPECT_EQ(fromAesNi, fromTable) << "CBC encryption";
            table.decryptCbc(decryption, iv, data.data(), blocks, fromTable.data());
            aesNi->decryptCbc(decryption, iv, data.data(), blocks, fromAesNi.data());
            EXPECT_EQ(fromAesNi, fromTable) << "CBC decryption";
        }
    }
}

}  // namespace
