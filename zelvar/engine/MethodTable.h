// The five overwrite methods and how a stored method index becomes what the engine is given.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zelvar {

inline constexpr int kMethodCount = 5;
extern const std::array<const char*, kMethodCount> WipeMethodNames;

struct MethodResolution {
    std::int8_t EngineMethodCode = 0;
    std::int32_t PassCount = 0;
    std::string MethodLabel;
};

// Sets code, passes and label from the table row of `methodIndex` (custom passes for index 1);
// returns false and leaves `result` as it was for an index outside 0..4.
bool ResolveMethod(int methodIndex, int customPasses, MethodResolution& result);

// How the settings dialog's method lists name an entry ("Benutzerdefiniertes Löschen - 5 Durchläufe").
std::string MethodListCaption(int methodIndex, int customPasses);

}  // namespace zelvar
