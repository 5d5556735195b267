// Shredding files and folders with the real engine: confirmation, progress, cancel, failures, report, log.
#include "tests/e2e/zelvar/ZelvarFixture.h"

namespace zelvar_e2e {
namespace {

constexpr DWORD kExitTimeoutMs = 30000;
constexpr DWORD kJobTimeoutMs = 120000;

// Content whose bytes can be searched for in storage afterwards.
std::string Marker(const std::string& name, std::size_t size) {
    std::string content;
    while (content.size() < size) content += "GEHEIM-" + name + "-";
    content.resize(size);
    return content;
}

std::uint64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The control of another process's window that has the keyboard focus.
HWND GetFocusedControlOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    HWND focused = nullptr;
    e2e::WaitUntil([&] { return GetGUIThreadInfo(thread, &info) && (focused = info.hwndFocus) != nullptr; }, 5000);
    return focused ? focused : window;
}

class ShredE2eTest : public ZelvarTest {
protected:
    // Opens the file's storage from the host, so its bytes can be read after the shredder is done.
    StorageProbe& KeepStorage(const std::string& path) {
        probes.push_back(std::make_unique<StorageProbe>());
        const std::optional<std::string> host = e2e::HostPath(path);
        EXPECT_TRUE(host && probes.back()->Start(*host, e2e::WorkRoot() + "\\speicher")) << path;
        return *probes.back();
    }
    void TearDown() override {
        probes.clear();
        (void)e2e::RemoveFolderTree(e2e::WorkRoot() + "\\speicher");
        ZelvarTest::TearDown();
    }
    HWND WaitForEnd(HWND window) {
        EXPECT_TRUE(e2e::WaitForText(window, "Löschvorgang beendet", kJobTimeoutMs));
        return window;
    }
    std::vector<std::unique_ptr<StorageProbe>> probes;
};

TEST_F(ShredE2eTest, ShredsFilesAndFoldersAndReportsIt) {
    const std::string folder = DataFolder();
    const std::string a = WriteFile(folder + "\\a.txt", Marker("a", 10000));
    const std::string b = WriteFile(folder + "\\Ein Ordner\\b.txt", Marker("b", 5000));
    const std::string c = WriteFile(folder + "\\Ein Ordner\\Tief\\c.txt", Marker("c", 70000));
    const std::string empty = WriteFile(folder + "\\leer.txt", "");
    SetFileAttributesA(b.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    StorageProbe& aStorage = KeepStorage(a);
    StorageProbe& cStorage = KeepStorage(c);
    const std::string logFile = folder + "\\protokoll.log";
    SetOption("ActionAfterWork", "1");
    SetOption("logshredder", "1");
    SetOption("logfile", logFile);
    PutOnClipboard({a, empty, folder + "\\Ein Ordner"});

    StartZelvar("/TweakShredder/");
    HWND window = MainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(e2e::Click(Control(window, kButton1)));
    WaitForEnd(window);
    // "Bericht anzeigen": the summary page follows by itself.
    EXPECT_FALSE(e2e::WaitUntil([&] { return e2e::IsVisible(Control(window, kButton1)); }, 100));
    EXPECT_EQ(e2e::WindowText(Control(window, kButton2)), "&Schliessen");
    const std::string report = e2e::WindowText(Control(window, kMemo8));
    KeepScreenshot(window, "zusammenfassung");

    for (const std::string& path : {a, b, c, empty}) EXPECT_FALSE(FileExists(path)) << path;
    EXPECT_FALSE(FolderExists(folder + "\\Ein Ordner"));
    for (StorageProbe* storage : {&aStorage, &cStorage}) {
        const std::optional<std::string> left = storage->Read();
        ASSERT_TRUE(left.has_value());
        EXPECT_EQ(left->find("GEHEIM"), std::string::npos);
    }

    EXPECT_EQ(report.rfind("Löschprotokoll vom ", 0), 0u) << report;
    EXPECT_NE(report.find("\r\nLöschmethode US DoD 5220.22-M (8-306. / E) - 3 Durchgänge\r\n"
                          "Prüfung des letzten Durchgangs: nein\r\n\r\n"
                          "Auflistung der gelöschten Dateien:\r\n" +
                          a + "\r\n" + empty + "\r\n" + b + "\r\n" + c + "\r\n" + folder + "\\Ein Ordner\r\n" + folder +
                          "\\Ein Ordner\\Tief\r\n\r\n\r\nLöschvorgang beendet "),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("Fehler"), std::string::npos);

    ASSERT_TRUE(e2e::Click(Control(window, kButton2)));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
    const std::string log = ReadFile(logFile);
    EXPECT_EQ(log, report + "\r\n<---------------------------------------------------->\r\n\r\n");
}

TEST_F(ShredE2eTest, LockedFileEndsWithTheFailureReport) {
    const std::string folder = DataFolder();
    const std::string free = WriteFile(folder + "\\frei.txt", Marker("frei", 3000));
    const std::string locked = WriteFile(folder + "\\gesperrt.txt", Marker("gesperrt", 3000));
    HANDLE held = CreateFileA(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    PutOnClipboard({free, locked});

    StartZelvar("/TweakShredder/");
    HWND window = MainWindow();
    ASSERT_NE(window, nullptr);
    // Enter confirms: the default button has the focus.
    ASSERT_TRUE(e2e::PressKey(GetFocusedControlOf(window), VK_RETURN));
    WaitForEnd(window);
    CloseHandle(held);
    // A failure shows the summary page even with the default after-work action.
    EXPECT_TRUE(e2e::WaitUntil([&] { return !e2e::IsVisible(Control(window, kButton1)); }, 5000));
    EXPECT_EQ(e2e::WindowText(Control(window, kMemo2)), "Es konnten nicht alle Aufgaben erfolgreich beendet werden !");
    const std::string report = e2e::WindowText(Control(window, kMemo8));
    EXPECT_NE(report.find("Bei folgende Dateien traten Fehler auf:\r\n" + locked + " (gesperrt)\r\n"),
              std::string::npos)
        << report;
    EXPECT_FALSE(FileExists(free));
    EXPECT_TRUE(FileExists(locked));
    EXPECT_EQ(ReadFile(locked), Marker("gesperrt", 3000));
    ASSERT_TRUE(e2e::Click(Control(window, kButton2)));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
}

// Three large files, "&Abbrechen" while the first is overwritten: that one is listed as partly
// overwritten and keeps its length (not the length grown to its last cluster), the two others as
// unchanged, and are.
TEST_F(ShredE2eTest, CancelInTheFirstOfThreeLargeFilesReportsItPartialAndTheOthersUnchanged) {
    const std::string folder = DataFolder();
    // Not a whole number of clusters, so the cluster tip grows the file while it is overwritten;
    // 35 passes over it take seconds, so the cancel is sure to find it in work.
    const std::size_t size = (48u << 20) + 3;
    const std::string content(size, 'x');
    const std::vector<std::string> big = {WriteFile(folder + "\\gross1.bin", content),
                                          WriteFile(folder + "\\gross2.bin", content),
                                          WriteFile(folder + "\\gross3.bin", content)};
    SetOption("FileShredMethod", "4");  // 35 passes
    PutOnClipboard(big);

    StartZelvar("/TweakShredder/");
    HWND window = MainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(e2e::Click(Control(window, kButton1)));
    HWND cancel = Control(window, kButton2);
    ASSERT_TRUE(e2e::WaitForText(cancel, "&Abbrechen"));
    // Working on the first file: its name in the item field and a pass in the pass line.
    ASSERT_TRUE(e2e::WaitUntil(
        [&] {
            const std::string item = e2e::WindowText(Control(window, kMemo2));
            return e2e::WindowText(Control(window, kLabel5)).rfind("Durchgang ", 0) == 0 && item.size() >= 10 &&
                   item.compare(item.size() - 10, 10, "gross1.bin") == 0;
        },
        kJobTimeoutMs));
    EXPECT_FALSE(e2e::IsEnabled(Control(window, kButton3)));  // "&Einstellungen" while the job runs
    EXPECT_FALSE(e2e::IsEnabled(Control(window, kButton1)));
    KeepScreenshot(window, "fortschritt");
    ASSERT_TRUE(e2e::Click(cancel));
    WaitForEnd(window);

    const std::string report = e2e::WindowText(Control(window, kMemo8));
    EXPECT_NE(report.find("Bei folgende Dateien traten Fehler auf:"), std::string::npos) << report;
    EXPECT_NE(report.find(big[0] + " (teilweise überschrieben)\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find(big[1] + " (unverändert)\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find(big[2] + " (unverändert)\r\n"), std::string::npos) << report;
    auto count = [&](const std::string& words) {
        std::size_t n = 0;
        for (std::size_t at = report.find(words); at != std::string::npos; at = report.find(words, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("teilweise überschrieben"), 1u) << report;
    EXPECT_EQ(count("unverändert"), 2u) << report;
    for (const std::string& path : big) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(FileExists(path));
        EXPECT_EQ(SizeOf(path), size);
    }
    EXPECT_NE(ReadFile(big[0]).substr(0, 4096), content.substr(0, 4096));  // overwritten from the start
    EXPECT_TRUE(ReadFile(big[1]) == content);
    EXPECT_TRUE(ReadFile(big[2]) == content);
    ASSERT_TRUE(e2e::Click(Control(window, kButton2)));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
}

}  // namespace
}  // namespace zelvar_e2e
