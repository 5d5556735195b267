// The whole job over one tiny file, from process start to exit, against the least a Win32 program with a
// window costs under the same Wine: both are started, their window awaited, their button pressed, their
// exit awaited, in paired rounds whose order alternates. Prints each program's phases (start to window,
// button to exit), the medians and the median of the per-round ratios. Run by hand: compare-tinyjob.sh.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/driver/Driver.h"

namespace {

constexpr int kButton1 = 1001;
constexpr DWORD kTimeoutMs = 60000;

struct Timing {
    double toWindow = 0;    // process start until its button can be pressed
    double toEndShown = 0;  // the press until the window's title says the job ended (Zelvar only)
    double toNoWindow = 0;  // the press until the window is gone
    double toExit = 0;      // the press until the process is gone
    double Total() const { return toWindow + toExit; }
};

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency);
}

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

// Starts the program, presses its button 1001 in the first visible top-level window of `windowClass` as
// soon as it is enabled, and waits for the exit; false when any step fails.
bool RunOnce(const std::string& exe, const std::string& arguments, const char* windowClass, Timing& timing) {
    HWND window = nullptr;
    e2e::Process process;
    const LARGE_INTEGER started = Now();
    if (!process.Start(exe, arguments)) {
        std::printf("cannot start %s: %s\n", exe.c_str(), process.Error().c_str());
        return false;
    }
    HWND button = nullptr;
    const bool ready = e2e::WaitUntil(
        [&] {
            window = e2e::FindTopLevelWindow(process.Pid(), windowClass, "", 0);
            button = window ? e2e::FindControl(window, kButton1) : nullptr;
            return button && e2e::IsVisible(button) && e2e::IsEnabled(button);
        },
        kTimeoutMs);
    if (!ready) {
        std::printf("%s showed no button to press\n", exe.c_str());
        return false;
    }
    const LARGE_INTEGER shown = Now();
    if (!e2e::Click(button)) return false;
    // Watched closely, through calls that send the program nothing: the title from the server's copy,
    // the window's existence, the process handle.
    LARGE_INTEGER endShown{}, noWindow{}, ended{};
    const ULONGLONG deadline = GetTickCount64() + kTimeoutMs;
    while (GetTickCount64() < deadline) {
        const LARGE_INTEGER now = Now();
        if (!endShown.QuadPart) {
            wchar_t title[64] = {};
            InternalGetWindowText(window, title, 64);
            if (wcsstr(title, L"beendet")) endShown = now;
        }
        if (!noWindow.QuadPart && !IsWindow(window)) noWindow = now;
        if (WaitForSingleObject(process.Handle(), 1) == WAIT_OBJECT_0) {
            ended = Now();
            break;
        }
    }
    const std::optional<DWORD> code = process.WaitForExit(0);
    if (code != 0u) {
        std::printf("%s did not end with 0\n", exe.c_str());
        return false;
    }
    timing.toWindow = Seconds(started, shown);
    timing.toEndShown = endShown.QuadPart ? Seconds(shown, endShown) : 0;
    timing.toNoWindow = noWindow.QuadPart ? Seconds(shown, noWindow) : Seconds(shown, ended);
    timing.toExit = Seconds(shown, ended);
    return true;
}

bool WriteTinyFile(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const char text[] = "Vertraulich\r\n";
    DWORD written = 0;
    const bool ok = WriteFile(file, text, sizeof text - 1, &written, nullptr) && written == sizeof text - 1;
    CloseHandle(file);
    return ok;
}

bool ShredTinyFile(const std::string& zelvar, const std::string& folder, int round, Timing& timing) {
    const std::string path = folder + "\\klein-" + std::to_string(round) + ".txt";
    if (!WriteTinyFile(path) || !e2e::SetClipboardText(path + "\r\n")) {
        std::printf("cannot prepare %s\n", path.c_str());
        return false;
    }
    if (!RunOnce(zelvar, "/TweakShredder/", "TForm1", timing)) return false;
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        std::printf("%s is still there: the job did not run\n", path.c_str());
        return false;
    }
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::printf("usage: zelvar_tinyjob_bench ZELVAR_EXE ENGINE_DLL REFERENCE_EXE [ROUNDS]\n");
        return 2;
    }
    const std::string zelvar = argv[1];
    const std::string reference = argv[3];
    const int rounds = argc > 4 ? std::max(2, std::atoi(argv[4])) : 7;
    e2e::TempInstall install(argv[2]);
    if (!install.Ok()) {
        std::printf("no installation: %s\n", install.Error().c_str());
        return 1;
    }
    (void)e2e::WipeShredderOptions();
    const std::optional<std::string> folder = e2e::MakeWorkFolder("tinyjob");
    if (!folder) return 1;

    std::vector<Timing> zelvarRuns, referenceRuns;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        Timing z, r;
        const bool zelvarFirst = round % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            const bool ok = (turn == 0) == zelvarFirst ? ShredTinyFile(zelvar, *folder, round, z)
                                                       : RunOnce(reference, "", "ZelvarBenchTrivial", r);
            if (!ok) return 1;
        }
        zelvarRuns.push_back(z);
        referenceRuns.push_back(r);
        ratios.push_back(z.Total() / r.Total());
        std::printf(
            "round %d (%s first): Zelvar %.3f s (window %.3f, then end shown %.3f, window gone %.3f, exit "
            "%.3f), reference %.3f s (window %.3f, then window gone %.3f, exit %.3f), ratio %.2f\n",
            round + 1, zelvarFirst ? "Zelvar" : "reference", z.Total(), z.toWindow, z.toEndShown, z.toNoWindow,
            z.toExit, r.Total(), r.toWindow, r.toNoWindow, r.toExit, z.Total() / r.Total());
    }
    auto medianOf = [](const std::vector<Timing>& runs, double (*part)(const Timing&)) {
        std::vector<double> values;
        for (const Timing& t : runs) values.push_back(part(t));
        return Median(values);
    };
    auto total = [](const Timing& t) { return t.Total(); };
    auto window = [](const Timing& t) { return t.toWindow; };
    auto exit = [](const Timing& t) { return t.toExit; };
    auto endShown = [](const Timing& t) { return t.toEndShown; };
    auto noWindow = [](const Timing& t) { return t.toNoWindow; };
    std::printf("median, start to exit:     Zelvar %.3f s, reference %.3f s\n", medianOf(zelvarRuns, total),
                medianOf(referenceRuns, total));
    std::printf("median, start to window:   Zelvar %.3f s, reference %.3f s\n", medianOf(zelvarRuns, window),
                medianOf(referenceRuns, window));
    std::printf("median, button to end shown: Zelvar %.3f s\n", medianOf(zelvarRuns, endShown));
    std::printf("median, button to no window: Zelvar %.3f s, reference %.3f s\n", medianOf(zelvarRuns, noWindow),
                medianOf(referenceRuns, noWindow));
    std::printf("median, button to exit:    Zelvar %.3f s, reference %.3f s\n", medianOf(zelvarRuns, exit),
                medianOf(referenceRuns, exit));
    std::printf("median ratio of %d paired rounds, Zelvar / reference: %.2f\n", rounds, Median(ratios));
    (void)e2e::RemoveFolderTree(*folder);
    return 0;
}
