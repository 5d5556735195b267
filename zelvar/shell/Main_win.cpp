// Process entry of Zelvar.exe: the application, the main form, the message loop.
#include <exception>

#include "platform/os/SystemOs.h"
#include "platform/ui/Application.h"
#include "zelvar/shell/Unit1.h"

// Last: its macros would rename the Os interface's members.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        std::unique_ptr<os::Os> system = os::CreateSystemOs();
        ui::Application application(*system);
        zelvar::TForm1 form(application, *system);
        application.Run();
        form.FormDestroy();
    } catch (const std::exception& error) {
        // The platform's exception box; the run still ends normally.
        MessageBoxA(nullptr, error.what(), "Zelvar", MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
    } catch (...) {
        MessageBoxA(nullptr, "Unbekannter Fehler", "Zelvar", MB_OK | MB_ICONERROR | MB_SYSTEMMODAL);
    }
    return 0;
}
