// Reading back the last pass: buffers regenerate from their seed, and a read-back that passes is shown able to fail
// (a byte that landed wrong, a read that fails) for contents, cluster tips, streams and free-space fill files.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/unit/wipeengine/JobHarness.h"
#include "wipeengine/FreeSpaceWiper.h"
#include "wipeengine/PassBuffers.h"
#include "wipeengine/PassVerifier.h"
#include "wipeengine/PassWriter.h"

namespace wipe::testing {
namespace {

// A key whose byte i is seed * 31 + i, wrapped to 8 bits, so each seed gives a different fixed
// key; seed 1 starts 31, 32, 33 and so on.
FastRandom::Key KeyOf(uint8_t seed) {
    FastRandom::Key key{};
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(seed * 31 + i);
    return key;
}

// The expected contents of buffer number `number`, made directly by FillSeededBuffer, so a pipe or
// PassBuffers can be checked against it without relying on them.
std::vector<uint8_t> Seeded(const FastRandom::Key& key, uint64_t number, size_t length,
                            FastRandom::Stream stream = FastRandom::Fastest()) {
    std::vector<uint8_t> bytes(length);
    FillSeededBuffer(key, number, bytes.data(), length, stream);
    return bytes;
}

// The streams this processor runs: the engine's choice and ChaCha20, its fallback.
std::vector<FastRandom::Stream> Streams() {
    // ChaCha20 is always tested, and Fastest() is added only when it differs, so the list holds
    // one or two streams.
    std::vector<FastRandom::Stream> streams = {FastRandom::Stream::ChaCha20};
    if (FastRandom::Fastest() != FastRandom::Stream::ChaCha20) streams.push_back(FastRandom::Fastest());
    return streams;
}

TEST(SeededBuffers, EveryBufferOfAPipeRegeneratesFromTheKeyAndItsNumberWhicheverThreadFilledIt) {
    constexpr size_t kSize = 3 * 4096;
    const FastRandom::Key key = KeyOf(1);
    for (const FastRandom::Stream stream : Streams()) {
        // With three producers the buffers may be filled on different threads, yet Next() must
        // still hand out buffer n as Seeded(key, n), so its order and contents are the same as
        // with one producer.
        for (const unsigned producers : {1u, 3u}) {
            RandomPipe pipe(key, kSize, producers, stream);
            // Forty buffers is many times the number of producers, so each producer fills more
            // than one.
            for (uint64_t n = 0; n < 40; ++n) {
                const uint8_t* buffer = pipe.Next();
                ASSERT_EQ(std::vector<uint8_t>(buffer, buffer + kSize), Seeded(key, n, kSize, stream))
                    << producers << " " << n;
            }
        }
    }
    // A shorter chunk of a buffer is the start of the whole one, at any length.
    const std::vector<uint8_t> whole = Seeded(key, 5, kSize);
    // Lengths on either side of 64, 512 and 4096, and a length of 0, must each give exactly the
    // start of buffer 5, so a read-back of a short last chunk can regenerate it.
    for (const size_t length : {0u, 1u, 63u, 64u, 511u, 512u, 513u, 4095u, 4097u}) {
        const std::vector<uint8_t> part = Seeded(key, 5, length);
        EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin())) << length;
    }
    // Changing either the number or the key must change the bytes; otherwise a record could not
    // tell two buffers apart.
    EXPECT_NE(Seeded(key, 5, 64), Seeded(key, 6, 64));
    EXPECT_NE(Seeded(key, 5, 64), Seeded(KeyOf(2), 5, 64));
}

TEST(SeededBuffers, PassBuffersHandOutNumberedBuffersOfAFreshKeyPerPass) {
    constexpr size_t kSize = 3 * 4096;
    // In place (a pass within one buffer, or any of AES-CTR) and through the pipe (a longer one of
    // ChaCha20) alike.
    for (const auto& [stream, passLength] :
         {std::pair{FastRandom::Stream::ChaCha20, uint64_t{100}}, std::pair{FastRandom::Stream::ChaCha20, 10 * kSize},
          std::pair{FastRandom::Fastest(), uint64_t{100}}, std::pair{FastRandom::Fastest(), 10 * kSize}}) {
        // Generator built from KeyOf(3), starting at 0, on the stream of this case, with buffers
        // of three 4096-byte blocks.
        PassBuffers buffers(FastRandom(KeyOf(3), 0, stream), kSize);
        // BeginPass draws the key of this pass; PassKey exposes it so the expected bytes can be
        // rebuilt independently.
        buffers.BeginPass(PassPattern::Random(), passLength);
        const FastRandom::Key key = buffers.PassKey();
        for (uint64_t n = 0; n < 3; ++n) {
            // A 100-byte pass is handed out in 100-byte chunks, and a pass of ten buffers in whole
            // buffers.
            const size_t length = passLength < kSize ? 100 : kSize;
            const uint8_t* chunk = buffers.Next(length);
            // LastBuffer is the number of the chunk just handed out, 0, 1 and then 2, which is
            // what lets a read-back regenerate that chunk.
            EXPECT_EQ(buffers.LastBuffer(), n);
            EXPECT_EQ(std::vector<uint8_t>(chunk, chunk + length), Seeded(key, n, length, stream))
                << passLength << " " << n;
        }
        buffers.EndPass();
        buffers.BeginPass(PassPattern::Random(), passLength);
        // A second pass must draw a different key from the first, even from the same PassBuffers.
        EXPECT_NE(buffers.PassKey(), key);
        buffers.EndPass();
    }
}

// A pass written with a record, then read back, over ranges that do not start at 0 (the phase of a
// three-byte pattern must follow every range) and in chunks smaller than a range.
struct PassCase {
    const char* name;
    PassPattern pattern;
    bool flip = false;      // a byte lands wrong
    bool readFail = false;  // a read fails
    // Expected result of VerifyPass; each case that flips a byte or fails a read sets it to false.
    bool verified = true;
};

class VerifyPassTest : public ::testing::TestWithParam<PassCase> {};

// ReadBack returns void because the ASSERT macros of gtest can only return from a void function.
void ReadBack(const PassCase& c, FastRandom::Stream stream);

TEST_P(VerifyPassTest, ReadsBackWhatThePassWrote) {
    const PassCase& c = GetParam();
    for (const FastRandom::Stream stream : Streams()) {
        SCOPED_TRACE(static_cast<int>(stream));
        ReadBack(c, stream);
    }
}

// Writes one pass over two ranges of a 40000-byte file, then reads it back through the record of
// that pass.
void ReadBack(const PassCase& c, FastRandom::Stream stream) {
    FakeWipeFs fs;
    fs.AddFile("C:\\f", std::vector<uint8_t>(40000, 0x5A));
    // Ranges are (offset, length), so the second one covers 8192 up to 38192 and offset 30001
    // falls inside it.
    if (c.flip) fs.landsWrong.push_back({"C:\\f", 30001});
    // Offset 100 lies in the first range, so the read-back meets the failed read early.
    if (c.readFail) fs.readFails.push_back({"C:\\f", 100});
    PassBuffers buffers(FastRandom(KeyOf(4), 0, stream), 3 * 4096);
    Progress progress;
    std::atomic<bool> stop{false};
    WipeEnv env{fs, buffers, progress, stop};
    std::unique_ptr<WipeFile> file;
    ASSERT_EQ(fs.OpenForWipe(u"C:\\f", file), FsStatus::Ok);
    PassRecord record;
    {
        // The scope attaches record to env for as long as it lives; env.record is null again once
        // it ends.
        const RecordingScope recording(env, &record);
        ASSERT_EQ(WriteRanges(env, *file, {{0, 5000}, {8192, 30000}}, c.pattern).result, PassResult::Done);
    }
    EXPECT_EQ(env.record, nullptr);
    // 5000 plus 30000 bytes; the gap from 5000 to 8192 was never written and is not counted.
    EXPECT_EQ(record.Bytes(), 35000u);
    EXPECT_EQ(record.Stream(), stream);
    // The file is read back through the same handle, with only the record to say what should be
    // there.
    EXPECT_EQ(VerifyPass(env, *file, record), c.verified);
    // Every read went past the cache, aligned (the fake refuses any other).
    EXPECT_FALSE(fs.uncachedReads.empty());
}

// Each test is named after its case's name field; every flipped or failing case expects false.
INSTANTIATE_TEST_SUITE_P(Passes, VerifyPassTest,
                         ::testing::Values(PassCase{"Pattern", PassPattern::Triple(0x92, 0x49, 0x24)},
                                           PassCase{"PatternFlipped", PassPattern::Triple(0x92, 0x49, 0x24), true,
                                                    false, false},
                                           PassCase{"Byte", PassPattern::Byte(0x00)},
                                           PassCase{"ByteFlipped", PassPattern::Byte(0x00), true, false, false},
                                           PassCase{"Random", PassPattern::Random()},
                                           PassCase{"RandomFlipped", PassPattern::Random(), true, false, false},
                                           PassCase{"RandomReadFails", PassPattern::Random(), false, true, false}),
                         [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.name); });

TEST(VerifyPass, AFillThatEndedInSmallerChunksAtAFullDiskReadsBackToo) {
    FakeWipeFs fs;
    // 2 * 12288 + 4096 + 1000 = 29672 bytes, which is two whole buffers followed by a part buffer.
    fs.capacity = 3 * 4096 * 2 + 4096 + 1000;  // the last chunks land in part
    fs.AddFolder("C:\\t");
    PassBuffers buffers(FastRandom(KeyOf(5)), 3 * 4096);
    Progress progress;
    std::atomic<bool> stop{false};
    WipeEnv env{fs, buffers, progress, stop};
    for (const PassPattern& pattern : {PassPattern::Triple(1, 2, 3), PassPattern::Random()}) {
        std::unique_ptr<WipeFile> file;
        ASSERT_EQ(fs.CreateTemp(u"C:\\t\\x", file), FsStatus::Ok);
        PassRecord record;
        {
            const RecordingScope recording(env, &record);
            // The 1 GiB limit is far beyond the capacity, so the fill can only end at DiskFull.
            EXPECT_EQ(FillUntilFull(env, *file, 1u << 30, pattern, 512).result, PassResult::DiskFull);
        }
        uint64_t size = 0;
        ASSERT_EQ(file->Size(size), FsStatus::Ok);
        // Only the bytes that landed are recorded, so the record matches the file's size on disk.
        EXPECT_EQ(record.Bytes(), size);
        EXPECT_NE(size % (3 * 4096), 0u);  // the last chunk landed in part
        EXPECT_TRUE(VerifyPass(env, *file, record));
        (*fs.Data("C:\\t\\x"))[record.Bytes() - 1] ^= 0x40;
        EXPECT_FALSE(VerifyPass(env, *file, record));
        // The handle is closed before the file is removed, so the next pattern starts again with
        // the whole free space.
        file.reset();
        ASSERT_EQ(fs.RemoveFile(u"C:\\t\\x"), FsStatus::Ok);
    }
}

// A pass of many chunks is read ahead of its comparison: a fault in the first, a middle or the last
// chunk is still caught, a failed read ends the check, and a stop ends it having read no more than
// the few blocks kept ahead.
TEST(VerifyPass, ReadAheadCatchesAFaultInAnyChunkAndStopsWithTheCheck) {
    constexpr size_t kChunk = 3 * 4096;
    // Twenty buffers of 12288 bytes plus 100, which is 245860 bytes ending in a short chunk.
    constexpr uint64_t kLength = 20 * kChunk + 100;
    struct Case {
        int64_t flip;  // where a byte lands wrong; -1: nowhere
        bool readFails;
        bool stopAfterFirst;
        bool verified;
    };
    // A clean pass; a wrong byte at offset 0, at 10 * 12288 + 5 = 122885 and at the last byte; a
    // failed read; and a stop after the first checked chunk.
    const Case cases[] = {{-1, false, false, true},
                          {0, false, false, false},
                          {10 * kChunk + 5, false, false, false},
                          {static_cast<int64_t>(kLength) - 1, false, false, false},
                          {-1, true, false, false},
                          {-1, false, true, false}};
    for (const FastRandom::Stream stream : Streams()) {
        for (const PassPattern& pattern : {PassPattern::Random(), PassPattern::Triple(0x92, 0x49, 0x24)}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(::testing::Message() << static_cast<int>(stream) << " " << pattern.random << " " << c.flip
                                                  << " " << c.readFails << " " << c.stopAfterFirst);
                FakeWipeFs fs;
                fs.AddFile("C:\\f", std::vector<uint8_t>(kLength, 0));
                if (c.flip >= 0) fs.landsWrong.push_back({"C:\\f", static_cast<uint64_t>(c.flip)});
                // 7 * 12288 = 86016, where the eighth chunk begins.
                if (c.readFails) fs.readFails.push_back({"C:\\f", 7 * kChunk});
                PassBuffers buffers(FastRandom(KeyOf(6), 0, stream), kChunk);
                Progress progress;
                std::atomic<bool> stop{false};
                WipeEnv env{fs, buffers, progress, stop};
                std::unique_ptr<WipeFile> file;
                ASSERT_EQ(fs.OpenForWipe(u"C:\\f", file), FsStatus::Ok);
                PassRecord record;
                {
                    const RecordingScope recording(env, &record);
                    ASSERT_EQ(WritePass(env, *file, kLength, pattern).result, PassResult::Done);
                }
                uint64_t checked = 0;
                // The callback gets the running count of bytes checked; setting stop inside it
                // ends the check.
                EXPECT_EQ(VerifyPass(env, *file, record,
                                     [&](uint64_t bytes) {
                                         checked = bytes;
                                         if (c.stopAfterFirst) stop = true;
                                     }),
                          c.verified);
                if (c.verified) {
                    // The last report of a clean pass counts every byte written.
                    EXPECT_EQ(checked, kLength);
                }
                if (c.stopAfterFirst) {
                    EXPECT_EQ(checked, kChunk);
                    EXPECT_LE(fs.uncachedReads.size(), 5u);  // the chunk checked and the few read ahead
                }
            }
        }
    }
}

const std::string kFile = "C:\\d\\secret.txt";
// The alternate stream of kFile, named as the fake keeps it among the file's streams.
const std::string kStream = kFile + ":alt:$DATA";

// The shredder with the read-back on: a fault anywhere in what the last pass wrote keeps the file,
// reported as failed by its read-back; without the option nothing is read back, as before.
struct ShredCase {
    const char* name;
    uint32_t options;
    // An empty path means that no fault is injected.
    std::string faultPath;
    uint64_t faultOffset = 0;
    // Picks readFails over landsWrong for the fault.
    bool readFault = false;
    // Expected outcome: kept in place and reported as failing its read-back, otherwise destroyed.
    bool kept = true;
};

class VerifiedShredTest : public ::testing::TestWithParam<ShredCase> {};

TEST_P(VerifiedShredTest, AFaultInTheLastPassKeepsTheFile) {
    const ShredCase& c = GetParam();
    // Random runs its one pass; DoD E runs three passes even though 1 is asked for.
    for (const int method : {kMethodRandom, kMethodDodE}) {
        SCOPED_TRACE(method);
        JobHarness h;
        h.fs.AddFolder("C:\\d");
        h.fs.AddFile(kFile, std::vector<uint8_t>(5000, 'g'));
        h.fs.nodes[kFile].streams[":alt:$DATA"] = std::vector<uint8_t>(3000, 's');
        if (!c.faultPath.empty()) {
            (c.readFault ? h.fs.readFails : h.fs.landsWrong).push_back({c.faultPath, c.faultOffset});
        }
        std::string statusWhileReading;
        // Holds the status shown at the latest read, which is the status during the read-back.
        h.fs.onRead = [&](const std::string&, uint64_t, size_t) { statusWhileReading = h.progress.Snapshot().status; };
        const JobReport report = h.Run(method, 1, c.options, {kFile});
        const bool verify = (c.options & kOptionVerify) != 0;
        if (c.kept) {
            EXPECT_EQ(report.notDestroyed, W(std::vector<std::string>{kFile}));
            EXPECT_EQ(report.verifyFailed, W(std::vector<std::string>{kFile}));
            ASSERT_TRUE(h.fs.Exists(kFile));
            EXPECT_EQ(h.fs.Data(kFile)->size(), 5000u);  // at its length, not truncated
        } else {
            EXPECT_TRUE(report.notDestroyed.empty());
            EXPECT_TRUE(report.verifyFailed.empty());
            EXPECT_FALSE(h.fs.Exists(kFile));
        }
        // Uncached reads occur exactly when the read-back option is on.
        EXPECT_EQ(h.fs.uncachedReads.empty(), !verify);
        if (verify) {
            const uint32_t passes = method == kMethodDodE ? 3 : 1;
            EXPECT_EQ(statusWhileReading, VerifyStatus(passes, passes));
            EXPECT_EQ(statusWhileReading, passes == 3 ? "Prüfe Durchgang 3 von 3" : "Prüfe Durchgang 1 von 1");
        }
    }
}

constexpr uint32_t kVerify = kOptionVerify;
constexpr uint32_t kAll = kOptionVerify | kOptionClusterTips | kOptionStreams;

// Offset 7000 is past the 5000 bytes of data but within the 8192 trimmed for it, so only a tip
// wipe writes there; without tips that fault is never written or read, and the file goes.
INSTANTIATE_TEST_SUITE_P(
    Faults, VerifiedShredTest,
    ::testing::Values(ShredCase{"Clean", kAll, "", 0, false, false}, ShredCase{"ContentByte", kVerify, kFile, 2500},
                      ShredCase{"ContentRead", kVerify, kFile, 4096, true},
                      ShredCase{"ClusterTip", kVerify | kOptionClusterTips, kFile, 7000},
                      ShredCase{"Stream", kVerify | kOptionStreams, kStream, 10},
                      ShredCase{"TipIgnoredWithoutTips", kVerify, kFile, 7000, false, false},
                      ShredCase{"NotAskedFor", kOptionClusterTips | kOptionStreams, kFile, 2500, false, false}),
    [](const ::testing::TestParamInfo<ShredCase>& info) { return std::string(info.param.name); });

TEST(VerifiedFreeSpace, AFillFileThatDoesNotReadBackFailsTheDriveAndStillGoes) {
    const std::string fill = "C:\\ZelvarFreiraum.tmp\\zv00000000.tmp";
    for (const bool fault : {false, true}) {
        SCOPED_TRACE(fault);
        JobHarness h;
        // 1 MiB plus five 4096-byte blocks of capacity.
        h.fs.capacity = (1u << 20) + 5 * 4096;
        h.fs.AddFolder("C:\\docs");
        // A wrong byte at offset 4097 of the first fill file.
        if (fault) h.fs.landsWrong.push_back({fill, 4097});
        const JobReport report = h.Run(kMethodRandom, 1, kOptionVerify, {"C:\\"}, kActionFreeSpace);
        // Both lists name the drive, as one item, only when the fault was injected.
        EXPECT_EQ(report.verifyFailed.size(), fault ? 1u : 0u);
        EXPECT_EQ(report.notDestroyed.size(), fault ? 1u : 0u);
        for (const auto& [path, node] : h.fs.nodes) EXPECT_NE(path.rfind("C:\\ZelvarFreiraum.tmp", 0), 0u) << path;
        bool readFill = false;
        // In both cases the fill file must have been read past the cache, so the check really ran.
        for (const std::string& read : h.fs.uncachedReads) readFill = readFill || read.rfind(fill, 0) == 0;
        EXPECT_TRUE(readFill);
    }
}

}  // namespace
}  // namespace wipe::testing
