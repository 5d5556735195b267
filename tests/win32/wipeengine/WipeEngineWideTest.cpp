// The wipe engine under Wine with names outside the ANSI code page, paths past MAX_PATH, look-alike separators and
// sparse files.
#include <windows.h>
#include <winioctl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "tests/win32/wipeengine/WinTestFiles.h"
#include "wipeengine/AnsiText.h"
#include "wipeengine/FastRandom.h"
#include "wipeengine/FreeSpaceWiper.h"
#include "wipeengine/PassPlan.h"
#include "wipeengine/WipeJob.h"

namespace wipe::wintest {
namespace {

// Fill for every file that must be destroyed. The files that must survive get a different fill, so
// reading them back shows they were untouched.
const std::string kMarker = "ZVBREIT-0815-";

std::wstring Long(const std::u16string& path) { return L"\\\\?\\" + std::wstring(path.begin(), path.end()); }

void WriteW(const std::u16string& path, const std::vector<uint8_t>& bytes) {
    HANDLE h =
        CreateFileW(Long(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // ASSERT_NE returns only from this helper. The calling test goes on and fails later at its own
    // checks.
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    FlushFileBuffers(h);
    CloseHandle(h);
}

bool ExistsW(const std::u16string& path) { return GetFileAttributesW(Long(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<uint8_t> ReadW(const std::u16string& path) {
    // Reads at most 64 KiB in a single ReadFile call, which is enough for the 5000-byte files
    // compared here. A failed open or read yields an empty vector, which never equals the expected
    // bytes.
    std::vector<uint8_t> bytes(1 << 16);
    HANDLE h = CreateFileW(Long(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    DWORD read = 0;
    if (!ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) read = 0;
    CloseHandle(h);
    bytes.resize(read);
    return bytes;
}

std::vector<uint16_t> Units(const std::u16string& text) { return std::vector<uint16_t>(text.begin(), text.end()); }

std::u16string Wide(const std::string& ansi) { return AnsiToUtf16(ansi); }

// Builds a three-pass context, adds every item by its UTF-16 units and starts the job. Any nonzero
// engine result makes this return 0, which callers treat as failure.
ZvContext StartWide(Engine& engine, const std::vector<std::u16string>& items, int options) {
    ZvContext c = 0;
    if (engine.build_Ex(&c, ZV_METHOD_DOD_E, 3, options) != 0) return 0;
    for (const std::u16string& item : items) {
        const std::vector<uint16_t> units = Units(item);
        if (engine.AddDelItemW_(c, units.data(), static_cast<int32_t>(units.size() + 1)) != 0) return 0;
    }
    return engine.beginne_(c) == 0 ? c : 0;
}

std::u16string FailedW(Engine& engine, ZvContext c, uint32_t index) {
    std::vector<uint16_t> buffer(32768);
    int32_t capacity = static_cast<int32_t>(buffer.size());
    // A nonzero result gives "?", which no real path equals, so the caller's comparison fails
    // visibly.
    if (engine.nichterfolgreich_StringW(c, index, buffer.data(), &capacity) != 0) return u"?";
    std::u16string text;
    // Copies up to the first zero unit, so the engine's answer must be zero-terminated within the
    // buffer.
    for (size_t i = 0; buffer[i] != 0; ++i) text += static_cast<char16_t>(buffer[i]);
    return text;
}

TEST(WipeEngineWide, NamesOutsideTheCodePageAndAPathPast300CharactersAreDestroyed) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Bound());
    TempFolder work;
    const std::u16string root = Wide(work.Path());
    // The emoji is a surrogate pair, two UTF-16 units, and the other names hold letters outside
    // many ANSI code pages.
    std::vector<std::u16string> files = {root + u"\\Привет.txt", root + u"\\报告.txt", root + u"\\Łódź.docx",
                                         root + u"\\\U0001F600 Notiz.txt"};
    // Nested folders until the file's path is longer than 300 characters.
    std::vector<std::u16string> folders;
    std::u16string deep = root;
    // Each level adds 41 units, its last letter counting up from A. With a 40-unit root, six
    // levels reach 286 units and the seventh reaches 327, which ends the loop.
    while (deep.size() < 300) {
        deep += u"\\Ordner mit einem recht langen Namen Nr " +
                std::u16string(1, static_cast<char16_t>(u'A' + folders.size()));
        ASSERT_TRUE(CreateDirectoryW(Long(deep).c_str(), nullptr));
        folders.push_back(deep);
    }
    files.push_back(deep + u"\\Überlang.txt");
    ASSERT_GT(files.back().size(), 300u);
    for (const std::u16string& file : files) WriteW(file, MarkedBytes(kMarker, 9000));

    // Name scrubbing and cluster tips are both on, so the renames and tip writes must also work on
    // the long and wide paths.
    const ZvContext c = StartWide(engine, files, ZV_OPT_SCRUB_NAMES | ZV_OPT_CLUSTER_TIPS);
    ASSERT_NE(c, 0u);
    engine.WaitIdle(c);
    // 99 is a sentinel: if the call leaves the count untouched, the next check fails.
    uint32_t failed = 99;
    EXPECT_EQ(engine.nichterfolgreich_Count(c, &failed), 0);
    EXPECT_EQ(failed, 0u);
    for (const std::u16string& file : files) EXPECT_FALSE(ExistsW(file)) << files.size();
    // The folders are removed deepest first, because each one can only go once the folder inside
    // it is gone.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        const std::vector<uint16_t> units = Units(*it);
        EXPECT_EQ(engine.loescheordnerW_(units.data(), static_cast<int32_t>(units.size() + 1), c), 0);
        EXPECT_FALSE(ExistsW(*it));
    }
    // Nothing may remain in the work folder: no file under a scrubbed name and no folder.
    EXPECT_TRUE(ListNames(work.Path()).empty());
    EXPECT_EQ(engine.destroybuild_(c), 0);
}

TEST(WipeEngineWide, AFileHeldOpenIsListedWithItsExactName) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Bound());
    TempFolder work;
    const std::u16string held = Wide(work.Path()) + u"\\Gesperrt 报告 Łódź.txt";
    const std::u16string free = Wide(work.Path()) + u"\\frei \u0416.txt";
    WriteW(held, MarkedBytes(kMarker, 100));
    WriteW(free, MarkedBytes(kMarker, 100));
    // Share mode 0 denies every other open, so the engine cannot reach this file while the handle
    // lives. The handle is closed only after the job is idle.
    HANDLE holder = CreateFileW(Long(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const ZvContext c = StartWide(engine, {held, free}, 0);
    ASSERT_NE(c, 0u);
    engine.WaitIdle(c);
    CloseHandle(holder);
    uint32_t count = 0;
    EXPECT_EQ(engine.nichterfolgreich_Count(c, &count), 0);
    ASSERT_EQ(count, 1u);
    // The failure list must give back the full UTF-16 path unchanged, not a code-page conversion
    // of it.
    EXPECT_EQ(FailedW(engine, c, 0), held);
    EXPECT_TRUE(ExistsW(held));
    EXPECT_FALSE(ExistsW(free));
    EXPECT_TRUE(DeleteFileW(Long(held).c_str()));
    EXPECT_EQ(engine.destroybuild_(c), 0);
}

// Trailing dots and blanks are part of a name: the file so named goes, the one without them beside it
// stays. (Wine reports such a file's final path without them.)
TEST(WipeEngineWide, ANameEndingInDotsOrBlanksIsDestroyedAndThePlainNameBesideItKept) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Bound());
    TempFolder work;
    const std::u16string root = Wide(work.Path());
    // Created through \\?\, these names keep their trailing dots and blanks. Each one therefore
    // sits beside its plain counterpart below as a distinct file.
    const std::vector<std::u16string> named = {root + u"\\report.", root + u"\\blank ", root + u"\\Punkte .."};
    const std::vector<std::u16string> kept = {root + u"\\report", root + u"\\blank", root + u"\\Punkte"};
    for (const std::u16string& file : named) WriteW(file, MarkedBytes(kMarker, 5000));
    // The kept files carry a different fill from the destroyed ones.
    for (const std::u16string& file : kept) WriteW(file, MarkedBytes("BLEIBT-", 5000));

    const ZvContext c = StartWide(engine, named, ZV_OPT_SCRUB_NAMES);
    ASSERT_NE(c, 0u);
    engine.WaitIdle(c);
    uint32_t failed = 99;
    EXPECT_EQ(engine.nichterfolgreich_Count(c, &failed), 0);
    EXPECT_EQ(failed, 0u);
    for (const std::u16string& file : named) EXPECT_FALSE(ExistsW(file)) << failed;
    for (const std::u16string& file : kept) {
        ASSERT_TRUE(ExistsW(file));
        // A byte-for-byte match shows the engine wrote nothing into the files beside the destroyed
        // ones.
        EXPECT_EQ(ReadW(file), MarkedBytes("BLEIBT-", 5000));
    }
    EXPECT_EQ(engine.destroybuild_(c), 0);
}

// A name with fullwidth separators in the free-space folder came back from the ANSI listing as a
// path that led out of it; the clean-up then deleted the file it led to.
TEST(WipeEngineWide, LookAlikeSeparatorsInTheTempFolderNeverReachAFileOutside) {
    TempFolder work;
    const std::u16string root = Wide(work.Path());
    const std::u16string folder = root + u"\\ZelvarFreiraum.tmp";
    ASSERT_TRUE(CreateDirectoryW(Long(folder).c_str(), nullptr));
    const std::vector<uint8_t> victimBytes = MarkedBytes("OPFER", 5000);
    WriteW(root + u"\\victim.tmp", victimBytes);
    // U+FF3C is a fullwidth reverse solidus. Read as separators, zv\..\..\victim.tmp climbs from
    // the folder to root and names root\victim.tmp, the file that must stay untouched.
    const std::u16string trap = folder + u"\\zv\uFF3C..\uFF3C..\uFF3Cvictim.tmp";
    const std::u16string slashTrap = folder + u"\\zr\uFF0F..\uFF0F..\uFF0Fvictim.tmp";
    WriteW(trap, MarkedBytes("FALLE", 10));
    WriteW(slashTrap, MarkedBytes("FALLE", 10));
    // A leftover by its name shape alone, which the clean-up must remove.
    WriteW(folder + u"\\zv00000003.tmp", MarkedBytes("ALT", 10));
    // Called on root, the parent of the free-space folder, with the victim beside that folder.
    EXPECT_TRUE(RemoveFreeSpaceLeftovers(SystemWipeFs(), root));
    EXPECT_EQ(ReadFileBytes(work / "victim.tmp"), victimBytes);
    EXPECT_FALSE(ExistsW(folder + u"\\zv00000003.tmp"));
    // The look-alike names are plain names of this folder: ours by their shape, so they go too.
    EXPECT_FALSE(ExistsW(trap));
    EXPECT_FALSE(ExistsW(slashTrap));
}

TEST(WipeEngineWide, ASparseFileIsOverwrittenWhereItsDataIsAndGoes) {
    TempFolder work;
    const std::u16string path = Wide(work.Path()) + u"\\dünn.bin";
    HANDLE h = CreateFileW(Long(path).c_str(), GENERIC_WRITE | GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // The result of marking the file sparse is ignored. Whether holes came about is measured below
    // from the allocation size instead.
    DWORD bytes = 0;
    (void)DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &bytes,
                          nullptr);  // Windows: sparse, Wine: holes
    const std::vector<uint8_t> data = MarkedBytes(kMarker, 4096);
    DWORD written = 0;
    WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    LARGE_INTEGER end{};
    end.QuadPart = 64ll << 20;  // 64 MiB logical, 4 KiB of data
    SetFilePointerEx(h, end, nullptr, FILE_BEGIN);
    SetEndOfFile(h);
    FlushFileBuffers(h);
    FILE_STANDARD_INFO standard{};
    // Holes exist only if the allocated size stays below the 67,108,864-byte logical length. A
    // failed query counts as no holes.
    const bool holes = GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard) &&
                       standard.AllocationSize.QuadPart < end.QuadPart;
    CloseHandle(h);
    std::optional<FastRandom> rng = FastRandom::FromSystem();
    ASSERT_TRUE(rng);
    Progress progress;
    std::atomic<bool> stop{false};
    // One random pass with no options over the single path.
    const JobReport report =
        RunJob(SystemWipeFs(), JobOrder{kActionFiles, ZV_METHOD_RANDOM, 1, 0, {path}}, progress, stop, *rng);
    EXPECT_TRUE(report.notDestroyed.empty());
    EXPECT_FALSE(ExistsW(path));
    // Wine flags nothing sparse, yet its host file has the holes all the same.
    if (!holes) GTEST_SKIP() << "this file system made no holes: the file was shredded as a plain one";
    // Fewer than 1 MiB written out of 64 MiB logical shows the pass covered the allocated data and
    // skipped the holes.
    EXPECT_LT(progress.Snapshot().writtenBytes, 1u << 20);
}

}  // namespace
}  // namespace wipe::wintest
