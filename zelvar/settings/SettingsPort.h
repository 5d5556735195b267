// What the settings dialog needs of the program that opens it.
#pragma once

#include <functional>
#include <string>

#include "platform/os/Os.h"
#include "platform/ui/Form.h"
#include "zelvar/settings/ShredderOptions.h"

namespace zelvar {

struct SettingsPort {
    os::Os* system = nullptr;
    ShredderOptions* options = nullptr;                      // the program's settings; the dialog changes them on OK
    ui::Form* owner = nullptr;                               // the dialog's owner: it is centred on it
    std::function<void(const std::string& path)> shredFile;  // destroys the log file with the engine
    std::function<void(const std::string& topic)> showHelp;
    // The dialog stored new settings: the owner resolves the method again and rebuilds its texts.
    std::function<void()> applied;
};

}  // namespace zelvar
