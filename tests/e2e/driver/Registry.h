// Registry presets and checks for tests, all under HKEY_CURRENT_USER.
#pragma once

#include <optional>
#include <string>

namespace e2e::hkcu {

// Writes a REG_SZ value, creating the key path as needed.
[[nodiscard]] bool SetString(const std::string& keyPath, const std::string& name, const std::string& value);
// A REG_SZ or REG_EXPAND_SZ value as stored; nullopt when the key or value is missing or of another type.
std::optional<std::string> GetString(const std::string& keyPath, const std::string& name);
[[nodiscard]] bool KeyExists(const std::string& keyPath);
// True also when there was nothing to delete.
[[nodiscard]] bool DeleteValue(const std::string& keyPath, const std::string& name);
[[nodiscard]] bool DeleteTree(const std::string& keyPath);

}  // namespace e2e::hkcu
