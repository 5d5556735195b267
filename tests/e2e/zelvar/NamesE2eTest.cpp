// Names of every script, long paths, look-alike separators and links, shredded through the wizard with real files.
// The pages show every name as it is spelt (read back with the wide WM_GETTEXT); the log spells it in its code page.
#include <algorithm>

#include "tests/e2e/zelvar/ZelvarFixture.h"

namespace zelvar_e2e {
namespace {

constexpr DWORD kExitTimeoutMs = 30000;
constexpr DWORD kJobTimeoutMs = 60000;
constexpr char kSeparator[] = "<---------------------------------------------------->";

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A window's text as it is spelt, through the wide WM_GETTEXT.
std::string WideText(HWND window) {
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return e2e::Utf8FromWide(text);
}

std::string Marker(const std::string& name, std::size_t size) {
    std::string content;
    while (content.size() < size) content += "GEHEIM-" + name + "-";
    content.resize(size);
    return content;
}

// The lines of the report between a heading and the next empty line; the heading is found in either spelling,
// the summary's (UTF-8) or the log's (Windows-1252).
std::vector<std::string> Block(const std::string& report, std::string heading) {
    std::vector<std::string> lines;
    std::size_t at = report.find(heading + "\r\n");
    if (at == std::string::npos) {
        heading = e2e::Utf8FromWide(e2e::WideFromAnsi(heading));
        at = report.find(heading + "\r\n");
    }
    if (at == std::string::npos) return lines;
    at += heading.size() + 2;
    for (std::size_t end = report.find("\r\n", at); end != std::string::npos && end > at;
         at = end + 2, end = report.find("\r\n", at)) {
        lines.push_back(report.substr(at, end - at));
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> Sorted(std::vector<std::string> lines) {
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::vector<std::string> DeletedBlock(const std::string& report) {
    return Block(report, "Auflistung der gelöschten Dateien:");
}

std::vector<std::string> FailureBlock(const std::string& report) {
    return Block(report, "Bei folgende Dateien traten Fehler auf:");
}

class NamesE2eTest : public ZelvarTest {
protected:
    void SetUp() override {
        ZelvarTest::SetUp();
        SetOption("ActionAfterWork", "1");  // "Bericht anzeigen": the summary page follows the job
    }
    void TearDown() override {
        // The fixture's own clean-up reads names in Windows-1252, which turns look-alikes into separators.
        if (!data.empty()) {
            EXPECT_TRUE(e2e::wide::RemoveTree(data)) << "left in " << data;
        }
        ZelvarTest::TearDown();
    }

    // Puts full UTF-8 paths on the clipboard as Unicode text; any path off the work drive fails the test instead.
    void PutPathsOnClipboard(const std::vector<std::string>& paths) {
        std::wstring text;
        for (const std::string& path : paths) {
            ASSERT_EQ(path.rfind(WorkDrive(), 0), 0u) << path << " lies outside the work drive";
            ASSERT_EQ(path.find_first_of("\r\n"), std::string::npos);
            text += e2e::WideFromUtf8(path) + L"\r\n";
        }
        ASSERT_TRUE(e2e::SetClipboardUnicodeText(text));
    }

    std::string Write(const std::string& path, const std::string& content) {
        EXPECT_TRUE(e2e::wide::WriteFile(path, content)) << e2e::AnsiFromWide(e2e::WideFromUtf8(path));
        return path;
    }

    // Confirms with "&Ja", waits for the summary page and returns the report as it is spelt (UTF-8); the
    // program is left on that page. `question` (when given) receives the question page's text.
    std::string ShredThroughTheWizard(std::string* question = nullptr, const char* questionScreenshot = nullptr) {
        StartZelvar("/TweakShredder/");
        window = MainWindow();
        if (window == nullptr) return {};
        EXPECT_TRUE(e2e::WaitUntil([&] { return !WideText(Control(window, kMemo1)).empty(); }, 5000));
        if (question) *question = WideText(Control(window, kMemo1));
        if (questionScreenshot) KeepScreenshot(window, questionScreenshot);
        EXPECT_TRUE(e2e::Click(Control(window, kButton1)));
        EXPECT_TRUE(e2e::WaitForText(window, "Löschvorgang beendet", kJobTimeoutMs));
        EXPECT_TRUE(e2e::WaitUntil([&] { return !e2e::IsVisible(Control(window, kButton1)); }, 5000));
        return WideText(Control(window, kMemo8));
    }

    void Close() {
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(e2e::Click(Control(window, kButton2)));
        EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
    }

    HWND window = nullptr;
};

struct Name {
    std::string utf8;
    std::string ansi;  // how the log spells it
};

std::vector<std::string> Utf8Of(const std::vector<Name>& names, const std::string& folder,
                                const std::string& ansiFolder, bool ansi) {
    std::vector<std::string> paths;
    for (const Name& name : names)
        paths.push_back((ansi ? ansiFolder : folder) + "\\" + (ansi ? name.ansi : name.utf8));
    return paths;
}

// Names a user makes every day, most of which Windows-1252 cannot spell, in a folder whose own name it cannot
// spell either. The deepest file lies at a path of more than 300 characters, so it is reached only through the
// long-path form. The question and the summary show every name as it is spelt; the log is Windows-1252.
TEST_F(NamesE2eTest, EveryNameIsOverwrittenRemovedAndShownAsItIsSpelt) {
    const std::string folder = DataFolder();
    const std::string target = folder + U8(u8"\\Папка Ωμέγα 文件夹 📁");
    const std::string ansiTarget = folder + "\\????? ????? ??? ?";
    std::vector<Name> files = {
        {U8(u8"Привет.txt"), "??????.txt"}, {U8(u8"Ωμέγα.txt"), "?????.txt"},   {U8(u8"报告.txt"), "??.txt"},
        {U8(u8"Łódź.docx"), "?ód?.docx"},   {U8(u8"Foto 😀.jpg"), "Foto ?.jpg"}, {U8(u8"Müll €.txt"), "Müll €.txt"},
    };
    std::vector<Name> folders = {{"", ""}};
    std::string deep;
    while (target.size() + deep.size() < 300) {
        deep += "\\ein recht langer Ordnername " + std::to_string(folders.size());
        folders.push_back({deep.substr(1), deep.substr(1)});
    }
    files.push_back({deep.substr(1) + U8(u8"\\tief Dvořák.txt"), deep.substr(1) + "\\tief Dvo?ák.txt"});
    ASSERT_GT(target.size() + files.back().utf8.size(), 300u);

    // The host asked through the ANSI call for the folder the code page can spell; the rest is the host's own
    // spelling of the names, UTF-8.
    const std::optional<std::string> hostFolder = e2e::HostPath(folder);
    ASSERT_TRUE(hostFolder.has_value());
    const std::string hostTarget = *hostFolder + "/" + target.substr(folder.size() + 1);
    std::vector<StorageProbe> storage(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        Write(target + "\\" + files[i].utf8, Marker(std::to_string(i), 6000 + 1000 * i));
        std::string relative = files[i].utf8;
        for (char& c : relative) c = c == '\\' ? '/' : c;
        ASSERT_TRUE(storage[i].Start(hostTarget + "/" + relative, folder + "\\speicher")) << files[i].ansi;
    }
    std::vector<std::string> expectedDeleted = Utf8Of(files, target, ansiTarget, false);
    std::vector<std::string> expectedLogged = Utf8Of(files, target, ansiTarget, true);
    for (const Name& sub : folders) {
        expectedDeleted.push_back(sub.utf8.empty() ? target : target + "\\" + sub.utf8);
        expectedLogged.push_back(sub.ansi.empty() ? ansiTarget : ansiTarget + "\\" + sub.ansi);
    }
    const std::string logFile = folder + "\\protokoll.log";
    SetOption("logshredder", "1");
    SetOption("logfile", logFile);
    PutPathsOnClipboard({target});

    std::string question;
    const std::string report = ShredThroughTheWizard(&question, "namen-frage");
    KeepScreenshot(window, "namen");
    EXPECT_EQ(
        question.rfind(U8(u8"Sind Sie sicher, dass Sie den Ordner  \"") + target + U8(u8"\" mit der Methode \""), 0),
        0u)
        << question;
    EXPECT_EQ(DeletedBlock(report), Sorted(expectedDeleted)) << report;
    EXPECT_EQ(report.find("Fehler"), std::string::npos) << report;
    EXPECT_EQ(e2e::WindowText(Control(window, kMemo2)), "Es wurden alle Aufgaben erfolgreich beendet!");
    Close();

    // Nothing of the target is left beside the probes' folder and the log: no file, no renamed remnant.
    EXPECT_FALSE(e2e::wide::Exists(target));
    EXPECT_EQ(Sorted(e2e::wide::List(folder)), Sorted({"protokoll.log", "speicher"}));
    // Writing in place under Wine rewrites the same host inode, so the probes see what the engine left: its
    // length cut to nothing after the passes, and no byte of the marker.
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::optional<std::string> left = storage[i].Read();
        ASSERT_TRUE(left.has_value()) << files[i].ansi;
        EXPECT_EQ(left->find("GEHEIM"), std::string::npos) << files[i].ansi;
    }
    // The log is the report in Windows-1252, names spelt as far as the code page goes: the same lines, with '?'
    // for every character it cannot spell.
    const std::string log = ReadFile(logFile);
    EXPECT_EQ(DeletedBlock(log), Sorted(expectedLogged)) << log;
    EXPECT_EQ(log.substr(0, log.find("\r\n")),
              e2e::AnsiFromWide(e2e::WideFromUtf8(report.substr(0, report.find("\r\n")))));
    EXPECT_NE(log.find("\r\n\r\nLöschvorgang beendet "), std::string::npos) << log;
    EXPECT_NE(log.find("\r\n" + std::string(kSeparator) + "\r\n\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\n" + ansiTarget + "\\?ód?.docx\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\n" + ansiTarget + "\\Müll €.txt\r\n"), std::string::npos) << log;
}

// A per-user installation lies in the user's profile, whose name Windows-1252 need not spell; the installer
// names it in the registry through the wide calls. The engine is found there and does its work.
TEST_F(NamesE2eTest, AnInstallationFolderWindows1252CannotSpellStillFindsTheEngine) {
    const std::string base = DataFolder();
    const std::string folder = base + U8(u8"\\Дмитрий\\Programs\\Orvanta Zelvar");
    ASSERT_TRUE(e2e::wide::CreateFolders(folder));
    ASSERT_TRUE(CopyFileW(e2e::WideFromUtf8(install->PathOf("zelvar.dll")).c_str(),
                          e2e::wide::ApiPath(folder + "\\zelvar.dll").c_str(), TRUE));
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_CURRENT_USER, e2e::kInstallOptionsKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    const std::wstring location = e2e::WideFromUtf8(folder);
    const LSTATUS written =
        RegSetValueExW(key, L"InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(location.c_str()),
                       static_cast<DWORD>((location.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    ASSERT_EQ(written, ERROR_SUCCESS);  // the fixture's installation puts its own value back afterwards
    const std::string file = Write(base + "\\Akte.txt", Marker("akte", 3000));
    PutPathsOnClipboard({file});

    const std::string report = ShredThroughTheWizard();
    EXPECT_EQ(DeletedBlock(report), Sorted({file})) << report;
    Close();
    EXPECT_FALSE(e2e::wide::Exists(file));
}

// A file the engine cannot open is a failure whatever its name, and its content is untouched.
TEST_F(NamesE2eTest, AFileHeldByAnotherProgramIsReportedAsAFailureNeverAsDeleted) {
    const std::string target = DataFolder() + "\\Ordner";
    const std::string free = Write(target + U8(u8"\\Привет.txt"), Marker("frei", 4000));
    const std::string held = Write(target + U8(u8"\\报告 Łódź.txt"), Marker("gesperrt", 4000));
    HANDLE handle = CreateFileW(e2e::wide::ApiPath(held).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    PutPathsOnClipboard({target});

    const std::string report = ShredThroughTheWizard();
    CloseHandle(handle);
    EXPECT_EQ(e2e::WindowText(Control(window, kMemo2)), "Es konnten nicht alle Aufgaben erfolgreich beendet werden !");
    EXPECT_EQ(DeletedBlock(report), Sorted({free})) << report;
    // Each with why: the file is held, and so its folder is not empty.
    EXPECT_EQ(FailureBlock(report), Sorted({target + " (Ordner nicht leer)", held + " (gesperrt)"})) << report;
    Close();

    EXPECT_FALSE(e2e::wide::Exists(free));
    EXPECT_EQ(e2e::wide::ReadFile(held), Marker("gesperrt", 4000));
}

// Names with fullwidth separators are plain names: their entries are destroyed, and nothing beside the target
// that they resemble is touched.
TEST_F(NamesE2eTest, LookAlikeSeparatorsDestroyTheirOwnEntriesAndNothingBeside) {
    const std::string folder = DataFolder();
    const std::string target = folder + "\\ziel";
    const std::string lookAlikeFolder = target + U8(u8"\\..＼keep");
    Write(lookAlikeFolder + "\\innen.txt", Marker("innen", 3000));
    Write(target + U8(u8"\\x／y"), Marker("xy", 3000));
    Write(target + U8(u8"\\..／keep"), Marker("datei", 3000));
    const std::string kept = Write(folder + "\\keep\\wichtig.txt", Marker("wichtig", 3000));
    PutPathsOnClipboard({target});

    const std::string report = ShredThroughTheWizard();
    // The folder "..＼keep" and the file "..／keep" are told apart in the report.
    const std::vector<std::string> expected = {lookAlikeFolder + "\\innen.txt", target + U8(u8"\\x／y"),
                                               lookAlikeFolder, target + U8(u8"\\..／keep"), target};
    EXPECT_EQ(DeletedBlock(report), Sorted(expected)) << report;
    EXPECT_EQ(report.find("Fehler"), std::string::npos) << report;
    EXPECT_EQ(report.find("wichtig"), std::string::npos) << report;
    Close();

    EXPECT_FALSE(e2e::wide::Exists(target));
    EXPECT_EQ(e2e::wide::ReadFile(kept), Marker("wichtig", 3000));
}

// Links inside the target lead out of it: what they point to keeps its content and its read-only attribute.
TEST_F(NamesE2eTest, LinksInsideTheTargetLeaveWhatTheyPointToAsItWas) {
    if (!e2e::IsWine()) GTEST_SKIP() << "host links are made with the host's ln";
    const std::string folder = DataFolder();
    const std::string target = folder + "\\ziel";
    const std::string inner = Write(target + "\\normal.txt", Marker("normal", 3000));
    const std::string outsideFile = Write(folder + U8(u8"\\draußen 报告.txt"), Marker("draussen", 3000));
    const std::string outsideFolderFile = Write(folder + "\\aussen\\datei.txt", Marker("aussen", 3000));
    const std::string emptyOutsideFolder = folder + "\\leer";
    ASSERT_TRUE(e2e::wide::CreateFolders(emptyOutsideFolder));
    ASSERT_TRUE(SetFileAttributesW(e2e::wide::ApiPath(outsideFile).c_str(), FILE_ATTRIBUTE_READONLY));
    const std::optional<std::string> hostFolder = e2e::HostPath(folder);
    ASSERT_TRUE(hostFolder.has_value());
    const std::vector<std::pair<std::string, std::string>> links = {
        {*hostFolder + U8(u8"/draußen 报告.txt"), *hostFolder + "/ziel/verweis.txt"},
        {*hostFolder + "/aussen", *hostFolder + "/ziel/ordnerverweis"},
        {*hostFolder + "/leer", *hostFolder + "/ziel/leerverweis"},
    };
    for (const auto& [to, link] : links) ASSERT_TRUE(e2e::CreateHostSymlink(to, link)) << link;
    PutPathsOnClipboard({target});

    const std::string report = ShredThroughTheWizard();
    Close();

    EXPECT_FALSE(e2e::wide::Exists(inner)) << report;
    EXPECT_EQ(e2e::wide::ReadFile(outsideFile), Marker("draussen", 3000)) << report;
    EXPECT_NE(e2e::wide::Attributes(outsideFile) & FILE_ATTRIBUTE_READONLY, 0u) << report;
    EXPECT_EQ(e2e::wide::ReadFile(outsideFolderFile), Marker("aussen", 3000)) << report;
    EXPECT_TRUE(e2e::wide::Exists(emptyOutsideFolder)) << report;
    // A link the job leaves is a failure, never "deleted".
    const std::size_t failures = report.find("Bei folgende Dateien");
    for (const std::string& link : {target + "\\verweis.txt", target + "\\ordnerverweis", target + "\\leerverweis"}) {
        const bool listedDeleted = report.find("\r\n" + link + "\r\n") < failures;
        EXPECT_FALSE(e2e::wide::Exists(link) && listedDeleted) << link << "\n" << report;
    }
    // Deleting a link by name under Wine deletes what it points to: the links go through the host.
    for (const auto& entry : links) EXPECT_TRUE(e2e::RemoveHostSymlink(entry.second)) << entry.second;
    ASSERT_TRUE(SetFileAttributesW(e2e::wide::ApiPath(outsideFile).c_str(), FILE_ATTRIBUTE_NORMAL));
}

// True when V: is a second drive letter for the folder of the work drive (scripts/common.sh maps it so).
bool AliasDriveMapped(const std::string& workDrive) {
    const auto identity = [](const std::string& root, BY_HANDLE_FILE_INFORMATION& info) {
        HANDLE handle = CreateFileA(root.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return false;
        const bool known = GetFileInformationByHandle(handle, &info) != FALSE;
        CloseHandle(handle);
        return known;
    };
    BY_HANDLE_FILE_INFORMATION w{}, v{};
    return identity(workDrive, w) && identity("V:\\", v) && w.dwVolumeSerialNumber == v.dwVolumeSerialNumber &&
           w.nFileIndexHigh == v.nFileIndexHigh && w.nFileIndexLow == v.nFileIndexLow;
}

// What the named objects reach under another name stays as it was: a folder link named with a trailing
// backslash (on the work drive and on its second letter), and a file with a second name outside the named
// folder, which is left alone and listed with its reason.
TEST_F(NamesE2eTest, WhatANamedObjectReachesUnderAnotherNameKeepsItsContent) {
    if (!e2e::IsWine()) GTEST_SKIP() << "host links are made with the host's ln";
    if (!AliasDriveMapped(WorkDrive())) GTEST_SKIP() << "V: is no second letter for the work drive";
    const std::string folder = DataFolder();
    const std::string shredded = Write(folder + "\\ziel\\normal.txt", Marker("normal", 3000));
    const std::string linked = Write(folder + "\\ziel\\hart.txt", Marker("hart", 3000));
    ASSERT_TRUE(e2e::wide::CreateFolders(folder + "\\draussen"));
    ASSERT_TRUE(e2e::wide::HardLink(linked, folder + "\\draussen\\hart2.txt"));
    const std::string behindW = Write(folder + "\\aussen1\\a.txt", Marker("aussen1", 3000));
    const std::string behindV = Write(folder + "\\aussen2\\b.txt", Marker("aussen2", 3000));
    ASSERT_TRUE(e2e::wide::CreateFolders(folder + "\\lnk2"));
    const std::optional<std::string> host = e2e::HostPath(folder);
    ASSERT_TRUE(host.has_value());
    const std::vector<std::pair<std::string, std::string>> links = {
        {*host + "/aussen1", *host + "/lnk2/dl"},
        {*host + "/aussen2", *host + "/lnk2/dl2"},
    };
    for (const auto& [to, link] : links) ASSERT_TRUE(e2e::CreateHostSymlink(to, link)) << link;
    const std::string onV = "V:" + folder.substr(2);
    std::wstring text;
    for (const std::string& path : {folder + "\\ziel", folder + "\\lnk2\\dl\\", onV + "\\lnk2\\dl2\\"}) {
        text += e2e::WideFromUtf8(path) + L"\r\n";
    }
    ASSERT_TRUE(e2e::SetClipboardUnicodeText(text));

    const std::string report = ShredThroughTheWizard();
    EXPECT_EQ(e2e::WindowText(Control(window, kMemo2)), "Es konnten nicht alle Aufgaben erfolgreich beendet werden !");
    const std::vector<std::string> failures = FailureBlock(report);
    EXPECT_NE(std::find(failures.begin(), failures.end(), linked + U8(u8" (weitere harte Verknüpfungen)")),
              failures.end())
        << report;
    Close();

    EXPECT_FALSE(e2e::wide::Exists(shredded)) << report;
    EXPECT_EQ(e2e::wide::ReadFile(linked), Marker("hart", 3000)) << report;
    EXPECT_EQ(e2e::wide::ReadFile(folder + "\\draussen\\hart2.txt"), Marker("hart", 3000)) << report;
    EXPECT_EQ(e2e::wide::ReadFile(behindW), Marker("aussen1", 3000)) << report;
    EXPECT_EQ(e2e::wide::ReadFile(behindV), Marker("aussen2", 3000)) << report;
    for (const auto& entry : links) {
        if (e2e::wide::Exists(folder + "\\lnk2\\" + entry.second.substr(entry.second.rfind('/') + 1))) {
            EXPECT_TRUE(e2e::RemoveHostSymlink(entry.second)) << entry.second;
        }
    }
}

}  // namespace
}  // namespace zelvar_e2e
