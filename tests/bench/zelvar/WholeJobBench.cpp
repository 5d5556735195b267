// One whole job of the real Zelvar.exe, from process start to exit, driven as a user would drive it: the
// objects on the clipboard (the free-space job: a drive), the switch, "&Ja" or the password pages, the outcome
// box answered as soon as it shows. Prints "seconds=<start to exit> ok=<1|0>" for compare-wholejob.sh, which
// pairs it with the host's own tools. The method is the one-pass method for files and free space.
//   zelvar_wholejob_bench ZELVAR_EXE ENGINE_DLL shred|encrypt|decrypt|freespace PATH [PASSWORD]
#include <cstdio>
#include <string>

#include "tests/e2e/driver/Driver.h"

namespace {

constexpr DWORD kJobTimeoutMs = 30 * 60 * 1000;
constexpr int kButton1 = 1001;
constexpr int kEdit1 = 4001;
constexpr int kEdit2 = 4002;
constexpr int kEdit3 = 4003;
constexpr char kOnePass[] = "0";

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The enabled control `id` of Zelvar's main window, or null when it does not come.
HWND ReadyControl(const e2e::Process& zelvar, int id) {
    HWND control = nullptr;
    const bool ready = e2e::WaitUntil(
        [&] {
            HWND window = e2e::FindTopLevelWindow(zelvar.Pid(), "TForm1", "", 0);
            control = window ? e2e::FindControl(window, id) : nullptr;
            return control && e2e::IsVisible(control) && e2e::IsEnabled(control);
        },
        kJobTimeoutMs);
    return ready ? control : nullptr;
}

bool AnswerBox(const e2e::Process& zelvar, int button) {
    const std::optional<e2e::MessageBoxInfo> box = e2e::WaitForMessageBox(zelvar.Pid(), kJobTimeoutMs);
    return box && e2e::Answer(*box, button);
}

bool Drive(const e2e::Process& zelvar, const std::string& mode, const std::string& password) {
    if (mode == "shred") {
        HWND yes = ReadyControl(zelvar, kButton1);
        return yes && e2e::Click(yes);
    }
    if (mode == "encrypt") {
        HWND next = ReadyControl(zelvar, kButton1);
        if (!next || !e2e::Click(next)) return false;
        HWND first = ReadyControl(zelvar, kEdit1);
        HWND second = ReadyControl(zelvar, kEdit2);
        if (!first || !second || !e2e::SetTextUtf8(first, password) || !e2e::SetTextUtf8(second, password)) {
            return false;
        }
        return e2e::Click(next) && AnswerBox(zelvar, IDOK);
    }
    if (mode == "decrypt") {
        HWND field = ReadyControl(zelvar, kEdit3);
        HWND next = ReadyControl(zelvar, kButton1);
        return field && next && e2e::SetTextUtf8(field, password) && e2e::Click(next) && AnswerBox(zelvar, IDOK);
    }
    if (mode == "freespace") return AnswerBox(zelvar, IDYES);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::printf(
            "usage: zelvar_wholejob_bench ZELVAR_EXE ENGINE_DLL shred|encrypt|decrypt|freespace PATH "
            "[PASSWORD]\n");
        return 2;
    }
    const std::string zelvarExe = argv[1];
    const std::string mode = argv[3];
    const std::string path = argv[4];
    const std::string password = argc > 5 ? argv[5] : "";
    e2e::TempInstall install(argv[2]);
    if (!install.Ok()) {
        std::printf("no installation: %s\n", install.Error().c_str());
        return 1;
    }
    (void)e2e::WipeShredderOptions();
    if (!e2e::hkcu::SetString(e2e::kShredderOptionsKey, "FileShredMethod", kOnePass) ||
        !e2e::hkcu::SetString(e2e::kShredderOptionsKey, "WipeShredMethod", kOnePass)) {
        std::printf("cannot choose the one-pass method\n");
        return 1;
    }
    if (mode != "freespace" && !e2e::SetClipboardText(path + "\r\n")) return 1;
    const char* switchWord = mode == "shred"     ? "/TweakShredder/"
                             : mode == "encrypt" ? "/decrypt/"  // the switch names are crossed
                             : mode == "decrypt" ? "/encrypt/"
                                                 : "/wipethedrive/";
    const std::string arguments = mode == "freespace" ? switchWord + path : switchWord;

    e2e::Process zelvar;
    const LARGE_INTEGER started = Now();
    if (!zelvar.Start(zelvarExe, arguments)) {
        std::printf("cannot start Zelvar: %s\n", zelvar.Error().c_str());
        return 1;
    }
    const bool driven = Drive(zelvar, mode, password);
    const std::optional<DWORD> code = zelvar.WaitForExit(kJobTimeoutMs);
    const LARGE_INTEGER ended = Now();
    std::printf("seconds=%.3f ok=%d\n", Seconds(started, ended), driven && code == 0u ? 1 : 0);
    return driven && code == 0u ? 0 : 1;
}
