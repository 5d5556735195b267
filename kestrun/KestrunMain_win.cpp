// Entry point of Kestrun.exe: no window, no message loop; the exit code says whether anything was refused.
#include <windows.h>

#include <memory>
#include <new>
#include <string_view>

#include "kestrun/KestrunSystem.h"
#include "kestrun/UpdateCommand.h"
#include "kestrun/Updater.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The runtime's lpCmdLine would do, but taking the command line ourselves keeps the rule for
    // skipping the program name in the tested logic.
    const std::string_view arguments = kestrun::ArgumentsAfterProgramName(GetCommandLineA());
    std::unique_ptr<kestrun::KestrunSystem> system;
    try {
        system = kestrun::CreateKestrunSystem();
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return static_cast<int>(kestrun::RunUpdate(*system, arguments));
}
