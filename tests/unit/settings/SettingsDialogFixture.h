// A started shredding task whose "&Einstellungen" opens the settings dialog headless.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/unit/support/StartupFixture.h"
#include "zelvar/settings/Options.h"

namespace zelvar {

inline constexpr const char* kShredObject = "C:\\Akte.doc";
inline constexpr const char* kDoDLabel = "US DoD 5220.22-M (8-306. / E) - 3 Durchgänge";
inline constexpr const char* kGutmannLabel = "Peter Gutmann Methode - 35 Durchgänge";

class SettingsDialogTest : public testing::Test, public testing_support::StartupFixture {
protected:
    void Preset(const std::string& name, const std::string& value) {
        system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, name, value);
    }
    std::optional<std::string> Stored(const std::string& name) const {
        return system.RegStringOf(os::RegRoot::CurrentUser, kOptionsKey, name);
    }

    // Starts the shredding task for one file, with the dialog behind "&Einstellungen".
    void StartShredding(const std::string& switches = "/TweakShredder/") {
        system.AddFile(kShredObject, "x");
        system.SetClipboard(kShredObject);
        Start(switches);
        ASSERT_TRUE(form);
        form->SetSettingsDialog(ShowSettingsDialog);
    }

    // Presses "&Einstellungen" and lets `user` work the dialog while it is shown.
    void Open(const std::function<void(TForm2&)>& user) {
        bool shown = false;
        application->onModal = [&](ui::Form& dialog) {
            shown = true;
            user(dynamic_cast<TForm2&>(dialog));
        };
        Click("Button3");
        application->onModal = nullptr;
        ASSERT_TRUE(shown);
    }

    // The names of the settings written since the last ClearLog, in order.
    std::vector<std::string> WrittenNames() const {
        std::vector<std::string> names;
        for (const std::string& line : system.LogStartingWith("RegWrite"))
            names.push_back(line.substr(line.rfind(' ') + 1));
        return names;
    }

    static std::string FileQuestion(const std::string& label) {
        return std::string("Sind Sie sicher, dass Sie die Datei  \"") + kShredObject + "\" mit der Methode \"" + label +
               "\" endgültig löschen wollen?";
    }
};

}  // namespace zelvar
