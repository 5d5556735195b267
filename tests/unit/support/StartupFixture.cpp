// The fake machine for start-up tests.
#include "tests/unit/support/StartupFixture.h"

#include <stdexcept>

#include "zelvar/shredding/RecycleBinJob.h"

namespace testing_support {

namespace {

// Registered as HtmlHelpA in HHCTRL.OCX by the constructor; it opens nothing and answers with
// window 0.
os::WindowId ZV_WINAPI FakeHtmlHelp(os::WindowId, const char*, unsigned, std::uintptr_t) { return 0; }

// Depth first, in child order, testing each child before its descendants, so the first match in
// that order wins; `parent` itself is never tested.
ui::Control* FindIn(ui::Control& parent, const std::string& name) {
    for (ui::Control* child : parent.Children()) {
        if (child->Name() == name) return child;
        if (ui::Control* found = FindIn(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

ui::Control& FindControl(ui::Control& form, const std::string& name) {
    ui::Control* control = FindIn(form, name);
    if (!control) throw std::runtime_error("no control named " + name);
    return *control;
}

// The engine state is reset before anything else so that no earlier test's calls or script carry
// over. Pointing it at `system` last makes finished jobs delete their items from this machine's
// files.
StartupFixture::StartupFixture(const std::set<std::string>& missingEntryPoints) {
    ResetEngine();
    zelvar::RecycleBinScan = false;
    system.AddDrive('C');
    system.AddFile(kEnginePath, "MZ");
    system.SetRegString(os::RegRoot::CurrentUser, zelvar::kFamilyOptionsKey, "InstallLocation", kInstallFolder);
    system.RegisterLibrary(kEnginePath, EngineEntryPoints(missingEntryPoints), true);
    system.RegisterLibrary("HHCTRL.OCX", {{"HtmlHelpA", os::FakeOs::Fn(&FakeHtmlHelp)}});
    system.SetCursorPos({100, 100});
    Engine().files = &system;
}

// The form was built on `*application`, so it has to go first; the engine state is reset after
// both are gone.
StartupFixture::~StartupFixture() {
    form.reset();
    application.reset();
    ResetEngine();
}

// The application exists before the form is built. A FakeExit thrown while building the form
// leaves `form` null, so later Widget calls throw, and records the code in `exitCode`.
void StartupFixture::Start(const std::string& switches) {
    system.SetCommandLine("\"C:\\Programme\\Orvanta\\Zelvar.exe\" " + switches);
    application = std::make_unique<ui::Application>(system);
    try {
        form = std::make_unique<zelvar::TForm1>(*application, system);
    } catch (const os::FakeExit& exit) {
        exitCode = exit.code;
    }
}

std::string StartupFixture::ActivePage() const {
    const ui::TabSheet* page = Widget<ui::PageControl>("PageControl1").ActivePage();
    // With no active page the name is the empty string.
    return page ? page->Name() : "";
}

}  // namespace testing_support
