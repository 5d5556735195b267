// The engine on a scratch drive and on host links, run by drive-harness.sh: links, free space, and the forensic phases
// whose raw image the script searches.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/win32/wipeengine/WinTestFiles.h"
#include "wipeengine/AnsiText.h"

namespace wipe::wintest {
namespace {

constexpr const char* kHowToRun =
    "run through tests/win32/wipeengine/drive-harness.sh (as root, with loop mounts), which sets up the drive";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

uint64_t FreeBytes(const std::string& root) {
    ULARGE_INTEGER available{}, total{}, totalFree{};
    EXPECT_TRUE(GetDiskFreeSpaceExA(root.c_str(), &available, &total, &totalFree));
    return available.QuadPart;
}

FILETIME LastWrite(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

class WipeEngineFreeSpace : public ::testing::Test {
protected:
    void SetUp() override {
        drive_ = Env("ZELVAR_SCRATCH_DRIVE");
        const std::string whyNot = Env("ZELVAR_SCRATCH_SKIP");
        if (!whyNot.empty()) GTEST_SKIP() << "no scratch drive: " << whyNot;
        if (drive_.empty()) GTEST_SKIP() << "no scratch drive: " << kHowToRun;
        ASSERT_TRUE(Engine::Get().Bound());
    }
    std::string drive_;
    Engine& engine_ = Engine::Get();
};

// Each link is either gone as a link or listed as not destroyed; its target is never written or
// removed. (Wine resolves links when it opens or deletes them, so there they stay, listed.)
TEST(WipeEngineLinks, LinksAreRemovedAsLinksOrLeftAndTheirTargetsStayUntouched) {
    const std::string links = Env("ZELVAR_LINKS_DIR");
    if (links.empty()) GTEST_SKIP() << "no host links: " << kHowToRun;
    Engine& engine = Engine::Get();
    ASSERT_TRUE(engine.Bound());
    const std::string shred = links + "\\shred";
    const std::vector<std::string> items = {shred + "\\link.txt", shred + "\\dirlink"};
    const ZvContext c = engine.Start(ZV_METHOD_GUTMANN, 35, 0x07, items);
    ASSERT_NE(c, 0u);
    engine.WaitIdle(c);
    const std::vector<std::string> failed = engine.NotDestroyed(c);
    for (const std::string& item : items) {
        const bool listed = std::find(failed.begin(), failed.end(), item) != failed.end();
        EXPECT_EQ(PathExists(item), listed) << item;
    }
    for (const std::string& folderLink : {shred + "\\dirlink2", shred + "\\emptylink"}) {
        const int32_t removed =
            engine.loescheordner_(folderLink.c_str(), static_cast<int32_t>(folderLink.size() + 1), 0);
        EXPECT_EQ(removed == 0, !PathExists(folderLink)) << folderLink;
    }
    EXPECT_TRUE(PathExists(links + "\\outside\\emptydir")) << "an empty target is still a target";
    EXPECT_EQ(ReadFileBytes(links + "\\outside\\target.txt"), MarkedBytes("ZIEL-UNVERAENDERT", 17));
    EXPECT_EQ(ReadFileBytes(links + "\\outside\\dir\\keep.txt"), MarkedBytes("bleibt", 6));
    EXPECT_EQ(ListNames(links + "\\outside"), (std::vector<std::string>{"dir", "emptydir", "target.txt"}));
    EXPECT_EQ(engine.destroybuild_(c), 0);
}

TEST_F(WipeEngineFreeSpace, FreeSpaceIsFilledEveryPassAndNothingStaysBehind) {
    const std::string folder = drive_ + "ZelvarFreiraum.tmp";
    const std::string docs = drive_ + "docs";
    CreateDirectoryA(docs.c_str(), nullptr);
    const std::string keep = docs + "\\keep.txt";
    WriteFileBytes(keep, MarkedBytes("behalten", 1000));
    const FILETIME written = LastWrite(keep);
    const uint64_t freeBefore = FreeBytes(drive_);
    // What a run killed mid-way leaves behind.
    CreateDirectoryA(folder.c_str(), nullptr);
    WriteFileBytes(folder + "\\zv00000009.tmp", std::vector<uint8_t>(1 << 20, 'L'));

    const ZvContext c = engine_.Start(ZV_METHOD_RANDOM, 2, 0xE0, {drive_}, ZV_ACTION_FREE_SPACE);
    ASSERT_NE(c, 0u);
    uint32_t lastPass = 0;
    uint8_t maxPercent = 0;
    while (engine_.Active(c)) {
        uint32_t pass = 0, passes = 0;
        uint8_t percent = 0;
        engine_.holeaufendenpass_(c, &pass);
        engine_.holedelpasses_(c, &passes);
        engine_.holeprozentuebrig_(c, &percent);
        EXPECT_EQ(passes, 2u);
        EXPECT_GE(pass, lastPass);
        EXPECT_LE(percent, 100);
        lastPass = pass;
        maxPercent = std::max(maxPercent, percent);
    }
    EXPECT_TRUE(engine_.NotDestroyed(c).empty());
    EXPECT_GE(maxPercent, 90);
    EXPECT_FALSE(PathExists(folder));
    EXPECT_EQ(FreeBytes(drive_), freeBefore);
    EXPECT_EQ(ReadFileBytes(keep), MarkedBytes("behalten", 1000));
    const FILETIME writtenAfter = LastWrite(keep);
    EXPECT_EQ(CompareFileTime(&written, &writtenAfter), 0) << "the tip wipe keeps the file's times";
    RemoveTree(docs);
    EXPECT_EQ(engine_.destroybuild_(c), 0);
}

TEST_F(WipeEngineFreeSpace, ACancelledWipeRemovesItsTempFilesAndFreesTheDrive) {
    const uint64_t freeBefore = FreeBytes(drive_);
    const ZvContext c = engine_.Start(ZV_METHOD_GUTMANN, 35, 0x20, {drive_}, ZV_ACTION_FREE_SPACE);
    ASSERT_NE(c, 0u);
    uint8_t percent = 0;
    while (engine_.Active(c) && percent < 20) engine_.holeprozentuebrig_(c, &percent);
    EXPECT_EQ(engine_.ende_(c), 0);
    EXPECT_FALSE(engine_.Active(c));
    EXPECT_EQ(engine_.NotDestroyed(c), std::vector<std::string>{drive_});
    EXPECT_FALSE(PathExists(drive_ + "ZelvarFreiraum.tmp"));
    EXPECT_EQ(FreeBytes(drive_), freeBefore);
    EXPECT_EQ(engine_.destroybuild_(c), 0);
}

class Forensic : public WipeEngineFreeSpace {
protected:
    void SetUp() override {
        WipeEngineFreeSpace::SetUp();
        if (IsSkipped()) return;
        marker_ = Env("ZELVAR_FORENSIC_MARKER");
        ASSERT_FALSE(marker_.empty());
    }
    std::string marker_;

    // Names outside the code page and a path past 300 characters, handed over wide; their contents
    // and names carry the marker, so the raw image shows whatever of them survives.
    void ShredWideNames(const std::string& folder) {
        const std::u16string base = AnsiToUtf16(folder) + u"\\" + AnsiToUtf16(marker_);
        std::vector<std::u16string> files = {base + u"_Привет.txt", base + u"_报告.txt", base + u"_Łódź.docx",
                                             base + u"_\U0001F600.txt"};
        std::vector<std::u16string> folders;
        std::u16string deep = AnsiToUtf16(folder);
        while (deep.size() < 300) {
            deep += u"\\" + AnsiToUtf16(marker_) + u"_tief_" +
                    std::u16string(1, static_cast<char16_t>(u'a' + folders.size()));
            ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + std::wstring(deep.begin(), deep.end())).c_str(), nullptr));
            folders.push_back(deep);
        }
        files.push_back(deep + u"\\" + AnsiToUtf16(marker_) + u"_lang.txt");
        for (const std::u16string& file : files) {
            const std::wstring name = L"\\\\?\\" + std::wstring(file.begin(), file.end());
            HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(h, INVALID_HANDLE_VALUE);
            const std::vector<uint8_t> bytes = MarkedBytes(marker_, 30000);
            DWORD written = 0;
            WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
            FlushFileBuffers(h);
            CloseHandle(h);
        }
        FlushFolder(folder);
        ZvContext c = 0;
        ASSERT_EQ(engine_.build_Ex(&c, ZV_METHOD_RANDOM, 1, 0x07), 0);
        for (const std::u16string& file : files) {
            const std::vector<uint16_t> units(file.begin(), file.end());
            ASSERT_EQ(engine_.AddDelItemW_(c, units.data(), static_cast<int32_t>(units.size() + 1)), 0);
        }
        ASSERT_EQ(engine_.beginne_(c), 0);
        engine_.WaitIdle(c);
        uint32_t failed = 99;
        EXPECT_EQ(engine_.nichterfolgreich_Count(c, &failed), 0);
        EXPECT_EQ(failed, 0u);
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
            const std::vector<uint16_t> units(it->begin(), it->end());
            EXPECT_EQ(engine_.loescheordnerW_(units.data(), static_cast<int32_t>(units.size() + 1), c), 0);
        }
        EXPECT_EQ(engine_.destroybuild_(c), 0);
    }
};

TEST_F(Forensic, ShreddedFilesAndFolderLeaveNoMarker) {
    const std::string folder = drive_ + marker_ + "dir";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    std::vector<std::string> files;
    for (size_t size : {5000u, 40000u, 100003u}) {
        files.push_back(folder + "\\" + marker_ + "_" + std::to_string(size) + ".txt");
        WriteFileBytes(files.back(), MarkedBytes(marker_, size));
    }
    FlushFolder(folder);
    FlushFolder(drive_);
    // Read back as well: the read-back only adds reads, and a verified run must leave no marker either.
    const ZvContext c = engine_.Start(ZV_METHOD_RANDOM, 1, 0x07 | ZV_OPT_VERIFY, files);
    ASSERT_NE(c, 0u);
    engine_.WaitIdle(c);
    EXPECT_TRUE(engine_.NotDestroyed(c).empty());
    EXPECT_EQ(engine_.destroybuild_(c), 0);
    ShredWideNames(folder);
    EXPECT_EQ(engine_.loescheordner_(folder.c_str(), static_cast<int32_t>(folder.size() + 1), 0), 0);
    for (const std::string& name : ListNames(drive_)) EXPECT_EQ(name.find(marker_), std::string::npos) << name;
}

// A host file with holes, as Wine shows every one: not flagged sparse, its ranges not listed. Data at
// its start and an island near its end, far more length than the drive has room for.
class ForensicHoles : public Forensic {
protected:
    static constexpr uint64_t kLength = 256ull << 20;
    static constexpr uint64_t kIsland = kLength - (64u << 10);

    void SetUp() override {
        Forensic::SetUp();
        if (IsSkipped()) return;
        path_ = drive_ + "holes.bin";
        HANDLE h = CreateFileA(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        for (const uint64_t at : {uint64_t{0}, kIsland}) {
            const std::vector<uint8_t> data = MarkedBytes(marker_, 20000);
            OVERLAPPED position{};
            position.Offset = static_cast<DWORD>(at);
            position.OffsetHigh = static_cast<DWORD>(at >> 32);
            DWORD written = 0;
            EXPECT_TRUE(WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, &position));
        }
        LARGE_INTEGER end{};
        end.QuadPart = static_cast<LONGLONG>(kLength);
        EXPECT_TRUE(SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h));
        FILE_STANDARD_INFO standard{};
        EXPECT_TRUE(GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard));
        FlushFileBuffers(h);
        CloseHandle(h);
        ASSERT_LT(static_cast<uint64_t>(standard.AllocationSize.QuadPart), 1u << 20) << "the file has no holes";
        ASSERT_LT(FreeBytes(drive_), kLength);
        freeBefore_ = FreeBytes(drive_);
    }

    // What the file system may hold back for a moment while a file's own blocks are rewritten and
    // renamed (seen under load: one 4 KiB block now and then, while the writes were exactly the data's
    // blocks). Writing the holes would take the whole drive; this is a hundredth of it.
    static constexpr uint64_t kBookkeeping = 64u << 10;

    // Runs a job on the file; the least free space seen while it ran.
    uint64_t Shred(std::vector<std::string>& notDestroyed) {
        const ZvContext c = engine_.Start(ZV_METHOD_DOD_E, 3, 0x03, {path_});
        EXPECT_NE(c, 0u);
        uint64_t leastFree = freeBefore_;
        while (c != 0 && engine_.Active(c)) leastFree = std::min(leastFree, FreeBytes(drive_));
        notDestroyed = c != 0 ? engine_.NotDestroyed(c) : std::vector<std::string>{path_};
        EXPECT_EQ(engine_.destroybuild_(c), 0);
        return std::min(leastFree, FreeBytes(drive_));
    }

    std::string path_;
    uint64_t freeBefore_ = 0;
};

// Its data is found and overwritten where it lies: the drive never fills, and the harness finds
// neither island in the raw image.
TEST_F(ForensicHoles, AFileWithHolesIsShreddedWhereItsDataLiesWithoutFillingTheDrive) {
    std::vector<std::string> notDestroyed;
    const uint64_t leastFree = Shred(notDestroyed);
    EXPECT_TRUE(notDestroyed.empty());
    EXPECT_FALSE(PathExists(path_));
    EXPECT_GE(leastFree + kBookkeeping, freeBefore_);
    EXPECT_GE(FreeBytes(drive_), freeBefore_);
}

// Another program holds it open for reading without letting others read: its data cannot be found,
// all of it would have to be written, and that cannot fit. Refused before any write; once the
// other program lets go, it is shredded.
TEST_F(ForensicHoles, AFileWithHolesThatCannotBeReadIsRefusedUntilItCanBe) {
    HANDLE other = CreateFileA(path_.c_str(), GENERIC_READ, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    std::vector<std::string> notDestroyed;
    EXPECT_EQ(Shred(notDestroyed), freeBefore_);
    EXPECT_EQ(notDestroyed, std::vector<std::string>{path_});
    std::vector<uint8_t> start(20000);
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(other, start.data(), static_cast<DWORD>(start.size()), &read, nullptr));
    EXPECT_EQ(start, MarkedBytes(marker_, 20000)) << "nothing was written";
    CloseHandle(other);
    EXPECT_EQ(FreeBytes(drive_), freeBefore_);

    const uint64_t leastFree = Shred(notDestroyed);
    EXPECT_TRUE(notDestroyed.empty());
    EXPECT_FALSE(PathExists(path_));
    EXPECT_GE(leastFree + kBookkeeping, freeBefore_);
    EXPECT_GE(FreeBytes(drive_), freeBefore_);
}

TEST_F(Forensic, PlainlyDeletedFilesLeaveTheirMarker) {
    const std::string folder = drive_ + "plain";
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    for (size_t size : {6000u, 70001u}) {
        const std::string file = folder + "\\" + marker_ + "_p" + std::to_string(size) + ".txt";
        WriteFileBytes(file, MarkedBytes(marker_, size));
        FlushFolder(folder);
        EXPECT_TRUE(DeleteFileA(file.c_str()));
    }
    FlushFolder(folder);
    EXPECT_TRUE(RemoveDirectoryA(folder.c_str()));
}

TEST_F(Forensic, WipingTheFreeSpaceRemovesWhatPlainDeletionLeft) {
    const uint64_t freeBefore = FreeBytes(drive_);
    const ZvContext c = engine_.Start(ZV_METHOD_RANDOM, 1, 0xE0, {drive_}, ZV_ACTION_FREE_SPACE);
    ASSERT_NE(c, 0u);
    engine_.WaitIdle(c);
    EXPECT_TRUE(engine_.NotDestroyed(c).empty());
    EXPECT_EQ(FreeBytes(drive_), freeBefore);
    EXPECT_FALSE(PathExists(drive_ + "ZelvarFreiraum.tmp"));
    EXPECT_EQ(engine_.destroybuild_(c), 0);
}

}  // namespace
}  // namespace wipe::wintest
