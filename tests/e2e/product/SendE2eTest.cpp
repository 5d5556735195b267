// ZelvarSend.exe beside a stand-in Zelvar.exe that records what it receives: paths with blanks, non-ANSI
// names, long paths and hundreds of files reach the clipboard one per line, and bad calls start nothing.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/driver/Driver.h"

namespace {

constexpr DWORD kExitTimeoutMs = 30000;

std::wstring Widen(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return wide;
}

struct Received {
    std::wstring commandLine;
    std::wstring workingFolder;
    std::wstring clipboard;
};

class SendE2eTest : public testing::Test {
protected:
    void SetUp() override {
        const std::optional<std::string> made = e2e::MakeWorkFolder("send");
        ASSERT_TRUE(made.has_value());
        folderA = *made;
        folder = Widen(folderA);
        ASSERT_TRUE(CopyFileA(ZELVAR_SEND_EXE, (folderA + "\\ZelvarSend.exe").c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(ZELVAR_STANDIN_EXE, (folderA + "\\Zelvar.exe").c_str(), FALSE));
        ASSERT_TRUE(e2e::SetClipboardText("vorher\r\n"));
    }
    void TearDown() override { (void)e2e::RemoveFolderTree(folderA); }

    // Starts ZelvarSend from the caller's folder with `tail` behind its quoted path, as Explorer does.
    bool StartSend(const std::wstring& tail, PROCESS_INFORMATION& process) {
        std::wstring commandLine = L"\"" + folder + L"\\ZelvarSend.exe\"" + tail;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        const std::wstring callerFolder = folder + L"\\Aufrufer";
        CreateDirectoryW(callerFolder.c_str(), nullptr);
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, callerFolder.c_str(),
                            &startup, &process)) {
            ADD_FAILURE() << "ZelvarSend did not start: " << GetLastError();
            return false;
        }
        return true;
    }

    // Runs ZelvarSend with every argument quoted; answers a message box with OK.
    DWORD RunSend(const std::vector<std::wstring>& arguments, std::wstring* boxText = nullptr) {
        std::wstring tail;
        for (const std::wstring& argument : arguments) tail += L" \"" + argument + L"\"";
        return RunSendLine(tail, boxText);
    }

    DWORD RunSendLine(const std::wstring& tail, std::wstring* boxText = nullptr) {
        PROCESS_INFORMATION process{};
        if (!StartSend(tail, process)) return 0xFFFFFFFF;
        if (boxText != nullptr) {
            const std::optional<e2e::MessageBoxInfo> box = e2e::WaitForMessageBox(process.dwProcessId, kExitTimeoutMs);
            EXPECT_TRUE(box.has_value()) << "no message box";
            if (box) {
                *boxText = Widen(box->text);
                EXPECT_TRUE(e2e::Answer(*box, IDOK));
            }
        }
        DWORD code = 0xFFFFFFFF;
        if (WaitForSingleObject(process.hProcess, kExitTimeoutMs) == WAIT_OBJECT_0) {
            GetExitCodeProcess(process.hProcess, &code);
        } else {
            TerminateProcess(process.hProcess, 1);
            ADD_FAILURE() << "ZelvarSend did not end";
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return code;
    }

    // What the stand-in received; ZelvarSend waits for it to take the clipboard, so the report follows soon.
    std::optional<Received> Take(DWORD timeoutMs = 5000) {
        const std::string path = folderA + "\\received.txt";
        // The name appears while the stand-in's rename still holds the file open for deleting, and an open
        // for reading fails until it lets go: read until the report comes (it is never empty).
        std::string raw;
        const auto read = [&] {
            std::ifstream in(path, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            raw = bytes.str();
            return !raw.empty();
        };
        if (!e2e::WaitUntil(read, timeoutMs)) return std::nullopt;
        std::wstring text(raw.size() / sizeof(wchar_t), L'\0');
        std::memcpy(text.data(), raw.data(), text.size() * sizeof(wchar_t));
        Received received;
        const std::size_t first = text.find(L'\n');
        const std::size_t second = text.find(L'\n', first + 1);
        received.commandLine = text.substr(0, first);
        received.workingFolder = text.substr(first + 1, second - first - 1);
        received.clipboard = text.substr(second + 1);
        // The report must be gone before the next run, or that run's Take would read this one again: the
        // delete fails for as long as the stand-in still holds the file, so it is repeated until it takes.
        const auto gone = [&] { return DeleteFileA(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND; };
        if (!e2e::WaitUntil(gone, timeoutMs)) ADD_FAILURE() << "the stand-in's report could not be removed";
        return received;
    }

    std::wstring ExpectedCommandLine(const std::wstring& switchText) const {
        return L"\"" + folder + L"\\Zelvar.exe\" " + switchText;
    }

    std::string folderA;
    std::wstring folder;
};

// A drive letter that names no drive here.
wchar_t FreeDriveLetter() {
    const DWORD drives = GetLogicalDrives();
    for (int i = 25; i >= 3; --i) {
        if (!(drives & (1u << i))) return static_cast<wchar_t>(L'A' + i);
    }
    return L'A';
}

std::wstring Lines(const std::vector<std::wstring>& paths) {
    std::wstring text;
    for (const std::wstring& path : paths) text += path + L"\r\n";
    return text;
}

TEST_F(SendE2eTest, HandsEveryTaskItsSwitchAndThePathsOnePerLine) {
    const std::vector<std::wstring> paths = {
        folder + L"\\Ein Ordner mit Leerzeichen\\Bericht 2024.docx", folder + L"\\Ämter für Bürger\\Straße.txt",
        folder + L"\\\u62A5\u544A \u0416\u0443\u0440\u043D\u0430\u043B.txt", folder + L"\\Ordner ohne Punkt"};
    for (const wchar_t* switchText : {L"/TweakShredder/", L"/decrypt/", L"/encrypt/", L"/split/"}) {
        std::vector<std::wstring> arguments = {switchText};
        arguments.insert(arguments.end(), paths.begin(), paths.end());
        EXPECT_EQ(RunSend(arguments), 0u);
        const std::optional<Received> received = Take();
        ASSERT_TRUE(received.has_value()) << "Zelvar was not started";
        EXPECT_EQ(received->commandLine, ExpectedCommandLine(switchText));
        EXPECT_TRUE(received->clipboard == Lines(paths)) << "the clipboard differs";
        // Zelvar runs in its own folder, so it holds no handle on a folder it must remove.
        EXPECT_TRUE(_wcsicmp(received->workingFolder.c_str(), folder.c_str()) == 0);
    }
}

TEST_F(SendE2eTest, HandsOverHundredsOfFilesAndLongAndRelativePaths) {
    std::vector<std::wstring> paths;
    for (int i = 0; i < 300; ++i)
        paths.push_back(folder + L"\\Urlaub\\Bild mit Leerzeichen " + std::to_wstring(i) + L".jpg");
    std::wstring longPath = folder;
    while (longPath.size() < 400) longPath += L"\\Ein ziemlich langer Ordnername";
    longPath += L"\\Datei.txt";
    paths.push_back(longPath);
    paths.push_back(L"\\\\?\\" + folder + L"\\wörtlich.txt");
    // Trailing dots and blanks are part of the names: "report." is not "report", nor "q\\.. " the folder q.
    paths.push_back(folder + L"\\report.");
    paths.push_back(folder + L"\\q\\.. ");
    std::vector<std::wstring> arguments = {L"/TweakShredder/"};
    arguments.insert(arguments.end(), paths.begin(), paths.end());
    arguments.push_back(L"relativ.txt");
    arguments.push_back(L"bericht. ");
    arguments.push_back(L"..\\Aufrufer\\.. \\x");
    EXPECT_EQ(RunSend(arguments), 0u);
    const std::optional<Received> received = Take();
    ASSERT_TRUE(received.has_value());
    // A relative name is made full against the caller's folder, where Explorer would have meant it.
    paths.push_back(folder + L"\\Aufrufer\\relativ.txt");
    paths.push_back(folder + L"\\Aufrufer\\bericht. ");
    paths.push_back(folder + L"\\Aufrufer\\.. \\x");
    EXPECT_TRUE(received->clipboard == Lines(paths))
        << "the clipboard differs; it has " << received->clipboard.size() << " characters";
}

TEST_F(SendE2eTest, RefusesBadCallsWithoutTouchingTheClipboardOrStartingZelvar) {
    struct Case {
        const char* what;
        std::vector<std::wstring> arguments;
    };
    const std::vector<Case> cases = {
        {"no arguments", {}},
        {"a task without clipboard objects", {L"/recyclebin", folder + L"\\a.txt"}},
        {"text behind the switch", {L"/TweakShredder/C:\\wichtig.txt", folder + L"\\a.txt"}},
        {"a switch but no paths", {L"/TweakShredder/"}},
        {"a line break inside a path", {L"/TweakShredder/", folder + L"\\a.txt\r\nC:\\windows"}},
        {"the recycle bins with a path", {L"/recyclebin", folder + L"\\a.txt"}},
        {"a drive without its backslash", {L"/wipethedrive/", folder.substr(0, 2)}},
        {"a folder instead of a drive", {L"/wipethedrive/", folder}},
        // A quoted "%1" of a drive root: the backslash before the closing quote makes it a quote.
        {"a drive root in quotes", {L"/wipethedrive/", folder.substr(0, 2) + L"\\"}},
        {"a drive that is not there", {L"/wipethedrive/", std::wstring{FreeDriveLetter(), L':', L'\\'}}},
    };
    for (const Case& c : cases) {
        std::wstring boxText;
        EXPECT_EQ(RunSend(c.arguments, &boxText), 2u) << c.what;
        EXPECT_FALSE(boxText.empty()) << c.what;
        EXPECT_FALSE(Take(300).has_value()) << c.what << ": Zelvar was started";
        EXPECT_EQ(e2e::GetClipboardText().value_or(""), "vorher\r\n") << c.what;
    }
}

// Explorer starts a verb once per selected object: the processes of one selection make one hand-over.
TEST_F(SendE2eTest, GathersTheProcessesOfOneSelectionIntoOneZelvarRun) {
    std::vector<std::wstring> paths;
    for (int i = 0; i < 5; ++i) paths.push_back(folder + L"\\Auswahl\\Datei " + std::to_wstring(i) + L".txt");
    std::vector<PROCESS_INFORMATION> processes(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        ASSERT_TRUE(StartSend(L" /TweakShredder/ \"" + paths[i] + L"\"", processes[i]));
    }
    for (PROCESS_INFORMATION& process : processes) {
        DWORD code = 0xFFFFFFFF;
        EXPECT_EQ(WaitForSingleObject(process.hProcess, kExitTimeoutMs), WAIT_OBJECT_0);
        GetExitCodeProcess(process.hProcess, &code);
        EXPECT_EQ(code, 0u);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    const std::optional<Received> received = Take();
    ASSERT_TRUE(received.has_value()) << "Zelvar was not started";
    EXPECT_EQ(received->commandLine, ExpectedCommandLine(L"/TweakShredder/"));
    std::vector<std::wstring> lines;
    for (std::size_t at = 0, end; (end = received->clipboard.find(L"\r\n", at)) != std::wstring::npos; at = end + 2) {
        lines.push_back(received->clipboard.substr(at, end - at));
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_TRUE(lines == paths) << "the hand-over holds " << lines.size() << " of the " << paths.size() << " paths";
    EXPECT_FALSE(Take(2000).has_value()) << "a second Zelvar run was started";
}

// The free-space and recycle-bin tasks read no clipboard: the drive goes behind the switch, in one spelling.
TEST_F(SendE2eTest, StartsTheFreeSpaceAndRecycleBinTasksWithoutTheClipboard) {
    const wchar_t drive = folder[0];
    const std::wstring lower{static_cast<wchar_t>(drive | 0x20), L':', L'\\'};
    struct Case {
        std::wstring tail;
        std::wstring switchText;
    };
    const Case cases[] = {
        {L" /wipethedrive/ " + lower, std::wstring(L"/wipethedrive/") + static_cast<wchar_t>(drive & ~0x20) + L":\\"},
        {L" /recyclebin", L"/recyclebin"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(e2e::SetClipboardText("vorher\r\n"));
        EXPECT_EQ(RunSendLine(c.tail), 0u);
        const std::optional<Received> received = Take();
        ASSERT_TRUE(received.has_value()) << "Zelvar was not started";
        EXPECT_EQ(received->commandLine, ExpectedCommandLine(c.switchText));
        EXPECT_TRUE(received->clipboard == L"vorher\r\n") << "the clipboard was changed";
    }
}

}  // namespace
