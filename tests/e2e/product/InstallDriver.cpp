// Runs inside the throw-away prefix after the installer: starts the installed "Send To" entry, the Explorer
// verbs and the file types' open commands as Explorer does (the command with the selected paths in place of
// %1, one process per selected object), drives Zelvar's window and checks what each task did. Prints one
// line per check; exit code 0 when all passed.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/driver/Driver.h"

namespace {

// These are control IDs inside Zelvar's window, found with WaitForControl; kButton1 is the button
// that moves each page on, labelled "&Ja" or "Weiter" in the checks.
constexpr int kButton1 = 1001;
constexpr int kEdit1 = 4001, kEdit2 = 4002, kEdit3 = 4003, kEdit4 = 4004, kEdit10 = 4010;
constexpr int kRadioButton2 = 6002, kRadioButton6 = 6006, kComboBoxEx2 = 8002;
// One job gets at most a minute for its outcome box and its end; the free-space wipe gets four
// minutes.
constexpr DWORD kJobTimeoutMs = 60000;
constexpr DWORD kFreeSpaceTimeoutMs = 240000;
int failures = 0;

// Each check is printed and flushed at once, so earlier lines stay in the output even if a later
// step hangs and the process is killed.
void Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}

struct Link {
    std::wstring target;
    std::wstring arguments;
};

// Returns nullopt when the shell link cannot be created, the .lnk will not load, or its path or
// arguments cannot be read. COM must already be initialized on this thread, which main does before
// any step runs.
std::optional<Link> ReadShortcut(const std::wstring& path) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link)))) {
        return std::nullopt;
    }
    std::optional<Link> result;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
            wchar_t target[MAX_PATH] = {};
            wchar_t arguments[1024] = {};
            if (SUCCEEDED(link->GetPath(target, MAX_PATH, nullptr, 0)) &&
                SUCCEEDED(link->GetArguments(arguments, 1024))) {
                result = Link{target, arguments};
            }
        }
        file->Release();
    }
    link->Release();
    return result;
}

// The ANSI code page yields at most one wide character per byte, so the buffer is large enough; it
// is shrunk to the count written, and is empty if the conversion fails.
std::wstring Widen(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return wide;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Starts the entry's target with its arguments and the selection behind them, as Explorer does.
HANDLE StartEntry(const Link& link, const std::string& selection) {
    // Example: target Z.exe, arguments /TweakShredder/ and selection work\Probe mit Leerzeichen
    // give "Z.exe" /TweakShredder/ "work\Probe mit Leerzeichen". The quotes keep the blanks inside
    // one argument.
    std::wstring commandLine = L"\"" + link.target + L"\" " + link.arguments + L" \"" + Widen(selection) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into its command line, so the string's own buffer is passed. Only
    // the process handle is kept, and the caller closes it.
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return nullptr;
    }
    CloseHandle(process.hThread);
    return process.hProcess;
}

void ShredThroughSendTo(const std::string& work) {
    wchar_t sendTo[MAX_PATH] = {};
    Check(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_SENDTO, nullptr, 0, sendTo)), "the Send To folder is known");
    const std::optional<Link> link = ReadShortcut(std::wstring(sendTo) + L"\\Zelvar - Sicher l\u00f6schen.lnk");
    Check(link.has_value(), "the Send To entry for shredding reads as a shortcut");
    if (!link) return;
    Check(link->arguments == L"/TweakShredder/", "its switch is /TweakShredder/");

    // A folder with a blank in its name, holding a 30000-byte file and a subfolder with another,
    // so the shred must remove nested content and handle quoting.
    const std::string sample = work + "\\Probe mit Leerzeichen";
    CreateDirectoryA(sample.c_str(), nullptr);
    CreateDirectoryA((sample + "\\Unterordner").c_str(), nullptr);
    for (const std::string& name : {sample + "\\geheim.txt", sample + "\\Unterordner\\auch geheim.txt"}) {
        std::ofstream(name, std::ios::binary) << std::string(30000, 'G');
    }
    HANDLE send = StartEntry(*link, sample);
    Check(send != nullptr, "ZelvarSend starts");
    if (send == nullptr) return;
    HWND window = e2e::FindTopLevelWindow(0, "TForm1", "", 30000);
    Check(window != nullptr, "Zelvar's window opens");
    DWORD code = 1;
    // ZelvarSend must end within 30 s with exit code 0; code is preset to a nonzero value.
    Check(WaitForSingleObject(send, 30000) == WAIT_OBJECT_0 && GetExitCodeProcess(send, &code) && code == 0,
          "ZelvarSend hands over and ends with 0");
    CloseHandle(send);
    if (window == nullptr) return;
    DWORD zelvarPid = 0;
    GetWindowThreadProcessId(window, &zelvarPid);
    // The handle is opened before the click starts the job, because a process that has already
    // ended can no longer be opened by its id.
    HANDLE zelvar = OpenProcess(SYNCHRONIZE, FALSE, zelvarPid);
    Check(e2e::Click(e2e::WaitForControl(window, kButton1)), "\"&Ja\" is pressed");
    // After-work action 0: with no failure Zelvar ends by itself.
    Check(zelvar != nullptr && WaitForSingleObject(zelvar, kJobTimeoutMs) == WAIT_OBJECT_0, "Zelvar ends");
    if (zelvar != nullptr) CloseHandle(zelvar);
    Check(!Exists(sample), "the sample folder is shredded");
}

// The command of a verb or file type as installed: the default value of <key>\command in the user's classes.
std::wstring InstalledCommand(const std::wstring& key) {
    const std::wstring path = L"Software\\Classes\\" + key + L"\\command";
    wchar_t value[2048] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"";
    return value;
}

// What Explorer runs for one selected object: the command with the object's path in place of %1.
HANDLE StartCommand(std::wstring command, const std::string& path) {
    // Only the first %1 is replaced and no quotes are added, so any quoting comes from the
    // installed command. With an empty path, as for the recycle bin, %1 simply disappears.
    const std::size_t at = command.find(L"%1");
    if (at != std::wstring::npos) command.replace(at, 2, Widen(path));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// Explorer starts a command-line verb once for every selected object, one right after the other.
bool RunVerb(const std::wstring& key, const std::vector<std::string>& selection) {
    const std::wstring command = InstalledCommand(key);
    if (command.empty()) return false;
    bool started = true;
    // Every object is started even after a failed start; the result is false if any start failed.
    // The processes are not waited for: their handles are closed at once, and the caller looks for
    // Zelvar's window instead.
    for (const std::string& path : selection) {
        HANDLE process = StartCommand(command, path);
        started = started && process != nullptr;
        if (process != nullptr) CloseHandle(process);
    }
    return started;
}

int CountWindowsOfClass(const char* className) {
    int count = 0;
    // Hidden windows count too; the comparison adds 0 or 1.
    for (HWND window : e2e::TopLevelWindows(0, e2e::Visibility::Any)) count += e2e::ClassName(window) == className;
    return count;
}

// Zelvar's window once it is there, with its process opened for waiting.
struct Zelvar {
    HWND window = nullptr;
    HANDLE process = nullptr;
    ~Zelvar() {
        if (process != nullptr) CloseHandle(process);
    }
    // False when the process was never opened or did not end within the time given.
    bool Ended(DWORD timeoutMs) const {
        return process != nullptr && WaitForSingleObject(process, timeoutMs) == WAIT_OBJECT_0;
    }
};

// Waits up to 30 s for the window; if none appears, both members stay null, so Ended later reports
// false.
void FindZelvar(Zelvar& zelvar, const char* className = "TForm1") {
    zelvar.window = e2e::FindTopLevelWindow(0, className, "", 30000);
    if (zelvar.window == nullptr) return;
    DWORD pid = 0;
    GetWindowThreadProcessId(zelvar.window, &pid);
    zelvar.process = OpenProcess(SYNCHRONIZE, FALSE, pid);
}

HWND Control(const Zelvar& zelvar, int id) { return e2e::WaitForControl(zelvar.window, id); }

// A page's controls appear only after the click that leads to it; this waits up to 5 s for one to
// become visible before it is filled.
bool WaitVisible(HWND control) {
    return e2e::WaitUntil([&] { return e2e::IsVisible(control); }, 5000);
}

// The job's outcome box, answered; its text.
std::string Outcome(const Zelvar& zelvar) {
    // Only message boxes of Zelvar's own process are looked for. The box must be answered with OK
    // before Zelvar can end, which callers check next; a missing box gives a text that none of
    // their searches match.
    DWORD pid = 0;
    GetWindowThreadProcessId(zelvar.window, &pid);
    const std::optional<e2e::MessageBoxInfo> box = e2e::WaitForMessageBox(pid, kJobTimeoutMs);
    if (!box) return "<no outcome>";
    (void)e2e::Answer(*box, IDOK);
    return box->text;
}

// The same size and seed always give the same bytes, so the file can be compared after the
// encrypt, decrypt, split and join steps. Each byte is the top 8 bits of a linear congruential
// step.
std::string Pattern(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The prefix of the Zelvar submenu's verb subkeys; each task appends its verb name, such as
// 1shred.
const wchar_t kFilesVerbs[] = L"AllFilesystemObjects\\shell\\Zelvar\\shell\\";

// Two objects selected, the verb started once for each: one Zelvar run takes both.
void ShredThroughTheVerb(const std::string& work) {
    const std::string folder = work + "\\Verb Ordner", file = work + "\\verb datei.txt";
    CreateDirectoryA(folder.c_str(), nullptr);
    WriteBytes(folder + "\\innen.txt", std::string(20000, 'V'));
    WriteBytes(file, std::string(5000, 'W'));
    Check(RunVerb(std::wstring(kFilesVerbs) + L"1shred", {folder, file}), "the verb \"Sicher l\xf6schen\" starts");
    Zelvar zelvar;
    FindZelvar(zelvar);
    Check(zelvar.window != nullptr, "Zelvar's window opens for the verb");
    if (zelvar.window == nullptr) return;
    // The second ZelvarSend joined the first one's hand-over instead of starting a run of its own.
    e2e::PumpAndSleep(2000);
    // After two seconds, a separate run for the second object would already show a second TForm1
    // window.
    Check(CountWindowsOfClass("TForm1") == 1, "one Zelvar run for the whole selection");
    Check(e2e::Click(Control(zelvar, kButton1)), "\"&Ja\" is pressed");
    Check(zelvar.Ended(kJobTimeoutMs), "Zelvar ends after shredding");
    Check(!Exists(folder) && !Exists(file), "both selected objects are shredded");
}

void EncryptThroughTheVerb(const std::string& file) {
    Check(RunVerb(std::wstring(kFilesVerbs) + L"2encrypt", {file}), "the verb \"Verschl\xfcsseln\" starts");
    Zelvar zelvar;
    FindZelvar(zelvar);
    if (zelvar.window == nullptr) return Check(false, "Zelvar's window opens for encryption");
    Check(e2e::Click(Control(zelvar, kButton1)), "\"Weiter\" leads to the password page");
    // The password fields appear only on the page after "Weiter"; kEdit1 is waited for, then both
    // fields get the same text.
    HWND first = Control(zelvar, kEdit1);
    Check(WaitVisible(first) && e2e::SetTextUtf8(first, "Geheimnis") &&
              e2e::SetTextUtf8(Control(zelvar, kEdit2), "Geheimnis"),
          "the password is typed twice");
    Check(e2e::Click(Control(zelvar, kButton1)), "the encryption starts");
    const std::string outcome = Outcome(zelvar);
    Check(outcome.find("Verschl\xfcsselt: 1") != std::string::npos, "one file encrypted");
    Check(zelvar.Ended(kJobTimeoutMs), "Zelvar ends after encrypting");
    Check(Exists(file + ".orv"), "the encrypted file lies beside its source");
}

// A double-click on the encrypted file runs the open command of its type.
void DecryptByDoubleClick(const std::string& file, const std::string& content) {
    // The plain file is removed first, so after decryption its content can only have come from the
    // .orv file.
    DeleteFileA(file.c_str());
    HANDLE send = StartCommand(InstalledCommand(L"Orvanta.Zelvar.orv\\shell\\open"), file + ".orv");
    Check(send != nullptr, "the open command of .orv starts");
    if (send != nullptr) CloseHandle(send);
    Zelvar zelvar;
    FindZelvar(zelvar);
    if (zelvar.window == nullptr) return Check(false, "Zelvar's window opens for decryption");
    HWND field = Control(zelvar, kEdit3);
    Check(WaitVisible(field) && e2e::SetTextUtf8(field, "Geheimnis"), "the decryption asks for the password");
    Check(e2e::Click(Control(zelvar, kButton1)), "the decryption starts");
    const std::string outcome = Outcome(zelvar);
    Check(outcome.find("Entschl\xfcsselt: 1") != std::string::npos, "one file decrypted");
    Check(zelvar.Ended(kJobTimeoutMs), "Zelvar ends after decrypting");
    // Compares with the 250000 bytes main wrote before encrypting.
    Check(ReadBytes(file) == content, "the double-clicked file is decrypted byte for byte");
}

void SplitThroughTheVerb(const std::string& file) {
    Check(RunVerb(std::wstring(kFilesVerbs) + L"4split", {file}), "the verb \"Splitten\" starts");
    Zelvar zelvar;
    FindZelvar(zelvar);
    if (zelvar.window == nullptr) return Check(false, "Zelvar's window opens for splitting");
    Check(e2e::Click(Control(zelvar, kButton1)), "the split action is taken");
    HWND sizes = Control(zelvar, kComboBoxEx2);
    // Choosing item 6 of the size list makes kEdit10 appear for a size of one's own.
    Check(WaitVisible(sizes) && e2e::SelectComboItem(sizes, 6), "a size of one's own is chosen");
    HWND size = Control(zelvar, kEdit10);
    // 250000 bytes in pieces of 100000 give 100000, 100000 and 50000 bytes, hence the three files
    // checked below.
    Check(WaitVisible(size) && e2e::SetText(size, "100000"), "pieces of 100000 bytes");
    Check(e2e::Click(Control(zelvar, kButton1)), "on to the destination");
    // kEdit4 shows the destination, which is left unchanged: the source's folder.
    Check(WaitVisible(Control(zelvar, kEdit4)) && e2e::Click(Control(zelvar, kButton1)), "into the source's folder");
    const std::string outcome = Outcome(zelvar);
    Check(outcome.find("aufgespalten in 3 Dateien") != std::string::npos, "split into three pieces: " + outcome);
    Check(zelvar.Ended(kJobTimeoutMs), "Zelvar ends after splitting");
}

// A double-click on the description file opens the split task on the join.
void JoinByDoubleClick(const std::string& work, const std::string& file, const std::string& content) {
    const std::string folder = work + "\\Zusammengesetzt";
    CreateDirectoryA(folder.c_str(), nullptr);
    // The name keeps its leading backslash: for work\Daten.bin it is \Daten.bin, so folder + name
    // is the joined file's path.
    const std::string name = file.substr(file.find_last_of('\\'));
    // The description file is named after the source without its extension: "Daten.bin" gives "Daten.split".
    const std::string description = file.substr(0, file.find_last_of('.')) + ".split";
    HANDLE send = StartCommand(InstalledCommand(L"Orvanta.Zelvar.split\\shell\\open"), description);
    Check(send != nullptr, "the open command of .split starts");
    if (send != nullptr) CloseHandle(send);
    Zelvar zelvar;
    FindZelvar(zelvar);
    if (zelvar.window == nullptr) return Check(false, "Zelvar's window opens for joining");
    HWND join = Control(zelvar, kRadioButton2);
    // Opened from a .split file, Zelvar has the join chosen already; the test only waits for that
    // state.
    Check(e2e::WaitUntil([&] { return e2e::IsChecked(join); }, 5000), "the join is chosen already");
    Check(e2e::Click(Control(zelvar, kButton1)), "on to the destination");
    // The joined file goes to Zusammengesetzt, apart from Daten.bin, which still lies in the work
    // folder after decryption.
    Check(e2e::Click(Control(zelvar, kRadioButton6)) && e2e::SetText(Control(zelvar, kEdit4), folder),
          "into a folder of its own");
    Check(e2e::WaitUntil([&] { return e2e::IsChecked(Control(zelvar, kRadioButton6)); }, 5000), "the folder is chosen");
    Check(e2e::Click(Control(zelvar, kButton1)), "the join starts");
    // The box is answered before waiting for the end, and its text is added to the last check's
    // message to show what Zelvar reported.
    const std::string outcome = Outcome(zelvar);
    Check(zelvar.Ended(kJobTimeoutMs), "Zelvar ends after joining");
    Check(ReadBytes(folder + name) == content, "the joined file equals the original: " + outcome);
}

// The drive's verb: the whole job runs in the free-space dialog and the program ends by itself.
void WipeThroughTheDriveVerb(const std::string& drive) {
    Check(RunVerb(L"Drive\\shell\\ZelvarFreeSpace", {drive}), "the drive verb starts");
    Zelvar zelvar;
    // The free-space dialog is a TForm5 window. Nothing is clicked: the job runs and ends on its
    // own, within four minutes.
    FindZelvar(zelvar, "TForm5");
    Check(zelvar.window != nullptr, "the free-space dialog opens");
    Check(zelvar.Ended(kFreeSpaceTimeoutMs), "the free-space wipe runs to its end");
}

void EmptyTheBinThroughItsVerb() {
    // The command of the recycle bin's class key takes no object, so an empty path is passed.
    HANDLE send =
        StartCommand(InstalledCommand(L"CLSID\\{645FF040-5081-101B-9F08-00AA002F954E}\\shell\\ZelvarEmpty"), "");
    Check(send != nullptr, "the recycle bin's verb starts");
    if (send != nullptr) CloseHandle(send);
    Zelvar zelvar;
    FindZelvar(zelvar);
    if (zelvar.window == nullptr) return Check(false, "Zelvar's window opens for the recycle bins");
    Check(e2e::Click(Control(zelvar, kButton1)), "\"&Ja\" is pressed");
    Check(zelvar.Ended(kJobTimeoutMs), "Zelvar ends after emptying the bins");
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 marks a wrong call, as distinct from 1 for failed checks.
    if (argc < 3) {
        std::printf("usage: product_install_driver WORK-FOLDER all|sendto|files|freespace DRIVE|recyclebin\n");
        return 2;
    }
    std::string work = argv[1];
    const std::string what = argv[2];
    // The trailing backslash is dropped so that work + "\\name" gives a single separator.
    if (!work.empty() && work.back() == '\\') work.pop_back();
    // Needed for the shell link in ReadShortcut.
    CoInitialize(nullptr);
    if (what == "sendto") ShredThroughSendTo(work);
    // These steps must run in this order, since each uses what the one before left: Daten.bin,
    // then its .orv, then its pieces and .split file.
    if (what == "files") {
        ShredThroughTheVerb(work);
        const std::string file = work + "\\Daten.bin", content = Pattern(250000, 7);
        WriteBytes(file, content);
        EncryptThroughTheVerb(file);
        DecryptByDoubleClick(file, content);
        SplitThroughTheVerb(file);
        JoinByDoubleClick(work, file, content);
    }
    if (what == "freespace" && argc > 3) WipeThroughTheDriveVerb(argv[3]);
    if (what == "recyclebin") EmptyTheBinThroughItsVerb();
    CoUninitialize();
    // Returns 0 only when no check failed.
    return failures == 0 ? 0 : 1;
}
