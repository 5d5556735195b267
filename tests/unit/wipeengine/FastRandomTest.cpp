// Native tests of the generator: the ChaCha20 block against RFC 8439, the wide path against the scalar one, streaming
// against one-shot.
#include "wipeengine/FastRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <vector>

#include "wipeengine/ChaCha20.h"

namespace wipe {
namespace {

TEST(ChaCha20, BlockMatchesRfc8439Vector) {
    const uint32_t input[16] = {0x61707865, 0x3320646e, 0x79622d32, 0x6b206574, 0x03020100, 0x07060504,
                                0x0b0a0908, 0x0f0e0d0c, 0x13121110, 0x17161514, 0x1b1a1918, 0x1f1e1d1c,
                                0x00000001, 0x09000000, 0x4a000000, 0x00000000};
    const uint32_t expected[16] = {0xe4e7f110, 0x15593bd1, 0x1fdd0f50, 0xc47120a3, 0xc7f4d1c7, 0x0368c033,
                                   0x9aaa2204, 0x4e6cd4c3, 0x466482d2, 0x09aa9f07, 0x05d7c214, 0xa2028bd9,
                                   0xd19c12b5, 0xb94e16de, 0xe883d0cb, 0x4e3c50a2};
    uint32_t output[16];
    chacha::ScalarBlock(input, output);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(output[i], expected[i]) << "word " << i;
}

// Word i of lane j of a group is the scalar block with counter + j.
void ExpectGroupsMatchScalar(void (*generate)(const uint32_t*, uint64_t, uint64_t, uint8_t*, size_t)) {
    const uint32_t key[8] = {1, 2, 3, 4, 0xdeadbeef, 6, 7, 0xffffffff};
    const uint64_t counter = 0xfffffffcull;  // the lanes cross into the high counter word
    const uint64_t nonce = 0x0123456789abcdefull;
    std::vector<uint8_t> out(2 * chacha::kGroupBytes);
    generate(key, counter, nonce, out.data(), 2);
    for (size_t group = 0; group < 2; ++group) {
        for (uint32_t lane = 0; lane < 8; ++lane) {
            const uint64_t c = counter + group * 8 + lane;
            const uint32_t input[16] = {0x61707865,
                                        0x3320646e,
                                        0x79622d32,
                                        0x6b206574,
                                        key[0],
                                        key[1],
                                        key[2],
                                        key[3],
                                        key[4],
                                        key[5],
                                        key[6],
                                        key[7],
                                        static_cast<uint32_t>(c),
                                        static_cast<uint32_t>(c >> 32),
                                        static_cast<uint32_t>(nonce),
                                        static_cast<uint32_t>(nonce >> 32)};
            uint32_t expected[16];
            chacha::ScalarBlock(input, expected);
            for (int word = 0; word < 16; ++word) {
                uint32_t got;
                std::memcpy(&got, out.data() + group * chacha::kGroupBytes + (word * 8 + lane) * 4, 4);
                ASSERT_EQ(got, expected[word]) << "group " << group << " lane " << lane << " word " << word;
            }
        }
    }
}

TEST(ChaCha20, EveryInstructionSetVariantEqualsScalarBlocks) {
    for (const chacha::GroupsVariant& variant : chacha::AvailableVariants()) {
        SCOPED_TRACE(variant.name);
        ExpectGroupsMatchScalar(variant.generate);
    }
    ExpectGroupsMatchScalar(&chacha::GenerateGroups);
}

TEST(FastRandom, StreamingEqualsOneShot) {
    FastRandom::Key key{};
    key[0] = 42;
    FastRandom whole(key), pieces(key);
    std::vector<uint8_t> a(5000), b(5000);
    whole.Fill(a.data(), a.size());
    size_t at = 0;
    for (size_t step : {1u, 7u, 512u, 3u, 1500u, 1024u, 953u, 1000u}) {
        pieces.Fill(b.data() + at, step);
        at += step;
    }
    ASSERT_EQ(at, b.size());
    EXPECT_EQ(a, b);
}

TEST(FastRandom, KeysAndForksGiveDifferentStreams) {
    std::optional<FastRandom> one = FastRandom::FromSystem();
    std::optional<FastRandom> two = FastRandom::FromSystem();
    ASSERT_TRUE(one && two);
    FastRandom fork = one->Fork();
    std::set<std::vector<uint8_t>> seen;
    for (FastRandom* rng : {&*one, &*two, &fork}) {
        std::vector<uint8_t> bytes(64);
        rng->Fill(bytes.data(), bytes.size());
        seen.insert(bytes);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(FastRandom, BytesAreEvenlySpread) {
    std::optional<FastRandom> rng = FastRandom::FromSystem();
    ASSERT_TRUE(rng);
    std::vector<uint8_t> bytes(1 << 20);
    rng->Fill(bytes.data(), bytes.size());
    std::array<double, 256> counts{};
    for (uint8_t b : bytes) counts[b] += 1;
    const double expected = bytes.size() / 256.0;
    double chi = 0;
    for (double c : counts) chi += (c - expected) * (c - expected) / expected;
    // 255 degrees of freedom: a sound generator stays far below 400 (p < 1e-8 of exceeding it).
    EXPECT_LT(chi, 400.0);
}

}  // namespace
}  // namespace wipe
