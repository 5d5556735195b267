// A fake machine on which Zelvar can start: drive C:, an installation folder with the engine,
// the fake engine library and the help library registered.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/os/fake/FakeOs.h"
#include "platform/ui/Application.h"
#include "platform/ui/Widgets.h"
#include "tests/unit/support/FakeEngine.h"
#include "zelvar/shell/Unit1.h"

namespace testing_support {

inline constexpr const char* kInstallFolder = "C:\\Programme\\Orvanta";
inline constexpr const char* kEnginePath = "C:\\Programme\\Orvanta\\zelvar.dll";

// The control of `form` named `name`, at any depth; throws (a test failure) when there is none or it
// is of another kind. Tests find the wizard's controls by name as the end-to-end tests find them by
// their identifiers.
ui::Control& FindControl(ui::Control& form, const std::string& name);

class StartupFixture {
public:
    explicit StartupFixture(const std::set<std::string>& missingEntryPoints = {});
    ~StartupFixture();

    // Starts Zelvar with the given command line (the program path goes in front). A fatal exit
    // leaves `form` empty and `exitCode` set.
    void Start(const std::string& switches);

    // A control of the main form by name ("Button1", "Memo2", ...).
    template <typename T = ui::Control>
    T& Widget(const std::string& name) const {
        T* control = dynamic_cast<T*>(&FindControl(*form, name));
        if (!control) throw std::runtime_error(name + " is not of the kind asked for");
        return *control;
    }
    void Click(const std::string& name) const { Widget(name).Click(); }
    std::string Text(const std::string& name) const { return Widget(name).Text(); }
    // The name of the wizard's page on screen.
    std::string ActivePage() const;

    os::FakeOs system;
    std::unique_ptr<ui::Application> application;
    std::unique_ptr<zelvar::TForm1> form;
    std::optional<std::uint32_t> exitCode;
};

}  // namespace testing_support
