// The method table: names, engine codes and pass counts.
#include "zelvar/engine/MethodTable.h"

namespace zelvar {

// The display names, in list order; each index here is also the index of its row in kMethodRows
// and the stored method number.
const std::array<const char*, kMethodCount> WipeMethodNames = {
    "Schnelles Löschen mit einem Durchgang",        "Benutzerdefiniertes Löschen",
    "US DoD 5220.22-M (8-306. / E) - 3 Durchgänge", "US DoD 5220.22-M (8-306. / E, C and E) - 7 Durchgänge",
    "Peter Gutmann Methode - 35 Durchgänge",
};

namespace {

// One row per entry of WipeMethodNames, in the same order: the code handed to the engine and the
// pass count it uses.
struct MethodRow {
    std::int8_t engineCode;
    std::int32_t passes;  // 0: the custom pass count
};

// Index 1 is the custom method; its pass count 0 is never used, the caller's customPasses replace
// it.
constexpr std::array<MethodRow, kMethodCount> kMethodRows = {{{4, 1}, {4, 0}, {3, 3}, {2, 7}, {1, 35}}};
constexpr int kCustomIndex = 1;

}  // namespace

// Example: index 1 with 5 custom passes gives code 4, 5 passes and the label "Benutzerdefiniertes
// Löschen, 5 Durchgänge"; index 4 gives code 1 and 35 passes with the bare name.
bool ResolveMethod(int methodIndex, int customPasses, MethodResolution& result) {
    if (methodIndex < 0 || methodIndex >= kMethodCount) return false;
    const MethodRow& row = kMethodRows[methodIndex];
    result.EngineMethodCode = row.engineCode;
    result.PassCount = methodIndex == kCustomIndex ? customPasses : row.passes;
    result.MethodLabel = WipeMethodNames[methodIndex];
    if (methodIndex == kCustomIndex) result.MethodLabel += ", " + std::to_string(customPasses) + " Durchgänge";
    return true;
}

// An index outside 0..4 gives an empty caption; only the custom entry gets " - N Durchläufe"
// appended.
std::string MethodListCaption(int methodIndex, int customPasses) {
    if (methodIndex < 0 || methodIndex >= kMethodCount) return {};
    std::string caption = WipeMethodNames[methodIndex];
    if (methodIndex == kCustomIndex) caption += " - " + std::to_string(customPasses) + " Durchläufe";
    return caption;
}

}  // namespace zelvar
