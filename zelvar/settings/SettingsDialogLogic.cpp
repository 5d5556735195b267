// The settings dialog's plain rules, kept apart from its controls so they can be checked alone.
#include "zelvar/settings/SettingsDialogLogic.h"

#include "zelvar/engine/MethodTable.h"
#include "zelvar/settings/ShredderOptions.h"

namespace zelvar {

// The array order fixes each after-work text's index.
const std::array<const char*, kAfterWorkCount> AfterWorkTexts = {
    "Bei keinen Fehlern Programm beenden, sonst Bericht anzeigen",
    "Bericht anzeigen",
    "Abmelden",
    "PC ausschalten",
    "PC neu starten",
};

// An empty mask leaves all three boxes checked. "10" gives checked, unchecked, unchecked, because
// the missing third character counts as off.
std::array<bool, 3> MaskBoxes(const std::string& storedMask) {
    std::array<bool, 3> boxes = {true, true, true};
    if (storedMask.empty()) return boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i] = i < storedMask.size() && storedMask[i] == '1';
    return boxes;
}

std::string MaskText(const std::array<bool, 3>& boxes) {
    std::string mask;
    for (bool box : boxes) mask += box ? '1' : '0';
    return mask;
}

// Builds one single-cell row per method, each caption made with the same custom pass count.
std::vector<std::vector<std::string>> MethodListRows(int customPasses) {
    std::vector<std::vector<std::string>> rows;
    for (int index = 0; index < kMethodCount; ++index) rows.push_back({MethodListCaption(index, customPasses)});
    return rows;
}

// A leading "+" is accepted, so "+3" gives 3, while "3x" gives kDefaultMethodIndex.
int StoredMethodIndex(const std::string& text) { return StoredNumber(text, kDefaultMethodIndex); }

}  // namespace zelvar
