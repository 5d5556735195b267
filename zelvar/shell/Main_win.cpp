// Process entry of Zelvar.exe: the application, the main form, the message loop.
#include <cstdio>
#include <exception>

#include "platform/os/SystemOs.h"
#include "platform/ui/Application.h"
#include "zelvar/settings/Options.h"
#include "zelvar/shell/Unit1.h"

namespace {

// Shown for a failure that reaches the process entry; the run still ends normally.
void ShowFailure(const char* text) {
    try {
        std::unique_ptr<os::Os> system = os::CreateSystemOs();
        system->MessageBox(0, text, "Zelvar", os::kMbOk | os::kMbSystemModal | os::kMbIconError);
    } catch (...) {
    }
}

}  // namespace

extern "C" int ZV_WINAPI WinMain(void* /*instance*/, void* /*previous*/, char* /*commandLine*/, int /*show*/) {
    try {
        std::unique_ptr<os::Os> system = os::CreateSystemOs();
        ui::Application application(*system);
        zelvar::TForm1 form(application, *system);
        form.SetSettingsDialog(zelvar::ShowSettingsDialog);
        application.Run();
        form.FormDestroy();
        // Nothing is left to show: the process ends here and the system takes the windows with it.
        // Destroying them one by one would hide each first, under Wine an X round trip that can wait
        // up to 2 s; nothing the destructors would do is needed after the engine's last job is done.
        std::fflush(nullptr);
        system->ExitProcess(0);
    } catch (const std::exception& error) {
        ShowFailure(error.what());
    } catch (...) {
        ShowFailure("Unbekannter Fehler");
    }
    return 0;
}
