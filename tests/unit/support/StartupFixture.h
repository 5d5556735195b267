// A fake machine on which Zelvar can start: drive C:, an installation folder with the engine,
// the fake engine library and the help library registered.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/os/fake/FakeOs.h"
#include "platform/ui/Application.h"
#include "tests/unit/support/FakeEngine.h"
#include "zelvar/shell/Unit1.h"

namespace testing_support {

inline constexpr const char* kInstallFolder = "C:\\Programme\\Orvanta";
inline constexpr const char* kEnginePath = "C:\\Programme\\Orvanta\\zelvar.dll";

class StartupFixture {
public:
    explicit StartupFixture(const std::set<std::string>& missingEntryPoints = {});
    ~StartupFixture();

    // Starts Zelvar with the given command line (the program path goes in front). A fatal exit
    // leaves `form` empty and `exitCode` set.
    void Start(const std::string& switches);

    os::FakeOs system;
    std::unique_ptr<ui::Application> application;
    std::unique_ptr<zelvar::TForm1> form;
    std::optional<std::uint32_t> exitCode;
};

}  // namespace testing_support
