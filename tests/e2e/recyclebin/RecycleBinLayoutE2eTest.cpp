// The recycle-bin task on the current layout: the user's "$Recycle.Bin" folder on a drive of its own.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/zelvar/ZelvarFixture.h"

// After the fixture, which brings in <windows.h> that this header needs first.
#include <sddl.h>

namespace zelvar_e2e {
namespace {

constexpr DWORD kJobTimeoutMs = 60000;
constexpr DWORD kExitTimeoutMs = 20000;
constexpr const char* kFailureHeading = "Bei folgende Dateien traten Fehler auf:\r\n";

// How a record names its path: UTF-16LE, which a search for the plain bytes would miss.
std::string Utf16Bytes(const std::string& ascii) {
    std::string bytes;
    for (char c : ascii) {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    return bytes;
}

// The SID of the user this process runs as: the program empties that user's bin.
std::string UserSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    std::unique_ptr<void, decltype(&CloseHandle)> owner(token, &CloseHandle);
    DWORD size = 0;
    (void)GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return {};
    char* text = nullptr;
    if (!ConvertSidToStringSidA(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) return {};
    const std::string sid = text;
    LocalFree(text);
    return sid;
}

// A "$I" record as the shell writes it (version 2): size, deletion time, the original path.
std::string DeletionRecord(const std::string& originalPath, std::uint64_t size) {
    std::string record;
    const auto put = [&record](std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) record.push_back(static_cast<char>(value >> (8 * i)));
    };
    put(2, 8);
    put(size, 8);
    put(0x01DB5A2F3C4D0000ull, 8);
    put(originalPath.size() + 1, 4);
    return record + Utf16Bytes(originalPath) + std::string(2, '\0');
}

class RecycleBinLayoutE2eTest : public ZelvarTest {
protected:
    void SetUp() override {
        const char* skip = std::getenv("ZELVAR_SCRATCH_SKIP");
        if (skip && *skip) GTEST_SKIP() << "no drive of its own: " << skip;
        const char* letter = std::getenv("ZELVAR_SCRATCH_DRIVE");
        if (!letter || !*letter) GTEST_SKIP() << "no drive of its own: run through recyclebin-harness.sh";
        const char* secret = std::getenv("ZELVAR_BIN_MARKER");
        marker = secret && *secret ? secret : "ZVPAPIERKORBMARKE";
        drive = letter;
        ZelvarTest::SetUp();
        if (HasFatalFailure()) return;
        ListDrive();
        // The program searches only local hard drives: under Wine a mapped letter is one.
        ASSERT_EQ(GetDriveTypeA(drive.c_str()), static_cast<UINT>(DRIVE_FIXED)) << drive;
        const std::string sid = UserSid();
        ASSERT_FALSE(sid.empty());
        bin = drive + "$Recycle.Bin\\" + sid;
        ASSERT_FALSE(FolderExists(drive + "$Recycle.Bin")) << "left over from an earlier run";
    }
    void TearDown() override {
        ZelvarTest::TearDown();
        if (drive.empty()) return;
        (void)e2e::RemoveFolderTree(drive + "$Recycle.Bin");
        (void)e2e::RemoveFolderTree(drive + "speicher");
        if (!listedAs.empty()) {
            (void)DefineDosDeviceA(DDD_REMOVE_DEFINITION | DDD_RAW_TARGET_PATH | DDD_EXACT_MATCH_ON_REMOVE,
                                   drive.substr(0, 2).c_str(), listedAs.c_str());
        }
    }

    // Wine lists only the letters its mount manager found when the server started: a letter the
    // harness maps later is reached by path, but missing from GetLogicalDrives, where the program
    // looks for the local drives. A definition in the object namespace lists it for every process
    // of the prefix (paths still go through the prefix's own link) until TearDown removes it.
    void ListDrive() {
        const int bit = drive[0] - 'A';
        if (GetLogicalDrives() & (1u << bit)) return;
        const char* mount = std::getenv("ZELVAR_SCRATCH_MOUNT");
        ASSERT_TRUE(mount && *mount == '/') << "the harness names no host folder for " << drive;
        std::string target = std::string("\\??\\unix") + mount;
        for (char& c : target) c = c == '/' ? '\\' : c;
        ASSERT_TRUE(DefineDosDeviceA(DDD_RAW_TARGET_PATH, drive.substr(0, 2).c_str(), target.c_str()))
            << GetLastError();
        listedAs = target;
        ASSERT_TRUE(GetLogicalDrives() & (1u << bit)) << drive << " is still not listed";
    }

    // Content whose bytes can be searched for on the drive afterwards.
    std::string Secret(const std::string& name, std::size_t size) const {
        std::string content;
        while (content.size() < size) content += marker + "-" + name + "-";
        content.resize(size);
        return content;
    }
    // Writes an entry of the bin and opens its storage from the host, so that its bytes can be read
    // after the program has deleted the entry. (A second name would keep the entry alive: an item with
    // a name outside the bin is left alone.)
    std::string Put(const std::string& relative, const std::string& content) {
        const std::string path = WriteFile(bin + "\\" + relative, content);
        // On the disk before the program starts: a write still in the cache when its file is deleted
        // never reaches the image, and the harness's search of the raw bytes would prove nothing.
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(FlushFileBuffers(file)) << path;
            CloseHandle(file);
        }
        storage.push_back(std::make_unique<StorageProbe>());
        const std::optional<std::string> host = e2e::HostPath(path);
        EXPECT_TRUE(host && storage.back()->Start(*host, drive + "speicher")) << path;
        return path;
    }
    // A deleted item and its record; the record's path carries the marker too.
    std::string PutRecord(const std::string& suffix, std::uint64_t size) {
        return Put("$I" + suffix, DeletionRecord(OriginalPath(suffix), size));
    }
    std::string OriginalPath(const std::string& suffix) const {
        return "C:\\Users\\Benutzer\\" + marker + "-" + suffix;
    }
    // The report's line for an entry of the bin: a "$R" item (or what lies in one) under the path it had,
    // a "$I" record under its own name with the item it describes.
    std::string ReportLine(const std::string& path) const {
        const std::size_t name = bin.size() + 1;
        const std::size_t end = path.find('\\', name);
        const std::string entry = path.substr(name, end == std::string::npos ? std::string::npos : end - name);
        const std::string suffix = entry.substr(2);
        const std::string rest = end == std::string::npos ? "" : path.substr(end);
        if (entry.rfind("$I", 0) == 0) return path + " (Papierkorb-Eintrag zu " + OriginalPath(suffix) + ")";
        return OriginalPath(suffix) + rest + " (im Papierkorb: " + path + ")";
    }
    // The shell's own bin (the host's trash under Wine) with one item, so the count is not zero.
    void UseShellBin() {
        const std::string xdg = DataFolder() + "\\xdg";
        shellBin = xdg + "\\Trash";
        WriteFile(shellBin + "\\files\\weg.txt", "alt");
        WriteFile(shellBin + "\\info\\weg.txt.trashinfo",
                  "[Trash Info]\nPath=/tmp/weg.txt\nDeletionDate=2026-12-01T10:00:00\n");
        const std::optional<std::string> host = e2e::HostPath(xdg);
        ASSERT_TRUE(host);
        environment = {{"XDG_DATA_HOME", *host}};
    }
    // Starts the task, answers "&Ja" and waits for the end of the job; returns the main window.
    HWND RunTask() {
        SetOption("ActionAfterWork", "1");  // "Bericht anzeigen": the summary follows the job
        EXPECT_TRUE(zelvar.Start(ZELVAR_EXE, "/recyclebin", {}, environment)) << zelvar.Error();
        HWND window = MainWindow();
        if (!window) return nullptr;
        const std::string question = e2e::WindowText(Control(window, kMemo1));
        EXPECT_EQ(question.rfind("Sind Sie sicher, dass Sie den Papierkorb (Inhalt ", 0), 0u) << question;
        EXPECT_EQ(e2e::WindowText(Control(window, kButton1)), "&Ja");
        EXPECT_TRUE(e2e::Click(Control(window, kButton1)));
        EXPECT_TRUE(e2e::WaitForText(window, "Löschvorgang beendet", kJobTimeoutMs));
        return window;
    }
    // True when the bytes hold the marker as plain text or as a record's UTF-16 path.
    bool HoldsMarker(const std::string& bytes) const {
        return bytes.find(marker) != std::string::npos || bytes.find(Utf16Bytes(marker)) != std::string::npos;
    }
    bool ShellBinEmpty() const {
        WIN32_FIND_DATAA entry;
        HANDLE find = FindFirstFileA((shellBin + "\\files\\*").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE) return true;
        bool empty = true;
        do {
            const std::string name = entry.cFileName;
            if (name != "." && name != "..") empty = false;
        } while (FindNextFileA(find, &entry));
        FindClose(find);
        return empty;
    }

    std::string drive;
    std::string marker;
    std::string bin;
    std::string shellBin;
    std::string listedAs;
    std::vector<std::unique_ptr<StorageProbe>> storage;
    std::vector<e2e::EnvironmentVariable> environment;
};

TEST_F(RecycleBinLayoutE2eTest, ShredsEveryItemAndRecordOfTheUsersBin) {
    const std::string desktopIni = bin + "\\desktop.ini";
    WriteFile(desktopIni, "[.ShellClassInfo]\r\nCLSID={645FF040-5081-101B-9F08-00AA002F954E}\r\n");
    const std::vector<std::string> files = {
        Put("$RA1B2C3.txt", Secret("a", 20000)),
        PutRecord("A1B2C3.txt", 20000),
        Put("$R9XQ2LM.docx", Secret("leer", 0)),
        PutRecord("9XQ2LM.docx", 0),
        Put("$RD4E5F6\\Bericht.txt", Secret("bericht", 5000)),
        Put("$RD4E5F6\\Unterordner\\tief.bin", Secret("tief", 70000)),
        PutRecord("D4E5F6", 75000),
    };
    const std::vector<std::string> folders = {bin + "\\$RD4E5F6", bin + "\\$RD4E5F6\\Unterordner",
                                              bin + "\\$RD4E5F6\\Leer"};
    ASSERT_TRUE(CreateDirectoryA(folders[2].c_str(), nullptr));
    for (const std::string& path : files) {
        const std::string before = ReadFile(path);
        ASSERT_TRUE(before.empty() || HoldsMarker(before)) << path;
    }
    UseShellBin();

    HWND window = RunTask();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !e2e::IsVisible(Control(window, kButton1)); }, 5000));
    EXPECT_EQ(e2e::WindowText(Control(window, kMemo2)), "Es wurden alle Aufgaben erfolgreich beendet!");
    const std::string report = e2e::WindowText(Control(window, kMemo8));

    for (const auto& probe : storage) {
        const std::optional<std::string> left = probe->Read();
        ASSERT_TRUE(left.has_value());
        EXPECT_FALSE(HoldsMarker(*left));
    }
    // Each item is named by the path it had before it was deleted, and where it lay in the bin.
    for (const std::string& path : files) {
        EXPECT_FALSE(FileExists(path)) << path;
        EXPECT_NE(report.find("\r\n" + ReportLine(path) + "\r\n"), std::string::npos) << path << "\n" << report;
    }
    for (const std::string& path : folders) {
        EXPECT_FALSE(FolderExists(path)) << path;
        EXPECT_NE(report.find("\r\n" + ReportLine(path) + "\r\n"), std::string::npos) << path << "\n" << report;
    }
    EXPECT_NE(report.find("\r\nC:\\Users\\Benutzer\\" + marker + "-D4E5F6\\Unterordner\\tief.bin (im Papierkorb: "),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\r\nAuflistung der gelöschten Dateien:\r\n"), std::string::npos) << report;
    EXPECT_EQ(report.find("Fehler"), std::string::npos) << report;
    // The bin's own settings file is no deleted item; the shell empties its own bin afterwards.
    EXPECT_TRUE(FileExists(desktopIni));
    EXPECT_EQ(report.find("desktop.ini"), std::string::npos) << report;
    EXPECT_TRUE(ShellBinEmpty());

    ASSERT_TRUE(e2e::Click(Control(window, kButton2)));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
}

TEST_F(RecycleBinLayoutE2eTest, ItemHeldOpenIsReportedAsAFailure) {
    const std::string locked = Put("$RGESP01.txt", Secret("gesperrt", 8000));
    const std::string lockedRecord = PutRecord("GESP01.txt", 8000);
    const std::string free = Put("$RFREI02.txt", Secret("frei", 8000));
    const std::string freeRecord = PutRecord("FREI02.txt", 8000);
    HANDLE held = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::unique_ptr<void, decltype(&CloseHandle)> closer(held, &CloseHandle);
    UseShellBin();

    HWND window = RunTask();
    ASSERT_NE(window, nullptr);
    closer.reset();
    EXPECT_TRUE(e2e::WaitUntil([&] { return !e2e::IsVisible(Control(window, kButton1)); }, 5000));
    EXPECT_EQ(e2e::WindowText(Control(window, kMemo2)), "Es konnten nicht alle Aufgaben erfolgreich beendet werden !");
    const std::string report = e2e::WindowText(Control(window, kMemo8));
    const std::size_t failures = report.find(kFailureHeading);
    ASSERT_NE(failures, std::string::npos) << report;
    EXPECT_NE(report.find("\r\n" + ReportLine(locked) + " (gesperrt)\r\n", failures), std::string::npos) << report;
    EXPECT_EQ(report.find(locked), report.find(locked, failures)) << "also listed as shredded:\n" << report;

    EXPECT_EQ(ReadFile(locked), Secret("gesperrt", 8000));
    for (const std::string& path : {free, freeRecord, lockedRecord}) {
        EXPECT_FALSE(FileExists(path)) << path;
        EXPECT_LT(report.find(path), failures) << path << "\n" << report;
    }
    for (std::size_t i = 1; i < storage.size(); ++i) {
        const std::optional<std::string> left = storage[i]->Read();
        ASSERT_TRUE(left.has_value()) << i;
        EXPECT_FALSE(HoldsMarker(*left)) << i;
    }

    ASSERT_TRUE(e2e::Click(Control(window, kButton2)));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
}

// Whoever can make a folder at a drive's root can plant a link where the bin is looked for. The user's bin
// folder is a host link to a folder of data here: nothing of it is touched, and the link is listed.
TEST_F(RecycleBinLayoutE2eTest, ALinkInTheBinIsListedAndWhatItLeadsToKeepsItsContent) {
    const std::string victim = WriteFile(drive + "opfer\\wichtig.txt", Secret("opfer", 6000));
    const std::string victimItem = WriteFile(drive + "opfer\\$RWICHTIG.txt", Secret("opferitem", 6000));
    ASSERT_TRUE(CreateDirectoryA((drive + "$Recycle.Bin").c_str(), nullptr));
    const std::optional<std::string> hostDrive = e2e::HostPath(drive);
    ASSERT_TRUE(hostDrive.has_value());
    const std::string root = hostDrive->back() == '/' ? *hostDrive : *hostDrive + "/";
    const std::string link = root + "$Recycle.Bin/" + bin.substr(bin.rfind('\\') + 1);
    ASSERT_TRUE(e2e::CreateHostSymlink(root + "opfer", link));
    UseShellBin();

    HWND window = RunTask();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !e2e::IsVisible(Control(window, kButton1)); }, 5000));
    EXPECT_EQ(e2e::WindowText(Control(window, kMemo2)), "Es konnten nicht alle Aufgaben erfolgreich beendet werden !");
    const std::string report = e2e::WindowText(Control(window, kMemo8));
    const std::size_t failures = report.find(kFailureHeading);
    ASSERT_NE(failures, std::string::npos) << report;
    EXPECT_NE(report.find(bin + " (Verknüpfung nicht verfolgt)\r\n", failures), std::string::npos) << report;
    ASSERT_TRUE(e2e::Click(Control(window, kButton2)));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);

    EXPECT_EQ(ReadFile(victim), Secret("opfer", 6000));
    EXPECT_EQ(ReadFile(victimItem), Secret("opferitem", 6000));
    EXPECT_TRUE(e2e::RemoveHostSymlink(link));
    (void)e2e::RemoveFolderTree(drive + "opfer");
}

// A "$R" item that still has a name outside the bin (its original, a second name the user keeps) is the user's
// data under that name: it is not overwritten, and it is listed with the reason.
TEST_F(RecycleBinLayoutE2eTest, AnItemWithANameOutsideTheBinKeepsItsContentAndIsListed) {
    const std::string kept = Put("$RHART01.txt", Secret("hart", 7000));
    const std::string record = PutRecord("HART01.txt", 7000);
    const std::string plain = Put("$RFREI03.txt", Secret("frei", 7000));
    ASSERT_TRUE(CreateDirectoryA((drive + "behalten").c_str(), nullptr));
    ASSERT_TRUE(e2e::CreateHardLinkTo(kept, drive + "behalten\\kopie.txt"));
    UseShellBin();

    HWND window = RunTask();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(e2e::WaitUntil([&] { return !e2e::IsVisible(Control(window, kButton1)); }, 5000));
    EXPECT_EQ(e2e::WindowText(Control(window, kMemo2)), "Es konnten nicht alle Aufgaben erfolgreich beendet werden !");
    const std::string report = e2e::WindowText(Control(window, kMemo8));
    const std::size_t failures = report.find(kFailureHeading);
    ASSERT_NE(failures, std::string::npos) << report;
    EXPECT_NE(report.find(ReportLine(kept) + " (weitere harte Verknüpfungen)\r\n", failures), std::string::npos)
        << report;
    ASSERT_TRUE(e2e::Click(Control(window, kButton2)));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);

    EXPECT_EQ(ReadFile(drive + "behalten\\kopie.txt"), Secret("hart", 7000));
    EXPECT_FALSE(FileExists(plain));
    EXPECT_FALSE(FileExists(record));
    (void)e2e::RemoveFolderTree(drive + "behalten");
}

}  // namespace
}  // namespace zelvar_e2e
