// CRijndael: its return values, modes, chaining rule and the several-buffer operations.
#include "zelvar/crypto/CRijndael.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "tests/unit/crypto/VectorFile.h"

namespace {

using crypto::CbcBuffer;
using crypto::CRijndael;
using cryptotest::ReadVectorFile;
using cryptotest::VectorRecord;
using Bytes = std::vector<std::uint8_t>;

// 12000 bytes is exactly 750 blocks of 16 bytes, so a chunk never leaves a partial block;
// kChunkBits is 96000.
constexpr std::int32_t kChunkBytes = 12000;  // one piece of the encryption job
constexpr std::int32_t kChunkBits = 8 * kChunkBytes;

// Each byte takes the low 8 bits of one draw. Every test seeds its generator with a fixed number,
// so the keys, vectors and messages are the same on every run.
Bytes RandomBytes(std::mt19937& random, std::size_t size) {
    Bytes bytes(size);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

// Turns a key length into the Setup key-length code: 16 bytes give 0, 24 give 1 and 32 give 2. The
// table shows that codes 3 and -1 are rejected with -3.
std::int32_t KeyCode(const Bytes& key) { return static_cast<std::int32_t>(key.size() / 8) - 2; }

// Bit length of a buffer, used both as the length passed in and as the count the block calls are
// expected to return.
std::int32_t Bits(const Bytes& bytes) { return static_cast<std::int32_t>(8 * bytes.size()); }

// One row covers the Setup arguments and the value Setup should return. It also picks encryption
// or decryption, says whether the input and output pointers are null, and gives the bit length and
// the value the block call should return.
struct ReturnCase {
    const char* name;
    std::int32_t mode;
    std::int32_t direction;
    bool withKey;
    std::int32_t keyCode;
    std::int32_t expectedSetup;
    bool decryptCall;
    bool withInput;
    bool withOutput;
    std::int32_t bits;
    std::int32_t expectedResult;
};

// The rows fix an order of checks. Setup answers -1 for a mode outside 0..2, -2 for a direction
// other than 0 or 1, -3 for a bad key code and -4 for no key. A block call then answers -5 when
// not set up and -6 when the direction is wrong, and both outrank a null pointer. Null pointers, a
// length of 0 or below and anything under 128 bits give 0; otherwise the length is rounded down to
// whole blocks, so 200 gives 128. CFB1 decryption is the one call that also works on an encryption
// setup.
constexpr ReturnCase kReturnCases[] = {
    {"mode 3", 3, 0, true, 2, -1, false, true, true, 128, -5},
    {"negative mode", -1, 0, true, 2, -1, true, true, true, 128, -5},
    {"direction 2", 1, 2, true, 2, -2, false, true, true, 128, -5},
    {"key length code 3", 1, 0, true, 3, -3, false, true, true, 128, -5},
    {"key length code -1", 1, 0, true, -1, -3, false, true, true, 128, -5},
    {"no key", 1, 0, false, 2, -4, false, true, true, 128, -5},
    {"not set up outranks a missing input", 3, 0, true, 2, -1, false, false, true, 128, -5},
    {"encryption on a decryption setup", 1, 1, true, 2, 0, false, true, true, 128, -6},
    {"ECB decryption on an encryption setup", 0, 0, true, 2, 0, true, true, true, 128, -6},
    {"CBC decryption on an encryption setup", 1, 0, true, 2, 0, true, true, true, 128, -6},
    {"CFB1 decryption on an encryption setup", 2, 0, true, 2, 0, true, true, true, 128, 128},
    {"CFB1 encryption on a decryption setup", 2, 1, true, 2, 0, false, true, true, 128, -6},
    {"wrong direction outranks a missing input", 1, 1, true, 2, 0, false, false, true, 128, -6},
    {"missing input", 1, 0, true, 2, 0, false, false, true, 128, 0},
    {"missing output", 1, 1, true, 2, 0, true, true, false, 128, 0},
    {"length 0", 1, 0, true, 2, 0, false, true, true, 0, 0},
    {"negative length", 1, 1, true, 2, 0, true, true, true, -128, 0},
    {"less than one block", 0, 0, true, 0, 0, false, true, true, 127, 0},
    {"200 bits are one block", 1, 0, true, 2, 0, false, true, true, 200, 128},
    {"200 bits decrypted are one block", 1, 1, true, 1, 0, true, true, true, 200, 128},
    {"one chunk of the job", 1, 0, true, 2, 0, false, true, true, kChunkBits, kChunkBits},
};

class CRijndaelReturnTest : public testing::TestWithParam<ReturnCase> {};

// Every byte from the returned length onward must still hold the 0xEE fill, so a call that fails,
// or that rounds down, must not write past what it reports.
TEST_P(CRijndaelReturnTest, ReturnsTheDocumentedValueAndTouchesOnlyWhatItProcessed) {
    const ReturnCase& c = GetParam();
    const Bytes key(32, 0x42);
    CRijndael cipher;
    EXPECT_EQ(cipher.Setup(c.mode, c.direction, c.withKey ? key.data() : nullptr, c.keyCode, nullptr), c.expectedSetup);

    // Both buffers are one block longer than the largest length in the table, so a write beyond
    // the processed length lands in the checked tail.
    const Bytes input(kChunkBytes + 16, 0x5A);
    Bytes output(kChunkBytes + 16, 0xEE);
    const std::uint8_t* in = c.withInput ? input.data() : nullptr;
    std::uint8_t* out = c.withOutput ? output.data() : nullptr;
    const std::int32_t result =
        c.decryptCall ? cipher.DecryptBlocks(in, c.bits, out) : cipher.EncryptBlocks(in, c.bits, out);
    EXPECT_EQ(result, c.expectedResult);

    // A result of 200 bits rounded to 128 gives 16 written bytes, so bytes 16 onward must stay
    // 0xEE. Error codes and 0 give no written bytes, so the whole buffer is checked.
    const std::size_t written = result > 0 ? static_cast<std::size_t>(result / 8) : 0;
    EXPECT_TRUE(std::all_of(output.begin() + static_cast<std::ptrdiff_t>(written), output.end(),
                            [](std::uint8_t b) { return b == 0xEE; }));
    // When something was processed, its first byte is expected to differ from the fill, which
    // shows the call really wrote its output.
    if (written > 0) {
        EXPECT_NE(output[0], 0xEE);
    }
}

// Test names from gtest may hold only letters, digits and underscores, so every other character
// becomes '_'. For example, "key length code -1" becomes "key_length_code__1".
INSTANTIATE_TEST_SUITE_P(Table, CRijndaelReturnTest, testing::ValuesIn(kReturnCases),
                         [](const testing::TestParamInfo<ReturnCase>& info) {
                             std::string name = info.param.name;
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
                             return name;
                         });

// A failed Setup also clears an earlier successful one: after the -4 for a missing key, the same
// object answers -5 again.
TEST(CRijndaelTest, IsNotSetUpBeforeSetupNorAfterAFailedOne) {
    const Bytes key(32, 1);
    Bytes block(16);
    CRijndael cipher;
    EXPECT_EQ(cipher.EncryptBlocks(block.data(), 128, block.data()), -5);
    EXPECT_EQ(cipher.DecryptBlocks(block.data(), 128, block.data()), -5);
    ASSERT_EQ(cipher.Setup(1, 0, key.data(), 2, nullptr), 0);
    EXPECT_EQ(cipher.EncryptBlocks(block.data(), 128, block.data()), 128);
    EXPECT_EQ(cipher.Setup(1, 0, nullptr, 2, nullptr), -4);
    EXPECT_EQ(cipher.EncryptBlocks(block.data(), 128, block.data()), -5);
}

// Only records that have a PLAINTEXT field are used. Each is a single ECB block, and KeyCode takes
// the code from the record's key length, so 128-, 192- and 256-bit keys all pass through the same
// loop.
TEST(CRijndaelTest, Fips197KnownAnswersForAllKeyLengthCodes) {
    for (const VectorRecord& record : ReadVectorFile("fips197.txt")) {
        if (!record.Has("PLAINTEXT")) {
            continue;
        }
        SCOPED_TRACE(record.name);
        const Bytes key = record.Bytes("KEY");
        const Bytes plain = record.Bytes("PLAINTEXT");
        const Bytes cipherText = record.Bytes("CIPHERTEXT");
        CRijndael encryptor;
        CRijndael decryptor;
        ASSERT_EQ(encryptor.Setup(0, 0, key.data(), KeyCode(key), nullptr), 0);
        ASSERT_EQ(decryptor.Setup(0, 1, key.data(), KeyCode(key), nullptr), 0);
        Bytes out(16);
        EXPECT_EQ(encryptor.EncryptBlocks(plain.data(), 128, out.data()), 128);
        EXPECT_EQ(out, cipherText);
        EXPECT_EQ(decryptor.DecryptBlocks(cipherText.data(), 128, out.data()), 128);
        EXPECT_EQ(out, plain);
    }
}

// The whole multi-block message goes in one call in each direction, from the record's vector.
// Encryption and decryption each need their own object, because a setup serves only one direction.
TEST(CRijndaelTest, Sp800_38aCbcInBothDirections) {
    for (const VectorRecord& record : ReadVectorFile("sp800_38a.txt")) {
        if (record.name.find("CBC") == std::string::npos) {
            continue;
        }
        SCOPED_TRACE(record.name);
        const Bytes key = record.Bytes("KEY");
        const Bytes iv = record.Bytes("IV");
        const Bytes plain = record.Bytes("PLAINTEXT");
        const Bytes cipherText = record.Bytes("CIPHERTEXT");
        CRijndael encryptor;
        CRijndael decryptor;
        ASSERT_EQ(encryptor.Setup(1, 0, key.data(), KeyCode(key), iv.data()), 0);
        ASSERT_EQ(decryptor.Setup(1, 1, key.data(), KeyCode(key), iv.data()), 0);
        Bytes out(plain.size());
        EXPECT_EQ(encryptor.EncryptBlocks(plain.data(), Bits(plain), out.data()), Bits(plain));
        EXPECT_EQ(out, cipherText);
        EXPECT_EQ(decryptor.DecryptBlocks(cipherText.data(), Bits(cipherText), out.data()), Bits(plain));
        EXPECT_EQ(out, plain);
    }
}

// Compares the first `bits` bits, most significant bit first. Bit 9, for example, is byte 1
// shifted by 6. Both vectors must hold at least (bits + 7) / 8 bytes.
bool LeadingBitsEqual(const Bytes& a, const Bytes& b, std::uint64_t bits) {
    for (std::uint64_t i = 0; i < bits; ++i) {
        const int shift = 7 - static_cast<int>(i % 8);
        if (((a[i / 8] >> shift) & 1) != ((b[i / 8] >> shift) & 1)) {
            return false;
        }
    }
    return true;
}

// The published examples are 16 bits long, but the class processes whole blocks. CFB1 is a stream
// mode: the first bits of the output depend only on the first bits of the input, so a block that
// starts with the example's bits must start with the example's answer, whatever follows.
TEST(CRijndaelTest, Cfb1MatchesSp800_38aInBothDirectionsAndBothSetups) {
    std::mt19937 random(38);
    for (const VectorRecord& record : ReadVectorFile("sp800_38a.txt")) {
        if (record.name.find("CFB1") == std::string::npos) {
            continue;
        }
        SCOPED_TRACE(record.name);
        const Bytes key = record.Bytes("KEY");
        const Bytes iv = record.Bytes("IV");
        const std::uint64_t bits = record.Number("BITS");
        // The block starts as 16 random bytes and the example's bytes are copied over its front.
        // The examples must therefore be no longer than 16 bytes, and the bits after them stay
        // random.
        Bytes plain = RandomBytes(random, 16);
        Bytes cipherText = RandomBytes(random, 16);
        const Bytes examplePlain = record.Bytes("PLAINTEXT");
        const Bytes exampleCipher = record.Bytes("CIPHERTEXT");
        std::copy(examplePlain.begin(), examplePlain.end(), plain.begin());
        std::copy(exampleCipher.begin(), exampleCipher.end(), cipherText.begin());

        CRijndael encryptor;
        ASSERT_EQ(encryptor.Setup(2, 0, key.data(), KeyCode(key), iv.data()), 0);
        Bytes out(16);
        EXPECT_EQ(encryptor.EncryptBlocks(plain.data(), 128, out.data()), 128);
        EXPECT_TRUE(LeadingBitsEqual(out, exampleCipher, bits)) << cryptotest::ToHex(out.data(), 16);

        // The table allows CFB1 decryption on either setup direction, so the published answer is
        // checked on both.
        for (std::int32_t direction : {0, 1}) {
            CRijndael decryptor;
            ASSERT_EQ(decryptor.Setup(2, direction, key.data(), KeyCode(key), iv.data()), 0);
            EXPECT_EQ(decryptor.DecryptBlocks(cipherText.data(), 128, out.data()), 128);
            EXPECT_TRUE(LeadingBitsEqual(out, examplePlain, bits)) << "direction " << direction;
        }
    }
}

TEST(CRijndaelTest, DecryptionUndoesEncryptionInPlaceInEveryModeAndKeyLength) {
    std::mt19937 random(7);
    for (std::int32_t mode : {0, 1, 2}) {
        for (std::int32_t code : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", key length code " << code);
            const Bytes key = RandomBytes(random, 16 + 8 * code);
            const Bytes iv = RandomBytes(random, 16);
            // CFB1 runs on 3 blocks and the other modes run on one full chunk.
            const Bytes plain = RandomBytes(random, mode == 2 ? 48 : kChunkBytes);
            CRijndael encryptor;
            CRijndael decryptor;
            ASSERT_EQ(encryptor.Setup(mode, 0, key.data(), code, iv.data()), 0);
            ASSERT_EQ(decryptor.Setup(mode, 1, key.data(), code, iv.data()), 0);

            Bytes separate(plain.size());
            Bytes inPlace = plain;
            ASSERT_EQ(encryptor.EncryptBlocks(plain.data(), Bits(plain), separate.data()), Bits(plain));
            // The same encryptor is used a second time and must give the same result as its first
            // call. That holds only because each call starts again from the stored vector, and it
            // also shows that in-place output matches separate output.
            ASSERT_EQ(encryptor.EncryptBlocks(inPlace.data(), Bits(plain), inPlace.data()), Bits(plain));
            EXPECT_EQ(inPlace, separate);
            // Guards against a call that returns the right length but copies its input unchanged.
            EXPECT_NE(separate, plain);

            ASSERT_EQ(decryptor.DecryptBlocks(inPlace.data(), Bits(plain), inPlace.data()), Bits(plain));
            ASSERT_EQ(decryptor.DecryptBlocks(separate.data(), Bits(plain), separate.data()), Bits(plain));
            EXPECT_EQ(inPlace, plain);
            EXPECT_EQ(separate, plain);
        }
    }
}

// Setup gets a null vector here. If a block of CBC matches ECB, the null vector behaved as all
// zeros: XOR with zero leaves the first block as it was before the cipher.
TEST(CRijndaelTest, WithAZeroVectorOneCbcBlockIsTheEcbBlock) {
    const Bytes key(32, 0x33);
    const Bytes block(16, 0x99);
    CRijndael cbc;
    CRijndael ecb;
    ASSERT_EQ(cbc.Setup(1, 0, key.data(), 2, nullptr), 0);
    ASSERT_EQ(ecb.Setup(0, 0, key.data(), 2, nullptr), 0);
    Bytes fromCbc(16);
    Bytes fromEcb(16);
    EXPECT_EQ(cbc.EncryptBlocks(block.data(), 128, fromCbc.data()), 128);
    EXPECT_EQ(ecb.EncryptBlocks(block.data(), 128, fromEcb.data()), 128);
    EXPECT_EQ(fromCbc, fromEcb);
}

// Every call chains from the stored vector again, which is what lets the job encrypt each
// 12000-byte piece on its own.
TEST(CRijndaelTest, EveryCallStartsTheChainAgain) {
    std::mt19937 random(11);
    const Bytes key = RandomBytes(random, 32);
    const Bytes plain = RandomBytes(random, 2 * kChunkBytes);
    CRijndael cipher;
    ASSERT_EQ(cipher.Setup(1, 0, key.data(), 2, nullptr), 0);

    Bytes whole(plain.size());
    ASSERT_EQ(cipher.EncryptBlocks(plain.data(), Bits(plain), whole.data()), Bits(plain));
    Bytes halves(plain.size());
    ASSERT_EQ(cipher.EncryptBlocks(plain.data(), kChunkBits, halves.data()), kChunkBits);
    ASSERT_EQ(cipher.EncryptBlocks(plain.data() + kChunkBytes, kChunkBits, halves.data() + kChunkBytes), kChunkBits);
    Bytes secondAlone(kChunkBytes);
    ASSERT_EQ(cipher.EncryptBlocks(plain.data() + kChunkBytes, kChunkBits, secondAlone.data()), kChunkBits);

    EXPECT_TRUE(std::equal(halves.begin(), halves.begin() + kChunkBytes, whole.begin()));
    // Inside one call, the second half chains from the last ciphertext block of the first half.
    // The separate call restarted from the stored vector, so the two results must differ.
    EXPECT_FALSE(std::equal(halves.begin() + kChunkBytes, halves.end(), whole.begin() + kChunkBytes));
    // The separate call and the second of the two half calls both start from the stored vector, so
    // they agree byte for byte.
    EXPECT_TRUE(std::equal(secondAlone.begin(), secondAlone.end(), halves.begin() + kChunkBytes));
}

TEST(CRijndaelBuffersTest, GiveWhatOneCallPerBufferGivesInEveryMode) {
    std::mt19937 random(13);
    // CBC runs on 11 buffers of one chunk each; ECB and CFB1 run on 3 buffers of 256 bits. The
    // expected result for each buffer is made by one EncryptBlocks call on that buffer alone.
    for (std::int32_t mode : {1, 0, 2}) {
        const std::size_t bufferCount = mode == 1 ? 11 : 3;
        const std::int32_t bits = mode == 1 ? kChunkBits : 256;
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        const Bytes key = RandomBytes(random, 32);
        CRijndael encryptor;
        CRijndael decryptor;
        ASSERT_EQ(encryptor.Setup(mode, 0, key.data(), 2, nullptr), 0);
        ASSERT_EQ(decryptor.Setup(mode, 1, key.data(), 2, nullptr), 0);

        std::vector<Bytes> plain;
        std::vector<Bytes> work;
        std::vector<Bytes> expected;
        std::vector<CbcBuffer> buffers;
        for (std::size_t b = 0; b < bufferCount; ++b) {
            plain.push_back(RandomBytes(random, static_cast<std::size_t>(bits / 8)));
            expected.emplace_back(plain[b].size());
            ASSERT_EQ(encryptor.EncryptBlocks(plain[b].data(), bits, expected[b].data()), bits);
            work.push_back(plain[b]);
        }
        for (Bytes& buffer : work) {
            // Both pointers of each entry name the same buffer, so EncryptBuffers and
            // DecryptBuffers work in place on `work`.
            buffers.push_back({buffer.data(), buffer.data()});
        }
        EXPECT_EQ(crypto::EncryptBuffers(encryptor, buffers, bits), bits);
        EXPECT_EQ(work, expected);
        EXPECT_EQ(crypto::DecryptBuffers(decryptor, buffers, bits), bits);
        EXPECT_EQ(work, plain);
    }
}

TEST(CRijndaelBuffersTest, ReturnTheBlockCallsValuesAndTouchNothingOnAMissingBuffer) {
    const Bytes key(32, 9);
    CRijndael encryptor;
    CRijndael notSetUp;
    ASSERT_EQ(encryptor.Setup(1, 0, key.data(), 2, nullptr), 0);
    Bytes first(32, 0xEE);
    Bytes second(32, 0xEE);
    const Bytes untouched = first;
    const std::vector<CbcBuffer> withGap{{first.data(), first.data()}, {second.data(), nullptr}};
    const std::vector<CbcBuffer> complete{{first.data(), first.data()}, {second.data(), second.data()}};

    // An empty list answers 0.
    EXPECT_EQ(crypto::EncryptBuffers(encryptor, {}, 256), 0);
    // A list with a null pointer answers 0 and leaves even its first, complete entry unwritten, as
    // the checks below show, so the whole list is checked before any buffer is processed.
    EXPECT_EQ(crypto::EncryptBuffers(encryptor, withGap, 256), 0);
    // A cipher that is not set up gives -5 for the whole list.
    EXPECT_EQ(crypto::EncryptBuffers(notSetUp, complete, 256), -5);
    // Decryption on an encryption setup gives -6.
    EXPECT_EQ(crypto::DecryptBuffers(encryptor, complete, 256), -6);
    EXPECT_EQ(crypto::EncryptBuffers(encryptor, complete, 0), 0);
    EXPECT_EQ(first, untouched);
    EXPECT_EQ(second, untouched);
    // A length of 200 bits processes 128 bits in each buffer. Both buffers start as the same 0xEE
    // block and each one restarts from the stored vector, so their first blocks come out equal and
    // bytes 16 to 31 keep the fill.
    EXPECT_EQ(crypto::EncryptBuffers(encryptor, complete, 200), 128);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(std::equal(first.begin() + 16, first.end(), untouched.begin() + 16));
}

}  // namespace
