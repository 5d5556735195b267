// Runs inside the throw-away prefix after the installer: takes the installed "Send To" entry for shredding
// as Explorer does (its target and arguments, plus the selected folder), confirms in Zelvar's window and
// checks that the sample folder is gone. Prints one line per check; exit code 0 when all passed.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/e2e/driver/Driver.h"

namespace {

constexpr int kButton1 = 1001;
constexpr DWORD kJobTimeoutMs = 60000;
int failures = 0;

void Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    std::fflush(stdout);
    if (!ok) ++failures;
}

struct Link {
    std::wstring target;
    std::wstring arguments;
};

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

std::wstring Widen(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                    static_cast<int>(wide.size())));
    return wide;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Starts the entry's target with its arguments and the selection behind them, as Explorer does.
HANDLE StartEntry(const Link& link, const std::string& selection) {
    std::wstring commandLine = L"\"" + link.target + L"\" " + link.arguments + L" \"" + Widen(selection) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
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
    Check(WaitForSingleObject(send, 30000) == WAIT_OBJECT_0 && GetExitCodeProcess(send, &code) && code == 0,
          "ZelvarSend hands over and ends with 0");
    CloseHandle(send);
    if (window == nullptr) return;
    DWORD zelvarPid = 0;
    GetWindowThreadProcessId(window, &zelvarPid);
    HANDLE zelvar = OpenProcess(SYNCHRONIZE, FALSE, zelvarPid);
    Check(e2e::Click(e2e::WaitForControl(window, kButton1)), "\"&Ja\" is pressed");
    // After-work action 0: with no failure Zelvar ends by itself.
    Check(zelvar != nullptr && WaitForSingleObject(zelvar, kJobTimeoutMs) == WAIT_OBJECT_0, "Zelvar ends");
    if (zelvar != nullptr) CloseHandle(zelvar);
    Check(!Exists(sample), "the sample folder is shredded");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::printf("usage: product_install_driver WORK-FOLDER\n");
        return 2;
    }
    CoInitialize(nullptr);
    ShredThroughSendTo(argv[1]);
    CoUninitialize();
    return failures == 0 ? 0 : 1;
}
