// CSHA1: the published SHA-1 vectors through the standard-start seam, the zero-start digests, and
// the independence of the digest from how the message is split into Add calls.
#include "zelvar/crypto/CSHA1.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/unit/crypto/VectorFile.h"

namespace {

using crypto::CSHA1;
using cryptotest::ReadVectorFile;
using cryptotest::VectorRecord;
using Bytes = std::vector<std::uint8_t>;

// CSHA1 started from the FIPS 180-1 initial chaining value, through the protected test seam.
class StandardStartSha1 : public CSHA1 {
public:
    void RestartAtStandardValues() {
        static constexpr std::uint32_t kStandardStart[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
        Restart();
        SetChainingValue(kStandardStart);
    }

    void PretendAlreadyHashed(std::uint64_t bits) { SetBitCount(bits); }
};

std::string DigestHex(const CSHA1& hash) {
    std::uint8_t digest[CSHA1::kDigestBytes];
    hash.CopyDigest(digest);
    return cryptotest::ToHex(digest, sizeof digest);
}

// Feeds MESSAGE repeated REPEAT times, in Add calls of up to 64 KiB.
void AddRecordMessage(CSHA1& hash, const VectorRecord& record) {
    const Bytes piece = record.Bytes("MESSAGE");
    const std::uint64_t repeat = record.Number("REPEAT");
    if (piece.empty()) {
        return;
    }
    Bytes chunk;
    const std::uint64_t piecesPerChunk = std::max<std::uint64_t>(1, 65536 / piece.size());
    for (std::uint64_t i = 0; i < std::min(repeat, piecesPerChunk); ++i) {
        chunk.insert(chunk.end(), piece.begin(), piece.end());
    }
    for (std::uint64_t done = 0; done < repeat;) {
        const std::uint64_t now = std::min(repeat - done, piecesPerChunk);
        hash.Add(chunk.data(), static_cast<std::uint32_t>(now * piece.size()));
        done += now;
    }
}

TEST(CSHA1Test, StartedAtTheStandardValuesGivesTheFips180_1Digests) {
    for (const VectorRecord& record : ReadVectorFile("fips180_1.txt")) {
        SCOPED_TRACE(record.name);
        StandardStartSha1 hash;
        hash.RestartAtStandardValues();
        AddRecordMessage(hash, record);
        hash.Finish();
        EXPECT_EQ(DigestHex(hash), record.Text("DIGEST"));
    }
}

// Around the padding boundaries (55/56 and 119/120 bytes), a full block, the empty message and a
// key-derivation message: the standard digests through the seam, and the program's own digests
// from the zero chaining value, which differ from standard SHA-1.
TEST(CSHA1Test, GivesTheStandardAndTheZeroStartDigestsAroundThePaddingBoundaries) {
    for (const VectorRecord& record : ReadVectorFile("sha1_generated.txt")) {
        if (!record.Has("ZERO")) {
            continue;
        }
        SCOPED_TRACE(record.name);
        StandardStartSha1 standard;
        standard.RestartAtStandardValues();
        AddRecordMessage(standard, record);
        standard.Finish();
        EXPECT_EQ(DigestHex(standard), record.Text("STANDARD"));

        CSHA1 zeroStart;
        AddRecordMessage(zeroStart, record);
        zeroStart.Finish();
        EXPECT_EQ(DigestHex(zeroStart), record.Text("ZERO"));
        EXPECT_NE(record.Text("ZERO"), record.Text("STANDARD"));
    }
}

// The bit count passes 2^32 within one Add: its low word wraps and must carry into the high word,
// which the padding then holds.
TEST(CSHA1Test, BitCountCarriesIntoItsHighWord) {
    for (const VectorRecord& record : ReadVectorFile("sha1_generated.txt")) {
        if (!record.Has("BITSBEFORE")) {
            continue;
        }
        SCOPED_TRACE(record.name);
        StandardStartSha1 hash;
        hash.RestartAtStandardValues();
        hash.PretendAlreadyHashed(record.Number("BITSBEFORE"));
        AddRecordMessage(hash, record);
        hash.Finish();
        EXPECT_EQ(DigestHex(hash), record.Text("STANDARD"));
    }
}

TEST(CSHA1Test, AnySplitIntoAddCallsGivesTheSameDigest) {
    std::mt19937 random(180);
    Bytes message(1000);
    for (auto& byte : message) {
        byte = static_cast<std::uint8_t>(random());
    }
    CSHA1 oneShot;
    oneShot.Add(message.data(), static_cast<std::uint32_t>(message.size()));
    oneShot.Finish();
    const std::string expected = DigestHex(oneShot);

    // Piece sizes, used in turn until the message is used up; 0 adds nothing.
    const std::vector<std::vector<std::uint32_t>> splits = {
        {1}, {55, 1}, {56}, {63, 2}, {64}, {65}, {0, 7, 0, 128}, {3, 200, 61}, {999},
    };
    for (const auto& sizes : splits) {
        CSHA1 pieces;
        std::size_t offset = 0;
        for (std::size_t turn = 0; offset < message.size(); ++turn) {
            const std::uint32_t size = std::min<std::uint32_t>(sizes[turn % sizes.size()],
                                                               static_cast<std::uint32_t>(message.size() - offset));
            pieces.Add(message.data() + offset, size);
            offset += size;
        }
        pieces.Finish();
        EXPECT_EQ(DigestHex(pieces), expected) << "first piece size " << sizes.front();
    }
    for (int trial = 0; trial < 50; ++trial) {
        CSHA1 pieces;
        for (std::size_t offset = 0; offset < message.size();) {
            const std::uint32_t size =
                std::min<std::uint32_t>(random() % 150, static_cast<std::uint32_t>(message.size() - offset));
            pieces.Add(message.data() + offset, size);
            offset += size;
        }
        pieces.Finish();
        EXPECT_EQ(DigestHex(pieces), expected) << "trial " << trial;
    }
}

TEST(CSHA1Test, RestartAfterFinishHashesAfreshAndANewObjectStartsRestarted) {
    const std::uint8_t message[] = "5830172946geheim";
    CSHA1 fresh;
    fresh.Add(message, sizeof message - 1);
    fresh.Finish();

    CSHA1 reused;
    const std::uint8_t other[] = "something else entirely";
    reused.Add(other, sizeof other - 1);
    reused.Finish();
    reused.Restart();
    reused.Add(message, sizeof message - 1);
    reused.Finish();
    EXPECT_EQ(DigestHex(reused), DigestHex(fresh));
}

TEST(CSHA1Test, DigestIsZeroBeforeTheFirstFinishAndANullAddAddsNothing) {
    CSHA1 hash;
    EXPECT_EQ(DigestHex(hash), std::string(40, '0'));
    hash.Add(nullptr, 100);
    hash.Finish();
    CSHA1 empty;
    empty.Finish();
    EXPECT_EQ(DigestHex(hash), DigestHex(empty));
}

}  // namespace
