// The encrypted file format: the known-answer pair kept as test data, key derivation and target names.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "platform/os/fake/FakeOs.h"
#include "tests/unit/crypt/CryptTestSupport.h"
#include "tests/unit/support/RecordingView.h"
#include "tests/unit/support/U8.h"
#include "zelvar/crypt/CryptFormat.h"
#include "zelvar/crypt/CryptJob.h"

namespace zelvar::crypt {
namespace {

using testing_support::RecordingView;
using testing_support::U8;

std::string ReadData(const std::string& name) {
    std::ifstream in(std::string(ZELVAR_CRYPT_DATA_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pairs were made by data/make_known_answer.py from the published algorithms alone (its own
// SHA-1 from a zero chaining value, openssl's AES), so they check salts, key layout, chunking, the
// tail block and the tail keystream at once. The second password holds umlauts, sharp s, the euro
// sign and typographic marks: files encrypted under such passwords must keep opening, so each must
// stay one Windows-1252 byte in the keys.
// Both were also checked against the job as it was while the password fields were ANSI fields.
struct KnownAnswer {
    const char8_t* password;  // as typed
    const char* encryptedFile;
};
constexpr KnownAnswer kKnownAnswers[] = {
    {u8"Geheim-Wort 4", "source.bin.orv"},
    {u8"Schlüssel Äß €5 «Œ» – Paß", "source.bin.cp1252.orv"},
};

CryptOutcome RunJob(os::FakeOs& system, Direction direction, const std::string& file, const std::string& password) {
    RecordingView view;
    bool cancel = false;
    CryptJob job(system, view, cancel, CryptJobInput{direction, {file}, false});
    return job.Run(password);
}

TEST(CryptFormatTest, KnownAnswerPairsEncryptAndDecrypt) {
    const std::string source = ReadData("source.bin");
    ASSERT_EQ(source.size(), 3 * kChunkBytes + 777);
    for (const KnownAnswer& known : kKnownAnswers) {
        const std::string encrypted = ReadData(known.encryptedFile);
        ASSERT_EQ(encrypted.size(), source.size()) << known.encryptedFile;

        os::FakeOs system;
        system.AddDrive('C');
        system.AddFile("C:\\kat\\source.bin", source);
        EXPECT_EQ(RunJob(system, Direction::Encrypt, "C:\\kat\\source.bin", U8(known.password)).completed.size(), 1u);
        EXPECT_EQ(system.FileContent("C:\\kat\\source.bin.orv"), encrypted) << known.encryptedFile;

        os::FakeOs other;
        other.AddDrive('C');
        other.AddFile("C:\\kat\\source.bin.orv", encrypted);
        const CryptOutcome decrypted = RunJob(other, Direction::Decrypt, "C:\\kat\\source.bin.orv", U8(known.password));
        EXPECT_EQ(decrypted.completed.size(), 1u);
        EXPECT_FALSE(decrypted.passwordConverted);
        EXPECT_EQ(other.FileContent("C:\\kat\\source.bin"), source) << known.encryptedFile;
    }
}

TEST(CryptFormatTest, KeysDependOnEveryPasswordByteAndDiffer) {
    CryptKeys a, b, c;
    DeriveKeys("abcd", a);
    DeriveKeys("abce", b);
    DeriveKeys("abcd", c);
    EXPECT_NE(0, std::memcmp(a.dataKey, a.tailKey, kKeyBytes));
    EXPECT_NE(0, std::memcmp(a.dataKey, b.dataKey, kKeyBytes));
    EXPECT_NE(0, std::memcmp(a.tailKey, b.tailKey, kKeyBytes));
    EXPECT_EQ(0, std::memcmp(a.dataKey, c.dataKey, kKeyBytes));
    EXPECT_EQ(0, std::memcmp(a.tailKey, c.tailKey, kKeyBytes));
}

struct NameCase {
    const char* source;
    Direction direction;
    std::optional<std::string> target;
};

class TargetPathTest : public testing::TestWithParam<NameCase> {};

TEST_P(TargetPathTest, FollowsTheNamingRules) {
    EXPECT_EQ(TargetPath(GetParam().source, GetParam().direction), GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TargetPathTest,
    testing::Values(NameCase{"C:\\a\\brief.doc", Direction::Encrypt, "C:\\a\\brief.doc.orv"},
                    NameCase{"C:\\a\\brief.doc.orv", Direction::Encrypt, "C:\\a\\brief.doc.orv.orv"},
                    NameCase{"C:\\a\\noext", Direction::Encrypt, "C:\\a\\noext.orv"},
                    NameCase{"C:\\a\\brief.doc.orv", Direction::Decrypt, "C:\\a\\brief.doc"},
                    NameCase{"C:\\a\\brief.doc.orv.orv", Direction::Decrypt, "C:\\a\\brief.doc.orv"},
                    NameCase{"C:\\a\\bild.jpg", Direction::Decrypt, "C:\\a\\bild"},
                    NameCase{"C:\\a\\name.", Direction::Decrypt, "C:\\a\\name"},
                    NameCase{"C:\\a\\noext", Direction::Decrypt, std::nullopt},
                    NameCase{"C:\\ordner.v2\\noext", Direction::Decrypt, std::nullopt},
                    NameCase{"C:\\a\\.orv", Direction::Decrypt, std::nullopt},
                    NameCase{"C:noext", Direction::Decrypt, std::nullopt}));

TEST(CryptFormatTest, TailKeystreamIsTheSameForBothDirectionsAndDependsOnThePassword) {
    CryptKeys keys, otherKeys;
    DeriveKeys("abcd", keys);
    DeriveKeys("abcE", otherKeys);
    static std::uint8_t first[kChunkBytes], second[kChunkBytes], other[kChunkBytes], block[kChunkBytes];
    ASSERT_TRUE(MakeTailKeystream(keys, first));
    ASSERT_TRUE(MakeTailKeystream(keys, second));
    ASSERT_TRUE(MakeTailKeystream(otherKeys, other));
    FillTailBlock(block);
    EXPECT_EQ(0, std::memcmp(first, second, kChunkBytes));
    EXPECT_NE(0, std::memcmp(first, other, kChunkBytes));
    EXPECT_NE(0, std::memcmp(first, block, kChunkBytes));
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[257], 1);
    EXPECT_EQ(block[kChunkBytes - 1], (kChunkBytes - 1) & 0xFF);
}

}  // namespace
}  // namespace zelvar::crypt
