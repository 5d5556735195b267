// The fake machine for start-up tests.
#include "tests/unit/support/StartupFixture.h"

namespace testing_support {

namespace {

os::WindowId ZV_WINAPI FakeHtmlHelp(os::WindowId, const char*, unsigned, std::uintptr_t) { return 0; }

}  // namespace

StartupFixture::StartupFixture(const std::set<std::string>& missingEntryPoints) {
    ResetEngine();
    zelvar::CryptJobRunning = false;
    zelvar::RecycleBinScan = false;
    system.AddDrive('C');
    system.AddFile(kEnginePath, "MZ");
    system.SetRegString(os::RegRoot::CurrentUser, zelvar::kFamilyOptionsKey, "InstallLocation", kInstallFolder);
    system.RegisterLibrary(kEnginePath, EngineEntryPoints(missingEntryPoints), true);
    system.RegisterLibrary("HHCTRL.OCX", {{"HtmlHelpA", os::FakeOs::Fn(&FakeHtmlHelp)}});
    system.SetCursorPos({100, 100});
    Engine().files = &system;
}

StartupFixture::~StartupFixture() {
    form.reset();
    application.reset();
    ResetEngine();
}

void StartupFixture::Start(const std::string& switches) {
    system.SetCommandLine("\"C:\\Programme\\Orvanta\\Zelvar.exe\" " + switches);
    application = std::make_unique<ui::Application>(system);
    try {
        form = std::make_unique<zelvar::TForm1>(*application, system);
    } catch (const os::FakeExit& exit) {
        exitCode = exit.code;
    }
}

}  // namespace testing_support
