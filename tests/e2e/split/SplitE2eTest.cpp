// Splitting and joining with the real program under Wine: the wizard's split, its join, the written
// batch file run by cmd.exe, both with the sources shredded and the outcome shown, a failed join beside
// an existing file, and a split refused because its destination is the source's own folder under
// another spelling.
#include "tests/e2e/zelvar/ZelvarFixture.h"

#include <shlobj.h>

#include "tests/e2e/driver/RemoteMemory.h"

namespace zelvar_e2e {
namespace {

constexpr DWORD kExitTimeoutMs = 30000;
constexpr DWORD kRunTimeoutMs = 60000;
constexpr int kRadioButton2 = 6002, kRadioButton6 = 6006, kCheckBox3 = 5003, kCheckBox4 = 5004;
constexpr int kComboBoxEx2 = 8002, kEdit10 = 4010, kEdit4 = 4004;
constexpr int kPieceSize = 100000;
constexpr DWORD kStaysOpenMs = 700;

std::string Pattern(std::size_t size) {
    std::string content(size, '\0');
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        content[i] = static_cast<char>(state >> 16);
    }
    return content;
}

// The files (not folders) in a folder.
int CountFiles(const std::string& folder) {
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    int files = 0;
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return files;
}

// The same path through V:, which the test prefixes map as a second letter for the work folder (as SUBST or a
// share mapped twice makes one); empty where this prefix has no such letter.
std::string ThroughAliasDrive(const std::string& path) {
    const std::string alias = "V:" + path.substr(2);
    BY_HANDLE_FILE_INFORMATION a{}, b{};
    const auto identify = [](const std::string& p, BY_HANDLE_FILE_INFORMATION& info) {
        const HANDLE handle =
            CreateFileA(p.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE) return false;
        const bool ok = GetFileInformationByHandle(handle, &info) != FALSE;
        CloseHandle(handle);
        return ok;
    };
    const bool same = identify(path, a) && identify(alias, b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                      a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    return same ? alias : std::string();
}

class SplitE2eTest : public ZelvarTest {
protected:
    // Starts the task on the file and goes to the destination page.
    HWND OpenWizard(const std::string& file, bool join) {
        PutOnClipboard({file}, namesInUtf8);
        StartZelvar("/split/");
        HWND window = MainWindow();
        EXPECT_NE(window, nullptr);
        if (join) {
            EXPECT_TRUE(e2e::Click(Control(window, kRadioButton2)));
        }
        return window;
    }
    void ChooseFolder(HWND window, const std::string& folder) {
        EXPECT_TRUE(e2e::Click(Control(window, kRadioButton6)));
        EXPECT_TRUE(e2e::SetText(Control(window, kEdit4), folder));
        EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::IsChecked(Control(window, kRadioButton6)); }, 5000));
    }
    // "Weiter" on the destination page runs the job; the outcome box ends it. With `staysOpen` the box
    // must still be there a while later: a quit asked for before it would have closed it at once.
    std::string RunAndReadOutcome(HWND window, const std::string& screenshot = {}, bool staysOpen = false) {
        EXPECT_TRUE(e2e::Click(Control(window, kButton1)));
        const std::optional<e2e::MessageBoxInfo> box = e2e::WaitForMessageBox(zelvar.Pid(), kRunTimeoutMs);
        EXPECT_TRUE(box.has_value());
        if (!box) return {};
        if (staysOpen) {
            Sleep(kStaysOpenMs);
            EXPECT_TRUE(IsWindow(box->hwnd) && IsWindowVisible(box->hwnd)) << "the outcome closed by itself";
            EXPECT_TRUE(zelvar.IsRunning());
        }
        if (!screenshot.empty()) KeepScreenshot(window, screenshot);
        EXPECT_EQ(box->caption, "Orvanta");
        outcomeUtf8 = box->textUtf8;
        EXPECT_TRUE(e2e::Answer(*box, IDOK));
        EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
        return box->text;
    }
    // Splits into pieces of kPieceSize and returns the outcome box's text.
    std::string SplitTo(const std::string& source, const std::string& folder, bool batch, bool destroy,
                        bool screenshots) {
        HWND window = OpenWizard(source, false);
        if (destroy) {
            EXPECT_TRUE(e2e::Click(Control(window, kCheckBox4)));
        }
        if (screenshots) KeepScreenshot(window, "split-aktion");
        EXPECT_TRUE(e2e::Click(Control(window, kButton1)));
        EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::IsVisible(Control(window, kComboBoxEx2)); }, 5000));
        EXPECT_TRUE(e2e::SelectComboItem(Control(window, kComboBoxEx2), 6));
        EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::IsVisible(Control(window, kEdit10)); }, 5000));
        EXPECT_TRUE(e2e::SetText(Control(window, kEdit10), std::to_string(kPieceSize)));
        if (batch) {
            EXPECT_TRUE(e2e::Click(Control(window, kCheckBox3)));
        }
        if (screenshots) KeepScreenshot(window, "split-optionen");
        EXPECT_TRUE(e2e::Click(Control(window, kButton1)));
        EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::IsVisible(Control(window, kEdit4)); }, 5000));
        ChooseFolder(window, folder);
        if (screenshots) KeepScreenshot(window, "split-ziel");
        return RunAndReadOutcome(window, screenshots ? "split-fortschritt" : "", destroy);
    }
    void Split(const std::string& source, const std::string& folder, bool batch, bool screenshots) {
        const std::string outcome = SplitTo(source, folder, batch, false, screenshots);
        EXPECT_NE(outcome.find("aufgespalten in 3 Dateien"), std::string::npos) << outcome;
    }
    std::string Join(const std::string& description, const std::string& folder, bool destroy = false) {
        HWND window = OpenWizard(description, true);
        if (destroy) {
            EXPECT_TRUE(e2e::Click(Control(window, kCheckBox4)));
        }
        EXPECT_TRUE(e2e::Click(Control(window, kButton1)));
        ChooseFolder(window, folder);
        return RunAndReadOutcome(window, {}, destroy);
    }
    // Runs the batch file in its own folder as a user's double click would; `switches` go before "/c".
    void RunBatch(const std::string& folder, const std::string& batchName, const std::string& switches = "") {
        e2e::Process cmd;
        ASSERT_TRUE(cmd.Start("C:\\windows\\system32\\cmd.exe", switches + "/s /c \"\"" + batchName + "\"\"", folder))
            << cmd.Error();
        EXPECT_EQ(cmd.WaitForExit(kRunTimeoutMs), 0u);
    }

    bool namesInUtf8 = false;  // the clipboard's paths are UTF-8, handed over as Unicode text
    std::string outcomeUtf8;   // the last outcome as it was spelt on screen
};

TEST_F(SplitE2eTest, SplitThenJoinWithTheWizardAndWithTheBatchFile) {
    const std::string data = DataFolder();
    const std::string content = Pattern(2 * kPieceSize + 1234);
    bool first = true;
    // The last name's "!" would be lost to an interpreter with delayed expansion on, had the batch file not
    // switched it off.
    const struct {
        std::string name, base, switches;
    } files[] = {{"film.bin", "film", ""},
                 {"mein film+teil & co.bin", "mein film+teil & co", ""},
                 {"notiz.wichtig!", "notiz", "/v:on "}};
    for (const auto& [name, base, switches] : files) {
        SCOPED_TRACE(name);
        const std::string source = WriteFile(data + "\\quelle\\" + name, content);
        Split(source, data + "\\teile", false, first);
        EXPECT_EQ(ReadFile(data + "\\teile\\" + base + ".003").size(), 1234u);
        EXPECT_FALSE(FileExists(data + "\\teile\\" + base + ".004"));
        const std::string outcome = Join(data + "\\teile\\" + base + ".split", data + "\\ergebnis");
        EXPECT_NE(outcome.find(name + " zusammengesetzt"), std::string::npos) << outcome;
        EXPECT_TRUE(ReadFile(data + "\\ergebnis\\" + name) == content);

        Split(source, data + "\\batch", true, false);
        EXPECT_FALSE(FileExists(data + "\\batch\\" + base + ".split"));
        RunBatch(data + "\\batch", base + ".bat", switches);
        EXPECT_TRUE(ReadFile(data + "\\batch\\" + name) == content);
        EXPECT_TRUE(ReadFile(source) == content);
        first = false;
    }
}

// "Originaldateien vernichten" on both ways: the source after its split, the pieces after their join. Each
// time the outcome stays on screen until it is answered and says what the shredding did.
TEST_F(SplitE2eTest, WithOriginaldateienVernichtenTheOutcomeShowsWhatWasShredded) {
    const std::string data = DataFolder();
    const std::string content = Pattern(2 * kPieceSize + 55);
    const std::string source = WriteFile(data + "\\quelle\\vertrag.pdf", content);
    const std::string split = SplitTo(source, data + "\\teile", false, true, false);
    EXPECT_NE(split.find("vertrag.pdf aufgespalten in 3 Dateien\n\nOriginaldateien vernichtet: 1"), std::string::npos)
        << split;
    EXPECT_EQ(split.find("nicht vernichtet"), std::string::npos) << split;
    EXPECT_FALSE(FileExists(source));
    EXPECT_EQ(CountFiles(data + "\\teile"), 4);

    const std::string join = Join(data + "\\teile\\vertrag.split", data + "\\ergebnis", true);
    EXPECT_NE(join.find("vertrag.pdf zusammengesetzt\n\nOriginaldateien vernichtet: 4"), std::string::npos) << join;
    EXPECT_TRUE(ReadFile(data + "\\ergebnis\\vertrag.pdf") == content);
    EXPECT_EQ(CountFiles(data + "\\teile"), 0);
}

TEST_F(SplitE2eTest, AFailedJoinLeavesAnExistingFileUntouched) {
    const std::string data = DataFolder();
    const std::string content = Pattern(2 * kPieceSize + 10);
    const std::string source = WriteFile(data + "\\akte.dat", content);
    Split(source, data + "\\teile", false, false);
    // A piece shortened by one byte; a file of the output name waits in the destination.
    const std::string last = data + "\\teile\\akte.003";
    WriteFile(last, ReadFile(last).substr(1));
    const std::string existing = WriteFile(data + "\\ziel\\akte.dat", "die alte Akte");
    const std::string outcome = Join(data + "\\teile\\akte.split", data + "\\ziel");
    EXPECT_NE(outcome.find("Fehler beim Zusammensetzen der Datei akte.dat"), std::string::npos) << outcome;
    EXPECT_EQ(ReadFile(existing), "die alte Akte");
    EXPECT_TRUE(FileExists(data + "\\teile\\akte.001"));
    EXPECT_EQ(CountFiles(data + "\\ziel"), 1);
}

TEST_F(SplitE2eTest, SplittingIntoTheSourcesOwnFolderUnderAnotherSpellingKeepsTheSource) {
    const std::string data = DataFolder();
    const std::string content = Pattern(2 * kPieceSize + 7);
    const std::string source = WriteFile(data + "\\sp\\backup.001", content);
    ASSERT_TRUE(CreateDirectoryA((data + "\\sp\\sub").c_str(), nullptr));
    std::vector<std::string> spellings = {data + "\\sp\\.", data + "\\\\sp\\\\", data + "\\sp\\sub\\.."};
    const std::string alias = ThroughAliasDrive(data + "\\sp");
    EXPECT_FALSE(alias.empty()) << "V: is no second letter for the work folder in this prefix";
    if (!alias.empty()) spellings.push_back(alias);
    for (const std::string& folder : spellings) {
        SCOPED_TRACE(folder);
        // "Originaldateien vernichten" is checked: a refused split must not pass for a completed one.
        const std::string outcome = SplitTo(source, folder, false, true, false);
        EXPECT_NE(outcome.find("ist die Quelldatei selbst und wird nicht überschrieben"), std::string::npos) << outcome;
        EXPECT_EQ(outcome.find("aufgespalten in"), std::string::npos) << outcome;
        EXPECT_EQ(CountFiles(data + "\\sp"), 1);
        // A lost source leaves the next spellings nothing to split.
        ASSERT_TRUE(ReadFile(source) == content);
    }
}

// A window's text as it is spelt, through the wide WM_GETTEXT.
std::string WideText(HWND window) {
    wchar_t text[1024] = {};
    SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return e2e::Utf8FromWide(text);
}

// The destination chosen in the folder dialog may be a folder whose name Windows-1252 cannot spell: the field
// shows it as it is spelt, and the pieces land in it.
TEST_F(SplitE2eTest, TheFolderDialogChoosesAFolderOfAnyScriptAndThePiecesLandThere) {
    constexpr int kButton5 = 1005;
    const std::string data = DataFolder();
    const std::string content = Pattern(2 * kPieceSize + 5);
    const std::string source = WriteFile(data + "\\quelle\\akte.dat", content);
    const std::string target = data + reinterpret_cast<const char*>(u8"\\Папка Ωμέγα 文件夹 😀");
    const std::wstring wideTarget = e2e::WideFromUtf8(target);
    ASSERT_TRUE(CreateDirectoryW(wideTarget.c_str(), nullptr));

    HWND window = OpenWizard(source, false);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(e2e::Click(Control(window, kButton1)));
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::IsVisible(Control(window, kComboBoxEx2)); }, 5000));
    EXPECT_TRUE(e2e::SelectComboItem(Control(window, kComboBoxEx2), 6));
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::IsVisible(Control(window, kEdit10)); }, 5000));
    EXPECT_TRUE(e2e::SetText(Control(window, kEdit10), std::to_string(kPieceSize)));
    EXPECT_TRUE(e2e::Click(Control(window, kButton1)));
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::IsVisible(Control(window, kEdit4)); }, 5000));
    EXPECT_TRUE(e2e::Click(Control(window, kRadioButton6)));
    EXPECT_TRUE(e2e::Click(Control(window, kButton5)));

    // The shell's folder browser, told the folder as a user's click in its tree would, then "OK".
    HWND dialog = e2e::FindTopLevelWindow(zelvar.Pid(), "#32770", "", 10000);
    ASSERT_NE(dialog, nullptr);
    const std::size_t bytes = (wideTarget.size() + 1) * sizeof(wchar_t);
    e2e::RemoteBuffer remote(dialog, bytes);
    ASSERT_TRUE(remote.Ok() && remote.Write(0, wideTarget.c_str(), bytes));
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(remote.Address()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(e2e::WaitUntil([&] { return WideText(Control(window, kEdit4)) == target; }, 5000))
        << WideText(Control(window, kEdit4));
    EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::IsChecked(Control(window, kRadioButton6)); }, 5000));

    const std::string outcome = RunAndReadOutcome(window);
    EXPECT_NE(outcome.find("aufgespalten in 3 Dateien"), std::string::npos) << outcome;
    const std::optional<std::string> last = e2e::wide::ReadFile(target + "\\akte.003");
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->size(), 5u);
    EXPECT_TRUE(ReadFile(source) == content);
}

// A file in a folder of any script and a file whose own name the description cannot spell, split with
// "Originaldateien vernichten": the outcome names both exactly as they are spelt (read back wide), with the
// program's words beside them spelt right; the first source is shredded, the refused one kept.
TEST_F(SplitE2eTest, TheOutcomeNamesFilesOfAnyScriptExactly) {
    const std::string data = DataFolder();
    const std::string content = Pattern(2 * kPieceSize + 7);
    const std::string inFolder = data + reinterpret_cast<const char*>(u8"\\Отчёт 😀\\vertrag.pdf");
    const std::string named = data + reinterpret_cast<const char*>(u8"\\Отчёт 😀.pdf");
    ASSERT_TRUE(e2e::wide::WriteFile(inFolder, content));
    ASSERT_TRUE(e2e::wide::WriteFile(named, content));
    namesInUtf8 = true;
    (void)SplitTo(inFolder + "\r\n" + named, data + "\\teile", false, true, false);  // two lines, one clipboard
    EXPECT_EQ(outcomeUtf8,
              inFolder + " aufgespalten in 3 Dateien\nFehler beim Aufspalten der Datei " + named +
                  reinterpret_cast<const char*>(u8": Der Dateiname enthält Zeichen, die in der Split-Datei nicht "
                                                u8"geschrieben werden können.\n\nOriginaldateien vernichtet: 1"));
    EXPECT_FALSE(e2e::wide::Exists(inFolder));
    EXPECT_EQ(e2e::wide::ReadFile(named), content);
    EXPECT_EQ(CountFiles(data + "\\teile"), 4);
}

}  // namespace
}  // namespace zelvar_e2e
