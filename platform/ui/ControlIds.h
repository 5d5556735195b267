// Control identifiers derived from component names ("Button2" -> 1002), shared by the forms and the window tests.
#pragma once

#include <cstdint>
#include <string_view>

namespace ui {

// Each kind of component owns a block of 1000 identifiers; the component's number is the offset.
// Names that do not follow the kind-and-number pattern get 0 (the backend then numbers them itself).
struct ControlKindBase {
    std::string_view prefix;
    int base;
};

inline constexpr ControlKindBase kControlKindBases[] = {
    {"Button", 1000},       {"Label", 2000},       {"Memo", 3000},       {"Edit", 4000},       {"CheckBox", 5000},
    {"RadioButton", 6000},  {"ProgressBar", 7000}, {"ComboBoxEx", 8000}, {"ComboBox", 9000},   {"TabSheet", 10000},
    {"Animate", 11000},     {"Image", 12000},      {"Panel", 13000},     {"CSpinEdit", 14000}, {"ListView", 15000},
    {"PageControl", 16000}, {"SpinEdit", 17000},   {"GroupBox", 18000},
};

constexpr int ControlIdFromName(std::string_view name) {
    for (const ControlKindBase& kind : kControlKindBases) {
        if (name.size() <= kind.prefix.size() || name.substr(0, kind.prefix.size()) != kind.prefix) continue;
        int number = 0;
        for (char c : name.substr(kind.prefix.size())) {
            if (c < '0' || c > '9') return 0;
            number = number * 10 + (c - '0');
        }
        return number < 1000 ? kind.base + number : 0;
    }
    return 0;
}

static_assert(ControlIdFromName("Button2") == 1002);
static_assert(ControlIdFromName("ComboBoxEx2") == 8002);
static_assert(ControlIdFromName("ComboBox2") == 9002);
static_assert(ControlIdFromName("Label106") == 2106);
static_assert(ControlIdFromName("Form1") == 0);

}  // namespace ui
