// Native tests of the pass plans: Gutmann's table byte for byte, the DoD complements, the pass counts, the pattern
// fill.
#include "wipeengine/PassPlan.h"

#include <gtest/gtest.h>

#include <vector>

#include "wipeengine/PassBuffers.h"

namespace wipe {
namespace {

// Gutmann's passes 5 to 31 as published, written out independently of the engine's table.
const char* const kGutmannFixed[] = {"55", "AA", "924924", "492492", "249249", "00",     "11",     "22",     "33",
                                     "44", "55", "66",     "77",     "88",     "99",     "AA",     "BB",     "CC",
                                     "DD", "EE", "FF",     "924924", "492492", "249249", "6DB6DB", "B6DB6D", "DB6DB6"};

// Reads two hex digits at a time, so "924924" gives the bytes 0x92, 0x49, 0x24, 0x92, 0x49, 0x24.
std::vector<uint8_t> HexBytes(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Fills length bytes from offset 0 with FillPattern, which is how each expectation sees a pattern
// from its first byte.
std::vector<uint8_t> Filled(const PassPattern& pattern, size_t length) {
    std::vector<uint8_t> bytes(length);
    FillPattern(pattern, bytes.data(), length);
    return bytes;
}

// Character, then the two extra characters of the ECE scheme. The DoD tests below expect 0x35 and
// its complement 0xCA, and then 0x7E, 0xC1 and the complement of 0xC1, 0x3E.
const DodCharacters kChars{0x35, 0x7E, 0xC1};

TEST(PassPlan, PassCountsOfEachMethod) {
    struct Case {
        int method;
        int count;
        size_t passes;
    };
    // Gutmann always gives 35 passes and DoD E always gives 3, whatever count is asked for. Random
    // takes its count from 1 to 999, and 0, 1000 or -3 give no passes; the methods 0 and 5 give an
    // empty plan.
    const Case cases[] = {{kMethodGutmann, 35, 35},
                          {kMethodGutmann, 1, 35},
                          {kMethodDodEce, 7, 7},
                          {kMethodDodE, 3, 3},
                          {kMethodDodE, 99, 3},
                          {kMethodRandom, 1, 1},
                          {kMethodRandom, 5, 5},
                          {kMethodRandom, 999, 999},
                          {kMethodRandom, 0, 0},
                          {kMethodRandom, 1000, 0},
                          {kMethodRandom, -3, 0},
                          {0, 0, 0},
                          {5, 3, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(MakePassPlan(c.method, c.count, kChars).size(), c.passes)
            << "method " << c.method << " count " << c.count;
    }
}

TEST(PassPlan, GutmannIsFourRandomTheTableAndFourRandom) {
    const PassPlan plan = MakePassPlan(kMethodGutmann, 35, kChars);
    ASSERT_EQ(plan.size(), 35u);
    // Indices 0 to 3 and 31 to 34 are the four random passes on each side of the fixed table.
    for (size_t i : {0u, 1u, 2u, 3u, 31u, 32u, 33u, 34u}) EXPECT_TRUE(plan[i].random) << "pass " << i + 1;
    // Passes 5 to 31 sit at plan indices 4 to 30 and are matched in order against the 27 entries
    // of kGutmannFixed.
    for (size_t i = 0; i < 27; ++i) {
        const PassPattern& pass = plan[4 + i];
        ASSERT_FALSE(pass.random) << "pass " << i + 5;
        const std::vector<uint8_t> expected = HexBytes(kGutmannFixed[i]);
        // Whatever the pattern's length, 12 bytes show its repetition from offset 0.
        std::vector<uint8_t> expected12;
        // For example "924924" expands to 92 49 24 repeated four times, and "55" to twelve bytes
        // of 0x55.
        for (size_t k = 0; k < 12; ++k) expected12.push_back(expected[k % expected.size()]);
        EXPECT_EQ(Filled(pass, 12), expected12) << "pass " << i + 5;
    }
}

TEST(PassPlan, DodSchemesWriteCharacterComplementRandom) {
    const PassPlan e = MakePassPlan(kMethodDodE, 3, kChars);
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0], PassPattern::Byte(0x35));
    // 0xCA is 0x35 with every bit flipped.
    EXPECT_EQ(e[1], PassPattern::Byte(0xCA));
    EXPECT_TRUE(e[2].random);

    const PassPlan ece = MakePassPlan(kMethodDodEce, 7, kChars);
    // The E passes, then 0x7E, 0xC1, 0xC1's complement 0x3E, and a final random pass.
    const PassPlan expected = {PassPattern::Byte(0x35), PassPattern::Byte(0xCA), PassPattern::Random(),
                               PassPattern::Byte(0x7E), PassPattern::Byte(0xC1), PassPattern::Byte(0x3E),
                               PassPattern::Random()};
    EXPECT_EQ(ece, expected);
}

TEST(PassPlan, RandomMethodIsAllRandom) {
    for (const PassPattern& pass : MakePassPlan(kMethodRandom, 12, kChars)) EXPECT_TRUE(pass.random);
}

TEST(PassPlan, ThreeBytePatternKeepsItsPhaseAcrossBufferChunks) {
    // Because a whole buffer is a multiple of 3, every buffer-sized chunk starts at phase 0, so
    // refilling the same buffer for the next chunk keeps the file's pattern in step.
    static_assert(kBufferSize % 3 == 0 && kBufferSize % 4096 == 0);
    const PassPattern pattern = PassPattern::Triple(0x92, 0x49, 0x24);
    const std::vector<uint8_t> buffer = Filled(pattern, kBufferSize);
    // Chunk k starts at file offset k * kBufferSize; its first byte must be what offset says.
    EXPECT_EQ(buffer[0], 0x92);
    // kBufferSize - 1 leaves 2 when divided by 3, so the last byte must be the third pattern byte,
    // 0x24.
    EXPECT_EQ(buffer[kBufferSize - 1], pattern.bytes[(kBufferSize - 1) % 3]);
    for (size_t i : {1u, 2u, 3u, 4u, 1000u, 65537u}) EXPECT_EQ(buffer[i], pattern.bytes[i % 3]) << i;
    // Lengths that are not a multiple of 3, or that are 0, are filled to exactly that length.
    for (size_t length : {0u, 1u, 2u, 5u, 7u}) EXPECT_EQ(Filled(pattern, length).size(), length);
}

}  // namespace
}  // namespace wipe
