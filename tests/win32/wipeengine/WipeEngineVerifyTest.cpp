// The read-back of the last pass on real files under Wine, the unbuffered reads it rests on, and the drive query
// and trim that answer or step aside cleanly.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/win32/DriveMedia.h"
#include "tests/win32/wipeengine/WinTestFiles.h"
#include "wipeengine/AlignedBuffer.h"
#include "wipeengine/Paths.h"
#include "wipeengine/WipeFs.h"

namespace wipe::wintest {
namespace {

// Runs a verified job to its end, noting every status text it showed.
std::vector<std::string> RunVerified(Engine& engine, int method, int passes, int options,
                                     const std::vector<std::string>& items, std::vector<std::string>& notDestroyed) {
    const ZvContext c = engine.Start(method, passes, options | ZV_OPT_VERIFY, items);
    EXPECT_NE(c, 0u);
    std::vector<std::string> statuses;
    while (c != 0 && engine.Active(c)) {
        const std::string status = engine.Text(engine.holeloeschnachricht_, c);
        if (statuses.empty() || statuses.back() != status) statuses.push_back(status);
        Sleep(5);
    }
    notDestroyed = engine.NotDestroyed(c);
    EXPECT_EQ(engine.destroybuild_(c), 0);
    return statuses;
}

bool Saw(const std::vector<std::string>& statuses, const std::string& text) {
    return std::find(statuses.begin(), statuses.end(), text) != statuses.end();
}

TEST(WipeEngineVerify, AOneGibFileIsReadBackAndDestroyed) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Bound());
    TempFolder work;
    const std::string big = work / "gross.bin";
    WriteFileBytes(big, std::vector<uint8_t>(1u << 30, 'G'));
    std::vector<std::string> notDestroyed;
    const std::vector<std::string> statuses = RunVerified(engine, ZV_METHOD_RANDOM, 1, 0x01, {big}, notDestroyed);
    EXPECT_TRUE(notDestroyed.empty());
    EXPECT_FALSE(PathExists(big));
    EXPECT_TRUE(Saw(statuses, "Prüfe Durchgang 1 von 1"));
}

TEST(WipeEngineVerify, ATreeOfEveryAwkwardSizeIsReadBackAndDestroyed) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Bound());
    TempFolder work;
    CreateDirectoryA((work / "a").c_str(), nullptr);
    CreateDirectoryA((work / "a\\b").c_str(), nullptr);
    std::vector<std::string> files;
    const size_t sizes[] = {0, 1, 3, 4095, 4096, 4097, 65537, (3u << 20) + 1, 7u << 20};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        files.push_back(work / (i % 3 == 0 ? "" : i % 3 == 1 ? "a\\" : "a\\b\\") + "f" + std::to_string(i) + ".bin");
        WriteFileBytes(files.back(), MarkedBytes("ZVPRUEF-", sizes[i]));
    }
    for (const int options : {0x00, 0x07}) {
        SCOPED_TRACE(options);
        for (const std::string& file : files) {
            if (!PathExists(file)) WriteFileBytes(file, MarkedBytes("ZVPRUEF-", 5000));
        }
        std::vector<std::string> notDestroyed;
        RunVerified(engine, ZV_METHOD_DOD_E, 3, options, files, notDestroyed);
        EXPECT_TRUE(notDestroyed.empty());
        for (const std::string& file : files) EXPECT_FALSE(PathExists(file)) << file;
        // The check of files this small can come and go between two looks at the status, so the
        // step's own text is asserted on the large file above, whose check lasts seconds.
    }
}

// An unbuffered read reaches the file's bytes through a handle reopened from the wipe handle, the
// same file whatever its name does; Windows insists on aligned offsets, lengths and memory.
TEST(WipeEngineVerify, UncachedReadsGiveTheFilesBytes) {
    TempFolder work;
    const std::string path = work / "lesen.bin";
    const std::vector<uint8_t> bytes = MarkedBytes("ZVLESEN-", 3 * 4096 + 100);
    WriteFileBytes(path, bytes);
    std::unique_ptr<WipeFile> file;
    ASSERT_EQ(SystemWipeFs().OpenForWipe(U16(path), file), FsStatus::Ok);
    AlignedBuffer buffer(5 * 4096);
    size_t read = 0;
    ASSERT_EQ(file->ReadUncached(4096, buffer.data(), 4 * 4096, read), FsStatus::Ok);
    ASSERT_EQ(read, 2 * 4096 + 100u);  // short at the end of the file
    EXPECT_TRUE(std::equal(bytes.begin() + 4096, bytes.end(), buffer.data()));
}

// The drive query answers (Windows) or does not (Wine, a folder mapped as a drive): either way
// nothing fails, the answer is kept per drive, and a trim that is refused leaves the file as it was.
TEST(WipeEngineVerify, TheDriveQueryAndTheTrimAnswerOrStepAsideCleanly) {
    TempFolder work;
    const std::string path = work / "trim.bin";
    char full[MAX_PATH] = {};
    ASSERT_GT(GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr), 0u);
    const std::optional<drive_media::Answer> answer = drive_media::Query(static_cast<wchar_t>(full[0]));
    if (answer) {
        EXPECT_TRUE(answer->seekPenaltyKnown || answer->trimKnown);
    }
    const bool flash = SystemWipeFs().OnFlashDrive(U16(full));
    EXPECT_EQ(SystemWipeFs().OnFlashDrive(U16(full)), flash);
    EXPECT_EQ(flash, answer && answer->Flash());

    WriteFileBytes(path, MarkedBytes("ZVTRIM-", 8192));
    std::unique_ptr<WipeFile> file;
    ASSERT_EQ(SystemWipeFs().OpenForWipe(U16(path), file), FsStatus::Ok);
    const FsStatus trimmed = file->Trim({{0, 8192}});
    uint64_t size = 0;
    ASSERT_EQ(file->Size(size), FsStatus::Ok);
    EXPECT_EQ(size, 8192u);  // a trim never changes the length
    file.reset();
    if (trimmed != FsStatus::Ok) {
        EXPECT_EQ(ReadFileBytes(path), MarkedBytes("ZVTRIM-", 8192));
    }
}

}  // namespace
}  // namespace wipe::wintest
