// Starts Zelvar as the family's main program does: the objects on the clipboard, one switch on the
// command line; optionally confirms, waits for the end and tells what happened.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/driver/Driver.h"

namespace {

// Control ids looked up in Zelvar's TForm1 window: kButton1 is clicked to confirm, kButton2 closes
// the report, and the text of the three memos is printed.
constexpr int kButton1 = 1001;
constexpr int kButton2 = 1002;
constexpr int kMemo1 = 3001;
constexpr int kMemo2 = 3002;
constexpr int kMemo8 = 3008;
// Thirty minutes (1,800,000 ms) is how long the job may take, both for the deletion to finish and
// for the process to exit.
constexpr DWORD kJobTimeoutMs = 30 * 60 * 1000;

struct Options {
    std::string zelvar;
    // Used when --switch is not given.
    std::string switches = "/TweakShredder/";
    std::string screenshot;
    bool yes = false;
    std::vector<std::string> objects;
};

// A flag that takes a value uses up the next argument. A trailing "--switch" with nothing after it
// falls through to the object branch and becomes an object. The parse fails only when --zelvar is
// missing.
bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--zelvar" && i + 1 < argc) {
            options.zelvar = argv[++i];
        } else if (arg == "--switch" && i + 1 < argc) {
            options.switches = argv[++i];
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else if (arg == "--yes") {
            options.yes = true;
        } else {
            options.objects.push_back(e2e::AsWindowsPath(arg));
        }
    }
    return !options.zelvar.empty();
}

// Flushing after every line keeps the output in order when stdout is piped.
void Say(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A message box instead of the window: show it, and answer it when asked to run unattended.
bool HandleMessageBox(const e2e::Process& zelvar, bool answer) {
    // Returning true ends main's WaitUntil without a window, so a message box leads straight to
    // Finish.
    const std::optional<e2e::MessageBoxInfo> box = e2e::WaitForMessageBox(zelvar.Pid(), 500);
    if (!box) return false;
    Say("Meldung \"" + box->caption + "\": " + box->text);
    // The box is answered with OK when it has that button, otherwise with its first button.
    if (answer) (void)e2e::Answer(*box, box->HasButton(IDOK) ? IDOK : box->buttons.front());
    return true;
}

int Finish(e2e::Process& zelvar) {
    // If Zelvar does not exit within the job timeout, the code is shown as "?" and 1 is returned.
    const std::optional<DWORD> code = zelvar.WaitForExit(kJobTimeoutMs);
    Say("Zelvar beendet, Exit-Code " + (code ? std::to_string(*code) : std::string("?")));
    return code ? static_cast<int>(*code) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        Say("usage: ZelvarRun --zelvar PATH [--switch S] [--screenshot FILE] [--yes] [OBJECT...]");
        return 2;
    }
    // Zelvar destroys what it is given: only what lies inside the run's work folder goes to it.
    const std::string inside = e2e::WorkRoot() + '\\';
    std::string text;
    for (const std::string& object : options.objects) {
        // The size test keeps the compare inside the object and also refuses the work folder
        // itself. The compare is case-insensitive over exactly the prefix length.
        if (object.size() <= inside.size() ||
            CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, object.data(), static_cast<int>(inside.size()),
                           inside.data(), static_cast<int>(inside.size())) != CSTR_EQUAL) {
            Say("Verweigert: " + object + " liegt nicht im Arbeitsordner " + inside);
            return 2;
        }
        // Each object is followed by CR LF, the same line format that ZelvarSend's ClipboardText
        // produces.
        text += object + "\r\n";
    }
    // A clipboard failure is only reported; Zelvar is still started.
    if (!text.empty() && !e2e::SetClipboardText(text)) Say("Die Zwischenablage ist nicht erreichbar.");

    e2e::Process zelvar;
    if (!zelvar.Start(options.zelvar, options.switches)) {
        Say("Zelvar startet nicht: " + zelvar.Error());
        return 1;
    }
    HWND window = nullptr;
    const bool found = e2e::WaitUntil(
        [&] {
            window = e2e::FindTopLevelWindow(zelvar.Pid(), "TForm1", "", 0);
            // The wait ends on the window, on process exit, or on a handled message box.
            return window || !zelvar.IsRunning() || HandleMessageBox(zelvar, options.yes);
        },
        e2e::kDefaultTimeoutMs);
    if (!found || !window) return Finish(zelvar);

    Say("Fenster \"" + e2e::WindowText(window) + "\"");
    if (HWND question = e2e::WaitForControl(window, kMemo1, 2000)) Say(e2e::WindowText(question));
    if (!options.screenshot.empty() && e2e::Screenshot(window, options.screenshot) == e2e::ScreenshotResult::Saved) {
        Say("Bildschirmfoto: " + options.screenshot);
    }
    // Without --yes the user answers Zelvar's window, and this tool only waits for the end.
    if (!options.yes) return Finish(zelvar);

    Say("Bestätige mit \"" + e2e::WindowText(e2e::WaitForControl(window, kButton1)) + "\"");
    (void)e2e::Click(e2e::WaitForControl(window, kButton1));
    // Either Zelvar exits or the window title turns to "Löschvorgang beendet".
    e2e::WaitUntil([&] { return !zelvar.IsRunning() || e2e::WindowText(window) == "Löschvorgang beendet"; },
                   kJobTimeoutMs);
    if (zelvar.IsRunning()) {
        Say(e2e::WindowText(e2e::WaitForControl(window, kMemo2)));
        // The report stays on screen when something failed or the settings ask for it.
        e2e::WaitUntil([&] { return !zelvar.IsRunning() || !e2e::IsVisible(e2e::FindControl(window, kButton1)); },
                       2000);
        // kButton1 still visible after two seconds means the report was kept, so its text is
        // printed and kButton2 closes it.
        if (zelvar.IsRunning()) {
            Say(e2e::WindowText(e2e::WaitForControl(window, kMemo8)));
            (void)e2e::Click(e2e::WaitForControl(window, kButton2));
        }
    }
    return Finish(zelvar);
}
