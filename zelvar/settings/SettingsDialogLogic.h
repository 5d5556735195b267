// The settings dialog's plain rules: mask texts, list captions, stored-or-chosen indexes, help topics.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zelvar {

inline constexpr int kAfterWorkCount = 5;
extern const std::array<const char*, kAfterWorkCount> AfterWorkTexts;

inline constexpr const char* kLogFileFilter =
    "Log-Dateien (*.log)|*.log|Text-Dateien (*.txt)|*.txt|Alle Dateien (*.*)|*.*|";
inline constexpr const char* kHelpTopicFreeSpace = "wipefreespace.htm";
inline constexpr const char* kHelpTopicFiles = "fast.htm";

// The three check boxes of a stored mask: an empty text leaves all three checked, otherwise a box
// is checked exactly when its character is "1" (a missing character counts as off).
std::array<bool, 3> MaskBoxes(const std::string& storedMask);
// The mask the dialog stores: one "1" or "0" per box, in box order.
std::string MaskText(const std::array<bool, 3>& boxes);

// "1" for on, "0" for off, as every switch is stored.
inline std::string SwitchText(bool on) { return on ? "1" : "0"; }

// The rows of a method list, in method index order; the custom method names `customPasses`.
std::vector<std::vector<std::string>> MethodListRows(int customPasses);

// The index OK stores for a list: the chosen entry, or, with none chosen (-1), the stored index.
inline int ChosenOrStored(int chosen, int stored) { return chosen >= 0 ? chosen : stored; }

// A method index as the dialog reads it from the registry: an empty or unreadable text gives the default.
int StoredMethodIndex(const std::string& text);

// The help topic for the page in front.
inline const char* HelpTopic(bool freeSpacePageActive) {
    return freeSpacePageActive ? kHelpTopicFreeSpace : kHelpTopicFiles;
}

}  // namespace zelvar
