// The wipe engine on real files under Wine: the storage of a shredded file holds no old byte, names go, failures are
// listed, stop and progress behave.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/win32/wipeengine/SnapshotFs.h"
#include "tests/win32/wipeengine/WinTestFiles.h"
#include "wipeengine/AnsiText.h"
#include "wipeengine/FastRandom.h"
#include "wipeengine/NameScrubber.h"
#include "wipeengine/PassPlan.h"
#include "wipeengine/WipeFs.h"
#include "wipeengine/WipeJob.h"

namespace wipe::wintest {
namespace {

// The marker that no pass snapshot may still contain.
const std::string kMarker = "ZVGEHEIM-4711-";

// code and count go to the engine, and passes is how many snapshots the job must produce. In the
// two random rows the pass count follows count.
struct Method {
    int code;
    int count;
    size_t passes;
};
const Method kMethods[] = {{ZV_METHOD_GUTMANN, 35, 35},
                           {ZV_METHOD_DOD_ECE, 7, 7},
                           {ZV_METHOD_DOD_E, 3, 3},
                           {ZV_METHOD_RANDOM, 1, 1},
                           {ZV_METHOD_RANDOM, 2, 2}};
// As the checks below expect, bit 0x01 makes each pass cover 12288 bytes instead of 10000, and bit
// 0x02 makes kScrubRenames renames. 0x03 and 0x07 combine them.
const int kOptionSets[] = {0x00, 0x01, 0x02, 0x03, 0x07};

TEST(WipeEngineDll, ExportsEveryEntryPointUnderItsPlainName) {
    const Engine& engine = Engine::Get();
    ASSERT_NE(engine.module, nullptr) << "zelvar.dll beside the test program";
    for (const char* name : {"Init_",
                             "Close_",
                             "build_Ex",
                             "destroybuild_",
                             "setdataaction_",
                             "optionen_",
                             "zeigeflags_",
                             "ClearDelItemList_",
                             "AddDelItem_",
                             "beginne_",
                             "ende_",
                             "istaktiv_",
                             "beendet_",
                             "endeerreicht_",
                             "holeloeschnachricht_",
                             "holeaktuellendatennachricht_",
                             "holeprozentuebrig_",
                             "holetotalprozent_",
                             "holeaufendenpass_",
                             "holedelpasses_",
                             "holezeituebrig_",
                             "holestatbereich_",
                             "holestattips_",
                             "holestatwiped_",
                             "loeschedatei_",
                             "loescheordner_",
                             "nichterfolgreich_",
                             "nichterfolgreich_Count",
                             "nichterfolgreich_String",
                             "nichterfolgreich_StringW",
                             "nichterfolgreich_Grund",
                             "holeaktuellendatennachrichtW_",
                             "meldeende_"}) {
        // Each name is checked on its own, so a missing export is named in the failure. Bound()
        // then confirms the engine resolved them.
        EXPECT_NE(GetProcAddress(engine.module, name), nullptr) << name;
    }
    EXPECT_TRUE(engine.Bound());
}

// The end of a job arrives as a posted message on the registering thread's window, once, after the job
// is idle; registered after the end, it is posted at once.
TEST(WipeEngineDll, TheEndOfAJobIsPostedToTheWindowOnce) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Bound());
    // A message-only window owned by this thread, so the posted end messages land in this thread's
    // queue.
    const HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    constexpr UINT kEnd = WM_APP + 0x20;
    // The end messages: the first within 10 s, then any more until 300 ms pass without one.
    auto ends = [&] {
        std::vector<WPARAM> got;
        // MWMO_INPUTAVAILABLE also returns for messages already queued. The timeout is 10 s until
        // the first end arrives, then 300 ms per wait for duplicates.
        while (MsgWaitForMultipleObjectsEx(0, nullptr, got.empty() ? 10000 : 300, QS_POSTMESSAGE,
                                           MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0) {
            MSG msg;
            // Only messages for this window are removed; messages of any other kind for it are
            // dropped without being counted.
            while (PeekMessageW(&msg, window, 0, 0, PM_REMOVE)) {
                if (msg.message == kEnd) got.push_back(msg.wParam);
            }
        }
        return got;
    };
    for (const bool afterTheEnd : {false, true}) {
        SCOPED_TRACE(afterTheEnd ? "registered after the end" : "registered while it works");
        TempFolder work;
        const std::string file = work / "ende.bin";
        // The file is 1 MiB, so the three passes take some time.
        WriteFileBytes(file, MarkedBytes(kMarker, 1 << 20));
        const ZvContext c = engine.Start(ZV_METHOD_DOD_E, 3, 0, {file});
        ASSERT_NE(c, 0u);
        if (afterTheEnd) engine.WaitIdle(c);
        // In the second round the job is already idle, so the end must be posted at once.
        ASSERT_EQ(engine.meldeende_(c, reinterpret_cast<uintptr_t>(window), kEnd), 0);
        const std::vector<WPARAM> got = ends();
        EXPECT_FALSE(engine.Active(c));
        // Exactly one end message, carrying the context as its wParam.
        EXPECT_EQ(got, std::vector<WPARAM>{c});
        EXPECT_FALSE(PathExists(file));
        EXPECT_EQ(engine.destroybuild_(c), 0);
    }
    DestroyWindow(window);
}

// Every method and option set through the engine's own job on the real file system, watched
// through a hard link in another folder: each pass's storage, then the truncation and the names.
TEST(WipeEngineFiles, EachPassReachesTheFilesOwnStorageAndNothingOfTheOldBytesIsLeft) {
    for (const Method& m : kMethods) {
        for (int options : kOptionSets) {
            SCOPED_TRACE("method " + std::to_string(m.code) + " options " + std::to_string(options));
            TempFolder work, outside;
            const std::string file = work / "geheim.txt";
            const std::string link = outside / "hardlink.bin";
            WriteFileBytes(file, MarkedBytes(kMarker, 10000));
            // The link reaches the same storage from another folder. It still shows the contents
            // after the name in work is scrubbed and removed.
            ASSERT_TRUE(CreateHardLinkA(link.c_str(), file.c_str(), nullptr));
            // SnapshotFs wraps the system file system with the file's path and the link. The
            // checks below read its snapshots and renames.
            SnapshotFs fs(SystemWipeFs(), AnsiToUtf16(file), link);
            Progress progress;
            std::atomic<bool> stop{false};
            std::optional<FastRandom> rng = FastRandom::FromSystem();
            ASSERT_TRUE(rng);
            const JobReport report =
                RunJob(fs, JobOrder{kActionFiles, m.code, m.count, static_cast<uint32_t>(options), {AnsiToUtf16(file)}},
                       progress, stop, *rng);
            EXPECT_TRUE(report.notDestroyed.empty());

            ASSERT_EQ(fs.snapshots.size(), m.passes);  // one per pass
            // 12288 is 10000 rounded up to the next multiple of 4096, which is three blocks of
            // 4096.
            const size_t wipeLength = (options & 0x01) ? 12288 : 10000;
            for (size_t p = 0; p < m.passes; ++p) {
                EXPECT_EQ(fs.snapshots[p].size(), wipeLength) << "pass " << p + 1;
                EXPECT_FALSE(ContainsBytes(fs.snapshots[p], kMarker)) << "pass " << p + 1;
            }
            if (m.code == ZV_METHOD_GUTMANN) {
                std::vector<uint8_t> expected(wipeLength);
                // The 31st pass (index 30) must equal fixed pattern 26 repeated over the whole
                // wipe length.
                FillPattern(GutmannFixedPatterns()[26], expected.data(), expected.size());
                EXPECT_EQ(fs.snapshots[30], expected);
            }
            EXPECT_TRUE(ReadFileBytes(link).empty());  // truncated: the storage went back to the file system
            EXPECT_TRUE(ListNames(work.Path()).empty());
            // Renames happen only with bit 0x02 set.
            EXPECT_EQ(fs.renames.size(), (options & 0x02) ? size_t{kScrubRenames} : 0u);
            for (const auto& [from, to] : fs.renames) {
                // Each new name has the length of the original, and the prefix check keeps it in
                // the same folder.
                EXPECT_EQ(to.size(), file.size());
                EXPECT_EQ(to.rfind(AnsiToUtf16(work.Path() + "\\"), 0), 0u);
            }
        }
    }
}

TEST(WipeEngineFiles, TheDllDestroysReadOnlyHiddenAndEmptyFilesAndLeavesOnlyEmptyLinks) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Bound());
    TempFolder work, outside;
    struct Case {
        const char* name;
        size_t size;
        DWORD attributes;
    };
    const Case cases[] = {{"plain.txt", 5000, FILE_ATTRIBUTE_NORMAL},
                          {"readonly.txt", 7000, FILE_ATTRIBUTE_READONLY},
                          {"hidden.txt", 300, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
                          {"both.txt", 4096, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN},
                          {"empty.txt", 0, FILE_ATTRIBUTE_NORMAL}};
    std::vector<std::string> items;
    for (const Case& c : cases) {
        const std::string path = work / c.name;
        WriteFileBytes(path, MarkedBytes(kMarker, c.size));
        // Each file gets a link in outside before its attributes change. The link later shows
        // whether the storage was emptied.
        ASSERT_TRUE(CreateHardLinkA((outside / c.name).c_str(), path.c_str(), nullptr));
        SetFileAttributesA(path.c_str(), c.attributes);
        items.push_back(path);
    }
    // Options 0x07 apply to every case, the empty file included.
    const ZvContext c = engine.Start(ZV_METHOD_DOD_E, 3, 0x07, items);
    ASSERT_NE(c, 0u);
    engine.WaitIdle(c);
    EXPECT_TRUE(engine.NotDestroyed(c).empty());
    EXPECT_TRUE(ListNames(work.Path()).empty());
    // Every link reads empty, so each file was truncated rather than just renamed away.
    for (const Case& k : cases) EXPECT_TRUE(ReadFileBytes(outside / k.name).empty()) << k.name;
    EXPECT_EQ(engine.destroybuild_(c), 0);
}

TEST(WipeEngineFiles, ALockedFileIsListedAsLockedAndTheJobGoesOn) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Bound());
    TempFolder work;
    const std::string locked = work / "locked.txt";
    const std::string free = work / "free.txt";
    WriteFileBytes(locked, MarkedBytes(kMarker, 2000));
    WriteFileBytes(free, MarkedBytes(kMarker, 2000));
    // Share mode 0 holds the file against the engine until the job is idle.
    HANDLE holder = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const ZvContext c = engine.Start(ZV_METHOD_RANDOM, 1, 0x02, {locked, free});
    ASSERT_NE(c, 0u);
    engine.WaitIdle(c);
    CloseHandle(holder);
    // Only the locked file is listed, and with one reason. The free file after it is gone, so the
    // job went past the failure.
    EXPECT_EQ(engine.NotDestroyed(c), std::vector<std::string>{locked});
    EXPECT_EQ(engine.Reasons(c), std::vector<int32_t>{ZV_REASON_LOCKED});
    EXPECT_EQ(ReadFileBytes(locked), MarkedBytes(kMarker, 2000));
    EXPECT_FALSE(PathExists(free));
    EXPECT_EQ(engine.destroybuild_(c), 0);
}

// The entry held for the renames and the removal: it never replaces another file, follows its own
// renames, leaves a file that someone holds without sharing its deletion, and goes when removed.
TEST(WipeEngineFiles, AHeldEntryRenamesWithoutReplacingAndIsRemoved) {
    TempFolder work;
    const std::string name = work / "datei.txt";
    const std::string other = work / "other.txt";
    WriteFileBytes(name, MarkedBytes(kMarker, 100));
    WriteFileBytes(other, MarkedBytes("ANDERE", 100));
    WipeFs& fs = SystemWipeFs();
    {
        // Sharing read and write but not delete makes OpenEntry answer Locked.
        HANDLE holder = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        std::unique_ptr<WipeEntry> refused;
        EXPECT_EQ(fs.OpenEntry(AnsiToUtf16(name), refused), FsStatus::Locked);
        CloseHandle(holder);
    }
    std::unique_ptr<WipeEntry> entry;
    ASSERT_EQ(fs.OpenEntry(AnsiToUtf16(name), entry), FsStatus::Ok);
    // Renaming onto an existing name must fail with Exists and leave that file's bytes as they
    // were.
    EXPECT_EQ(entry->Rename(AnsiToUtf16(other)), FsStatus::Exists);
    EXPECT_EQ(ReadFileBytes(other), MarkedBytes("ANDERE", 100));
    // The second rename only works if the entry follows the name it got from the first.
    for (const char* step : {"abcd.txt", "wxyz.txt"}) {
        ASSERT_EQ(entry->Rename(AnsiToUtf16(work / step)), FsStatus::Ok);
        EXPECT_EQ(ReadFileBytes(work / step), MarkedBytes(kMarker, 100));
    }
    EXPECT_EQ(ListNames(work.Path()), (std::vector<std::string>{"other.txt", "wxyz.txt"}));
    // The listing is checked only after the entry is destroyed.
    ASSERT_EQ(entry->Remove(), FsStatus::Ok);
    entry.reset();
    EXPECT_EQ(ListNames(work.Path()), std::vector<std::string>{"other.txt"});
}

// Every read and write reaches its own offset whatever moved the handle's file pointer before it: a
// read or a write elsewhere, a change of length, offsets past 4 GiB.
TEST(WipeEngineFiles, ReadsAndWritesReachTheirOffsetsWhateverMovedTheFilePointerBefore) {
    TempFolder work;
    const std::string name = work / "zeiger.bin";
    // model mirrors what the file must hold below kFar. It starts as the 64 KiB of 'a' written to
    // the file.
    std::vector<uint8_t> model(64 * 1024, 'a');
    WriteFileBytes(name, model);
    std::unique_ptr<WipeFile> file;
    ASSERT_EQ(SystemWipeFs().OpenForWipe(AnsiToUtf16(name), file), FsStatus::Ok);
    // kFar is 4,294,967,306, that is 2^32 plus 10.
    constexpr uint64_t kFar = (uint64_t{1} << 32) + 10;  // the offset's high half in play
    enum class Op { Write, Read, ReadUncached, SetLength };
    struct Step {
        Op op;
        uint64_t offset;  // the length for SetLength
        size_t length;
        char fill;
        const char* what;
    };
    // The steps run in order, and each depends on where the step before left the file pointer. The
    // file is 65536 bytes long until the first SetLength to 30000.
    const Step steps[] = {
        {Op::Write, 0, 4096, 'B', "from the start"},
        {Op::Write, 4096, 4096, 'C', "following the last write"},
        {Op::Read, 40000, 100, 0, "a read elsewhere"},
        {Op::Write, 8192, 1000, 'D', "following the last write after the read"},
        {Op::Read, 9000, 300, 0, "a read over the end of the last write"},
        {Op::Read, 9300, 100, 0, "a read following it"},
        {Op::Write, 9300, 4, 'M', "at the start of the last read"},
        {Op::ReadUncached, 0, 8192, 0, "a read past the cache"},
        {Op::Write, 9400, 10, 'L', "following the last read after the read past the cache"},
        {Op::Write, 100, 50, 'E', "back before the last write"},
        {Op::SetLength, 30000, 0, 0, "shortened"},
        {Op::Write, 150, 10, 'F', "following the write before the change of length"},
        {Op::Write, 30000, 10, 'G', "at the new end"},
        {Op::Write, kFar, 8, 'H', "past 4 GiB"},
        {Op::Write, kFar + 8, 8, 'I', "following it"},
        {Op::Read, kFar, 16, 0, "past 4 GiB read back"},
        {Op::SetLength, 30010, 0, 0, "back to its length"},
        {Op::Write, 30010, 6, 'J', "following the new length"},
        {Op::Write, 20, 4, 'K', "after the end, near the start"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.op == Op::SetLength) {
            ASSERT_EQ(file->SetLength(step.offset), FsStatus::Ok);
            // Growing fills the model with zeros, as the file grows: going from 30000 to 30010
            // adds ten zero bytes.
            model.resize(step.offset, 0);
        } else if (step.op == Op::Read || step.op == Op::ReadUncached) {
            // Aligned as a read past the cache needs it.
            std::vector<uint8_t> room(step.length + 4096);
            // Rounds room's address up to a multiple of 4096. An address 100 past a boundary moves
            // by 3996, one on a boundary moves by 0 thanks to the outer modulo, and the extra 4096
            // bytes keep length bytes inside room.
            uint8_t* const at = room.data() + (4096 - reinterpret_cast<std::uintptr_t>(room.data()) % 4096) % 4096;
            size_t read = 0;
            ASSERT_EQ(step.op == Op::Read ? file->Read(step.offset, at, step.length, read)
                                          : file->ReadUncached(step.offset, at, step.length, read),
                      FsStatus::Ok);
            const std::vector<uint8_t> bytes(at, at + step.length);
            ASSERT_EQ(read, step.length);
            if (step.offset == kFar) {
                EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "HHHHHHHHIIIIIIII");
            } else {
                const auto from = model.begin() + static_cast<std::ptrdiff_t>(step.offset);
                EXPECT_EQ(bytes, std::vector<uint8_t>(from, from + static_cast<std::ptrdiff_t>(step.length)));
            }
        } else {
            const std::vector<uint8_t> bytes(step.length, static_cast<uint8_t>(step.fill));
            size_t written = 0;
            ASSERT_EQ(file->Write(step.offset, bytes.data(), bytes.size(), written), FsStatus::Ok);
            EXPECT_EQ(written, step.length);
            // Writes past 4 GiB stay out of the model, and the later SetLength to 30010 cuts them
            // off the file too.
            if (step.offset < kFar) {
                if (model.size() < step.offset + step.length) model.resize(step.offset + step.length, 0);
                std::copy(bytes.begin(), bytes.end(), model.begin() + static_cast<std::ptrdiff_t>(step.offset));
            }
        }
    }
    ASSERT_EQ(file->Flush(), FsStatus::Ok);
    file.reset();
    // The whole file must equal the model, which checks every earlier write at once.
    EXPECT_EQ(ReadFileBytes(name), model);
}

// Stopped in the second pass, after the first has overwritten the cluster tip and so grown the file:
// the file is listed as partly overwritten and is back at its own length; the file after it is unchanged.
TEST(WipeEngineFiles, EndeStopsPromptlyAndLeavesTheItemPartialAtItsLengthAndTheNextUnchanged) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Bound());
    TempFolder work;
    const std::string big = work / "big.bin";
    const std::string never = work / "never.txt";
    // 33,554,435 bytes, three past a multiple of 4096, so a cluster-tip pass has a tail to cover.
    const uint64_t size = (32u << 20) + 3;
    WriteFileBytes(big, std::vector<uint8_t>(size, 'b'));
    WriteFileBytes(never, MarkedBytes(kMarker, 100));
    const ZvContext c = engine.Start(ZV_METHOD_GUTMANN, 35, ZV_OPT_CLUSTER_TIPS | ZV_OPT_SCRUB_NAMES, {big, never});
    ASSERT_NE(c, 0u);
    uint64_t wiped = 0;
    while (engine.Active(c) && wiped <= size + 4096) engine.holestatwiped_(c, &wiped);
    ASSERT_GT(wiped, size + 4096) << "the job ended before it could be stopped";
    EXPECT_GT(FileSizeOf(big), size);  // grown to its last cluster by the first pass
    EXPECT_EQ(engine.ende_(c), 0);
    EXPECT_FALSE(engine.Active(c));  // ende_ returns once the worker is idle
    uint32_t pass = 0;
    engine.holeaufendenpass_(c, &pass);
    EXPECT_LT(pass, 35u);
    // Two readings 50 ms apart must agree, so nothing is written after ende_ returns.
    uint64_t after = 0, later = 0;
    engine.holestatwiped_(c, &after);
    Sleep(50);
    engine.holestatwiped_(c, &later);
    EXPECT_EQ(after, later);
    // big is listed as partial and never as not reached, in that order.
    EXPECT_EQ(engine.NotDestroyed(c), (std::vector<std::string>{big, never}));
    EXPECT_EQ(engine.Reasons(c), (std::vector<int32_t>{ZV_REASON_PARTIAL, ZV_REASON_NOT_REACHED}));
    EXPECT_TRUE(PathExists(big));
    EXPECT_EQ(FileSizeOf(big), size);
    const std::vector<uint8_t> bytes = ReadFileBytes(big);
    ASSERT_EQ(bytes.size(), size);
    // The first 4096 bytes no longer hold only 'b', so the passes before the stop reached the
    // file.
    EXPECT_NE(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4096), std::vector<uint8_t>(4096, 'b'));
    EXPECT_EQ(ReadFileBytes(never), MarkedBytes(kMarker, 100));
    EXPECT_EQ(engine.Text(engine.holeloeschnachricht_, c), "Löschvorgang abgebrochen");
    EXPECT_EQ(engine.destroybuild_(c), 0);
}

// Every job runs on threads of its own that end with it: short jobs, one after the other, each with
// files in two folders, so that whatever a worker keeps per thread is set up and torn down again. Half
// the jobs name their files through V:, the test prefix's second letter for the work folder W:, so
// that the check of folders reached under another name runs as well. What a thread frees at its end
// that was freed already goes unseen (or crashes now and then) in a plain run: this suite also runs
// with Wine's heap checks, which report every such free (see CMakeLists.txt).
TEST(WipeEngineThreads, ShortJobsEndTheirThreadsWithoutFreeingAnythingTwice) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Bound());
    // Uses drive W: when it exists, otherwise the default temporary location.
    TempFolder work(GetFileAttributesA("W:\\") != INVALID_FILE_ATTRIBUTES ? "W:\\" : "");
    // The same path with the drive letter swapped, so W:\x becomes V:\x.
    const std::string alias = "V:" + work.Path().substr(2);
    // Aliasing applies only when the work folder lies on W: and the path is reachable under V:.
    const bool aliased =
        work.Path().rfind("W:", 0) == 0 && GetFileAttributesA(alias.c_str()) != INVALID_FILE_ATTRIBUTES;
    CreateDirectoryA((work / "a").c_str(), nullptr);
    // Twenty jobs, each started, waited on and destroyed before the next, so every job's threads
    // begin and end in turn.
    for (int job = 0; job < 20; ++job) {
        const std::vector<std::string> relative = {"\\a\\f" + std::to_string(job) + ".txt",
                                                   "\\g" + std::to_string(job) + ".txt"};
        std::vector<std::string> files;
        for (const std::string& name : relative) {
            WriteFileBytes(work.Path() + name, MarkedBytes(kMarker, 100));
            // Files are always written through the work path. Only odd jobs hand the engine their
            // V: names, and only when aliasing is on.
            files.push_back((aliased && job % 2 == 1 ? alias : work.Path()) + name);
        }
        const ZvContext c = engine.Start(ZV_METHOD_RANDOM, 1, ZV_OPT_SCRUB_NAMES, files);
        ASSERT_NE(c, 0u);
        engine.WaitIdle(c);
        EXPECT_TRUE(engine.NotDestroyed(c).empty());
        EXPECT_EQ(engine.destroybuild_(c), 0);
    }
    // The file jobs remove the files but leave folder a.
    EXPECT_EQ(ListNames(work.Path()), std::vector<std::string>{"a"});
}

TEST(WipeEngineFiles, ProgressGettersMoveMonotonicallyThroughThePasses) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Bound());
    TempFolder work;
    const std::vector<std::string> items = {work / "one.bin", work / "two.bin"};
    // Each file is 7 MiB, so the seven passes outlast many polls.
    for (const std::string& item : items) WriteFileBytes(item, std::vector<uint8_t>(7u << 20, 'p'));
    const ZvContext c = engine.Start(ZV_METHOD_DOD_ECE, 7, 0, items);
    ASSERT_NE(c, 0u);
    std::string lastItem;
    uint32_t lastPass = 0;
    uint8_t lastPercent = 0;
    size_t polls = 0;
    bool sawSecond = false;
    while (engine.Active(c)) {
        // Each getter is one call, so the numbers belong to an item only if it is the same before and after.
        const std::string item = engine.Text(engine.holeaktuellendatennachricht_, c);
        uint32_t pass = 0, passes = 0, left = 0;
        uint8_t percent = 0;
        engine.holeaufendenpass_(c, &pass);
        engine.holedelpasses_(c, &passes);
        engine.holezeituebrig_(c, &left);
        engine.holeprozentuebrig_(c, &percent);
        const std::string status = engine.Text(engine.holeloeschnachricht_, c);
        // If the item changed during the getter calls, the numbers may mix two items, so the
        // sample is dropped.
        if (engine.Text(engine.holeaktuellendatennachricht_, c) != item) continue;
        ++polls;
        EXPECT_EQ(passes, 7u);
        EXPECT_LE(pass, 7u);
        EXPECT_LE(percent, 100);
        // An empty item means none is in progress, so its numbers are not compared.
        if (item.empty()) continue;
        EXPECT_TRUE(item == items[0] || item == items[1]) << item;
        if (item == lastItem) {
            EXPECT_GE(pass, lastPass);
            EXPECT_GE(percent, lastPercent);
        } else {
            // A new item is accepted only as the first one seen or as the second file.
            EXPECT_TRUE(lastItem.empty() || item == items[1]) << "items come in order";
            sawSecond = sawSecond || item == items[1];
        }
        lastItem = item;
        lastPass = pass;
        lastPercent = percent;
    }
    EXPECT_GT(polls, 0u);
    EXPECT_TRUE(engine.NotDestroyed(c).empty());
    EXPECT_TRUE(ListNames(work.Path()).empty());
    EXPECT_EQ(engine.destroybuild_(c), 0);
    (void)sawSecond;
}

TEST(WipeEngineFolders, EmptyFoldersGoUnderAScrubbedNameAndFullOnesStay) {
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Bound());
    TempFolder work;
    const std::string empty = work / "leer";
    const std::string full = work / "voll";
    CreateDirectoryA(empty.c_str(), nullptr);
    CreateDirectoryA(full.c_str(), nullptr);
    WriteFileBytes(full + "\\inhalt.txt", MarkedBytes(kMarker, 10));
    const std::string decoy = work / "decoy.txt";
    WriteFileBytes(decoy, MarkedBytes(kMarker, 10));
    const ZvContext c = engine.Start(ZV_METHOD_RANDOM, 1, 0x02, {decoy});  // the context started last scrubs
    ASSERT_NE(c, 0u);
    engine.WaitIdle(c);
    // The empty folder is passed with a trailing backslash and the full one without. The length
    // counts the terminating zero of c_str().
    const std::string emptyArg = empty + "\\";
    EXPECT_EQ(engine.loescheordner_(emptyArg.c_str(), static_cast<int32_t>(emptyArg.size() + 1), 0), 0);
    EXPECT_NE(engine.loescheordner_(full.c_str(), static_cast<int32_t>(full.size() + 1), 0), 0);
    // Only voll remains: the empty folder is gone under whatever name it got, and the full one
    // stays with its file.
    EXPECT_EQ(ListNames(work.Path()), std::vector<std::string>{"voll"});
    EXPECT_TRUE(PathExists(full + "\\inhalt.txt"));
    EXPECT_EQ(engine.destroybuild_(c), 0);
}

}  // namespace
}  // namespace wipe::wintest
