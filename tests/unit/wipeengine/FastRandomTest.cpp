// Native tests of the generator: the ChaCha20 block against RFC 8439, AES-CTR against NIST SP 800-38A, the wide paths
// against the narrow ones, streaming against one-shot for both streams.
#include "wipeengine/FastRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "wipeengine/AesCtr.h"
#include "wipeengine/ChaCha20.h"

namespace wipe {
namespace {

// Runs one ChaCha20 block on a fixed 16-word input and compares all 16 output words with the
// published RFC 8439 result, so the scalar block is the reference the later group tests trust.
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
    // Key words of 0xdeadbeef and 0xffffffff put high bits into the state, so a variant that drops
    // a carry or mixes signedness shows up.
    const uint32_t key[8] = {1, 2, 3, 4, 0xdeadbeef, 6, 7, 0xffffffff};
    const uint64_t counter = 0xfffffffcull;  // the lanes cross into the high counter word
    const uint64_t nonce = 0x0123456789abcdefull;
    // Two groups are generated, so the second group's counters (counter + 8 onward) are checked as
    // well as the first's.
    std::vector<uint8_t> out(2 * chacha::kGroupBytes);
    generate(key, counter, nonce, out.data(), 2);
    for (size_t group = 0; group < 2; ++group) {
        for (uint32_t lane = 0; lane < 8; ++lane) {
            // Each lane's own 64-bit counter; for example group 0, lane 4 gives 0xfffffffc + 4 =
            // 0x100000000, whose low word is 0 and high word is 1.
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
                // A group stores word-major: word w of lane j sits at byte (w * 8 + j) * 4 of the
                // group, so word 1 of lane 2 is read from byte 40.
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
    // The entry point the generator calls is checked as well as each variant the processor offers.
    ExpectGroupsMatchScalar(&chacha::GenerateGroups);
}

std::vector<uint8_t> Hex(const char* text) {
    std::vector<uint8_t> bytes;
    // Reads two hex digits per byte and stops when either of a pair is the terminator, so a
    // trailing odd digit is dropped: "abc" yields only 0xab.
    for (size_t i = 0; text[i] != 0 && text[i + 1] != 0; i += 2) {
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(text + i, 2), nullptr, 16)));
    }
    return bytes;
}

// SP 800-38A F.5.5 (CTR-AES256): the initial counter block f0..ff is nonce f0..f7 and counter f8..ff.
TEST(AesCtr, EveryVariantMatchesTheNistCounterModeVectors) {
    if (!aesctr::Available()) GTEST_SKIP() << "no AES instructions";
    const std::vector<uint8_t> key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const std::vector<uint8_t> expected =
        Hex("0bdf7df1591716335e9a8b15c860c502"
            "5a6e699d536119065433863c8f657b94"
            "1bc12c9c01610d5d0d8bd6a3378eca62"
            "2956e1c8693536b1bee99c73a31576b6");
    aesctr::RoundKeys roundKeys{};
    aesctr::ExpandKey(key.data(), roundKeys);
    for (const aesctr::Variant& variant : aesctr::AvailableVariants()) {
        std::vector<uint8_t> out(expected.size());
        // Four 16-byte blocks fill the 64 expected bytes; the first counter block is passed as its
        // two 64-bit halves.
        variant.generate(roundKeys, 0xf0f1f2f3f4f5f6f7ull, 0xf8f9fafbfcfdfeffull, out.data(), 4);
        EXPECT_EQ(out, expected) << variant.name;
    }
}

// The wide variants against the narrow one block by block: every length around their group size, and
// a counter that wraps (alone, without carrying into the nonce) inside a group.
TEST(AesCtr, WideVariantsEqualSingleBlocks) {
    if (!aesctr::Available()) GTEST_SKIP() << "no AES instructions";
    FastRandom::Key key{};
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(7 * i + 1);
    aesctr::RoundKeys roundKeys{};
    aesctr::ExpandKey(key.data(), roundKeys);
    // The first listed variant is used as the one-block reference.
    const aesctr::Variant narrow = aesctr::AvailableVariants().front();
    const uint64_t nonce = 0x0123456789abcdefull;
    // The second counter reaches ~0 after 20 blocks, so block 21 wraps to 0; the runs of 33, 64
    // and 100 blocks cross that wrap.
    for (const uint64_t counter : {uint64_t{0}, ~uint64_t{0} - 20}) {
        std::vector<uint8_t> single(100 * aesctr::kBlockBytes);
        // Each reference block is built alone with counter + b, which wraps in unsigned arithmetic
        // while the nonce stays fixed; this is the result a wide variant must match.
        for (size_t b = 0; b < 100; ++b) narrow.generate(roundKeys, nonce, counter + b, &single[b * 16], 1);
        for (const aesctr::Variant& variant : aesctr::AvailableVariants()) {
            for (const size_t blocks : {1u, 7u, 8u, 9u, 31u, 32u, 33u, 64u, 100u}) {
                std::vector<uint8_t> out(blocks * aesctr::kBlockBytes);
                variant.generate(roundKeys, nonce, counter, out.data(), blocks);
                // A run of `blocks` blocks must equal the same-length prefix of the one-by-one
                // reference.
                ASSERT_TRUE(std::equal(out.begin(), out.end(), single.begin()))
                    << variant.name << " " << blocks << " " << counter;
            }
        }
    }
}

class StreamTest : public ::testing::TestWithParam<FastRandom::Stream> {
protected:
    void SetUp() override {
        // The AES-CTR case is skipped where the processor lacks the instructions; ChaCha20 always
        // runs.
        if (GetParam() == FastRandom::Stream::AesCtr && !aesctr::Available()) GTEST_SKIP() << "no AES instructions";
    }
};

TEST_P(StreamTest, StreamingEqualsOneShot) {
    FastRandom::Key key{};
    key[0] = 42;
    FastRandom whole(key, 0, GetParam()), pieces(key, 0, GetParam());
    EXPECT_EQ(whole.GetStream(), GetParam());
    std::vector<uint8_t> a(5000), b(5000);
    whole.Fill(a.data(), a.size());
    size_t at = 0;
    // The uneven steps add up to 5000 and cut across internal block edges, so leftover bytes
    // carried between Fill calls are exercised.
    for (size_t step : {1u, 7u, 512u, 3u, 1500u, 1024u, 953u, 1000u}) {
        pieces.Fill(b.data() + at, step);
        at += step;
    }
    ASSERT_EQ(at, b.size());
    EXPECT_EQ(a, b);
}

// A key and nonce give their bytes again (what the read-back relies on); another nonce, another key or
// the other stream give others.
TEST_P(StreamTest, KeyAndNonceRegenerateTheSameBytes) {
    FastRandom::Key key{};
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(i * 13);
    const auto bytes = [](const FastRandom::Key& k, uint64_t nonce, FastRandom::Stream stream) {
        std::vector<uint8_t> out(3000);
        FastRandom(k, nonce, stream).Fill(out.data(), out.size());
        return out;
    };
    const std::vector<uint8_t> first = bytes(key, 9, GetParam());
    EXPECT_EQ(bytes(key, 9, GetParam()), first);
    EXPECT_NE(bytes(key, 10, GetParam()), first);
    FastRandom::Key other = key;
    // Flipping one bit of the last key byte must change the output.
    other[31] ^= 1;
    EXPECT_NE(bytes(other, 9, GetParam()), first);
    // The other stream is compared only where AES instructions exist, since otherwise there is no
    // AES-CTR output to compare.
    if (aesctr::Available()) {
        const FastRandom::Stream otherStream =
            GetParam() == FastRandom::Stream::AesCtr ? FastRandom::Stream::ChaCha20 : FastRandom::Stream::AesCtr;
        EXPECT_NE(bytes(key, 9, otherStream), first);
    }
}

TEST_P(StreamTest, BytesAreEvenlySpread) {
    // A system-seeded key keeps the check from resting on one fixed key.
    std::optional<FastRandom> system = FastRandom::FromSystem();
    ASSERT_TRUE(system);
    FastRandom::Key key{};
    system->Fill(key.data(), key.size());
    FastRandom rng(key, 0, GetParam());
    std::vector<uint8_t> bytes(1 << 20);
    rng.Fill(bytes.data(), bytes.size());
    std::array<double, 256> counts{};
    for (uint8_t b : bytes) counts[b] += 1;
    // With 1 << 20 bytes each of the 256 values is expected 4096 times.
    const double expected = bytes.size() / 256.0;
    double chi = 0;
    // Pearson's chi-square sum of squared deviations from the even count.
    for (double c : counts) chi += (c - expected) * (c - expected) / expected;
    // 255 degrees of freedom: a sound generator stays far below 400 (p < 1e-8 of exceeding it).
    EXPECT_LT(chi, 400.0);
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamTest,
                         ::testing::Values(FastRandom::Stream::ChaCha20, FastRandom::Stream::AesCtr),
                         [](const ::testing::TestParamInfo<FastRandom::Stream>& info) {
                             // Names each instance after its stream, so a failure reads as AesCtr
                             // or ChaCha20.
                             return std::string(info.param == FastRandom::Stream::AesCtr ? "AesCtr" : "ChaCha20");
                         });

TEST(FastRandom, TheEngineUsesAesCtrWhereTheProcessorHasIt) {
    // The choice of stream follows only from whether AES instructions are present.
    EXPECT_EQ(FastRandom::Fastest(), aesctr::Available() ? FastRandom::Stream::AesCtr : FastRandom::Stream::ChaCha20);
}

TEST(FastRandom, KeysAndForksGiveDifferentStreams) {
    std::optional<FastRandom> one = FastRandom::FromSystem();
    std::optional<FastRandom> two = FastRandom::FromSystem();
    ASSERT_TRUE(one && two);
    // The fork is drawn from the first generator before any of the three is read.
    FastRandom fork = one->Fork();
    std::set<std::vector<uint8_t>> seen;
    for (FastRandom* rng : {&*one, &*two, &fork}) {
        std::vector<uint8_t> bytes(64);
        rng->Fill(bytes.data(), bytes.size());
        seen.insert(bytes);
    }
    // Three distinct 64-byte outputs show that two system keys and a fork never repeat one
    // another's stream.
    EXPECT_EQ(seen.size(), 3u);
}

}  // namespace
}  // namespace wipe
