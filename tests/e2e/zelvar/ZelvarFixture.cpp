// The fixture of the Zelvar end-to-end tests.
#include "tests/e2e/zelvar/ZelvarFixture.h"

#include <fstream>
#include <sstream>

namespace zelvar_e2e {
namespace {

// Upper-cases only an ASCII lower-case first letter, so "w:" and "W:" compare equal; everything
// else is returned as given.
std::string UpperCaseDrive(std::string drive) {
    if (!drive.empty() && drive[0] >= 'a' && drive[0] <= 'z') drive[0] = static_cast<char>(drive[0] - 'a' + 'A');
    return drive;
}

}  // namespace

void ZelvarTest::SetUp() {
    // Clears the shredder options before each test, so no option set by an earlier test or run
    // carries over.
    ASSERT_TRUE(e2e::WipeShredderOptions());
    install = std::make_unique<e2e::TempInstall>(ZELVAR_ENGINE_DLL);
    ASSERT_TRUE(install->Ok()) << install->Error();
    ASSERT_TRUE(e2e::EmptyClipboardContent());
}

void ZelvarTest::TearDown() {
    // The program is killed before the temporary install is released, so the install is removed
    // only once nothing runs from it.
    if (zelvar.IsRunning()) zelvar.Kill();
    install.reset();
    if (!data.empty()) (void)e2e::RemoveFolderTree(data);
    (void)e2e::WipeShredderOptions();
}

std::string ZelvarTest::DataFolder() {
    // The folder is made lazily, once per test, and cached in `data`. If creation fails, `data`
    // stays empty, a later call tries again, and TearDown removes nothing.
    if (data.empty()) {
        const std::optional<std::string> folder = e2e::MakeWorkFolder("daten");
        EXPECT_TRUE(folder.has_value());
        data = folder.value_or("");
    }
    return data;
}

std::string ZelvarTest::WriteFile(const std::string& path, const std::string& content) {
    const std::size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos) {
        // The search starts at index 3, past "X:\", so the drive root is never created. For
        // "W:\a\b\f.txt" it creates "W:\a" and then "W:\a\b". A path with no backslash gets no
        // folders. Creation results are ignored, so existing folders are fine.
        for (std::size_t at = path.find('\\', 3); at != std::string::npos && at <= slash;
             at = path.find('\\', at + 1)) {
            CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
        }
    }
    std::ofstream out(path, std::ios::binary);
    out << content;
    EXPECT_TRUE(out.good()) << path;
    return path;
}

// Takes the work root's first two characters, e.g. "W:", and adds a backslash to give the drive's
// root.
std::string ZelvarTest::WorkDrive() { return e2e::WorkRoot().substr(0, 2) + "\\"; }

void ZelvarTest::PutOnClipboard(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        // The program destroys what it is given: a test names no existing drive but the run's own.
        const bool namesDrive = line.size() >= 2 && line[1] == ':';
        // A line naming a drive letter that does not exist is allowed: GetDriveTypeA reports
        // DRIVE_NO_ROOT_DIR for it, so only real drives other than the work drive fail the test.
        if (namesDrive && GetDriveTypeA((line.substr(0, 2) + "\\").c_str()) != DRIVE_NO_ROOT_DIR) {
            EXPECT_EQ(UpperCaseDrive(line.substr(0, 2)), UpperCaseDrive(WorkDrive().substr(0, 2)))
                << line << " lies outside the work drive";
        }
        text += line + "\r\n";
    }
    ASSERT_TRUE(e2e::SetClipboardText(text));
}

void ZelvarTest::SetOption(const std::string& name, const std::string& value) {
    ASSERT_TRUE(e2e::hkcu::SetString(e2e::kShredderOptionsKey, name, value));
}

void ZelvarTest::StartZelvar(const std::string& switches) {
    ASSERT_TRUE(zelvar.Start(ZELVAR_EXE, switches)) << zelvar.Error();
}

HWND ZelvarTest::MainWindow(DWORD timeoutMs) { return e2e::FindTopLevelWindow(zelvar.Pid(), "TForm1", "", timeoutMs); }

HWND ZelvarTest::Control(HWND window, int id) { return e2e::WaitForControl(window, id); }

void ZelvarTest::KeepScreenshot(HWND window, const std::string& name) {
    if (!e2e::ScreenshotsSupported()) return;
    const std::string folder = e2e::WorkRoot() + "\\screenshots";
    CreateDirectoryA(folder.c_str(), nullptr);
    EXPECT_EQ(e2e::Screenshot(window, folder + "\\" + name + ".bmp"), e2e::ScreenshotResult::Saved);
}

namespace {

// A text as a single-quoted word of the host's shell.
std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

int probeCount = 0;

}  // namespace

bool StorageProbe::Start(const std::string& hostPath, const std::string& scratch) {
    if (!e2e::IsWine()) return false;
    CreateDirectoryA(scratch.c_str(), nullptr);
    // The process id plus a per-process counter keeps the files of concurrent or successive probes
    // apart.
    base_ = scratch + "\\probe" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++probeCount);
    const std::optional<std::string> hostBase = e2e::HostPath(base_);
    // The host path is later passed to sh unquoted on its command line, so a path with a space or
    // quote is refused.
    if (!hostBase || hostBase->find_first_of(" \"'") != std::string::npos) return false;
    // The script waits at most two minutes for the question, and no longer than its own file lives: a probe
    // that is never asked (or a failed test) leaves no process behind that holds the file or the drive.
    std::ofstream script(base_ + ".sh", std::ios::binary);
    // The script keeps fd 3 open on the file and then writes ".ready". It polls for ".go" at most
    // 2400 × 0.05 s = 120 s, or until ".sh" is deleted. It then copies through the descriptor into
    // ".part" and renames it to ".out", so Read never sees a half-written copy.
    script << "exec 3<" << ShellQuoted(hostPath) << " || exit 1\n"
           << ": >" << ShellQuoted(*hostBase + ".ready") << "\n"
           << "n=0\n"
           << "while [ ! -e " << ShellQuoted(*hostBase + ".go") << " ] && [ -e " << ShellQuoted(*hostBase + ".sh")
           << " ] && [ $n -lt 2400 ]; do /bin/sleep 0.05; n=$((n+1)); done\n"
           << "[ -e " << ShellQuoted(*hostBase + ".go") << " ] || exit 0\n"
           << "/bin/cat <&3 >" << ShellQuoted(*hostBase + ".part") << "\n"
           << "/bin/mv " << ShellQuoted(*hostBase + ".part") << " " << ShellQuoted(*hostBase + ".out") << "\n";
    script.close();
    // Checked after close, so a failed write or flush also makes Start return false.
    if (!script) return false;
    std::wstring commandLine = L"sh " + e2e::WideFromUtf8(*hostBase + ".sh");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // Runs the host's /bin/sh through Wine's unix path form. Both handles are closed at once: the
    // process is not awaited, and the script's own loop bounds its life.
    if (!CreateProcessW(L"\\\\?\\unix\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // ".ready" appears only after `exec 3<` succeeded, so true means the file is held open.
    return e2e::WaitUntil([&] { return FileExists(base_ + ".ready"); }, 10000);
}

StorageProbe::~StorageProbe() {
    // Deleting the script ends its wait loop; the other probe files are left in the scratch
    // folder.
    if (!base_.empty()) DeleteFileA((base_ + ".sh").c_str());
}

std::optional<std::string> StorageProbe::Read() {
    if (base_.empty()) return std::nullopt;
    // Creating ".go" lets the script go on; the temporary stream is closed at the end of the
    // statement.
    std::ofstream(base_ + ".go").put('\n');
    if (!e2e::WaitUntil([&] { return FileExists(base_ + ".out"); }, 10000)) return std::nullopt;
    return ReadFile(base_ + ".out");
}

bool FileExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool FolderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A missing file gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace zelvar_e2e
