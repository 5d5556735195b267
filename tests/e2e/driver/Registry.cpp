// Registry helpers over the ANSI Reg* calls.
#include "tests/e2e/driver/Registry.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/UniqueHandle.h"

namespace e2e::hkcu {
namespace {

// The key at `path` below the current user, opened or created; empty when that fails.
handles::RegKey OpenKey(const std::string& path, REGSAM access, bool create) {
    handles::RegKey key;
    const LONG status = create ? RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, access, nullptr,
                                                 key.Receive(), nullptr)
                               : RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, access, key.Receive());
    // On failure the key is released, so the caller sees a key whose Get() is null.
    if (status != ERROR_SUCCESS) static_cast<void>(key.Release());
    return key;
}

}  // namespace

bool SetString(const std::string& keyPath, const std::string& name, const std::string& value) {
    const handles::RegKey key = OpenKey(keyPath, KEY_SET_VALUE, true);
    // The size passed includes the terminating zero: "abc" is stored as 4 bytes.
    return key.Get() != nullptr &&
           RegSetValueExA(key.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
}

std::optional<std::string> GetString(const std::string& keyPath, const std::string& name) {
    const handles::RegKey key = OpenKey(keyPath, KEY_QUERY_VALUE, false);
    if (key.Get() == nullptr) return std::nullopt;
    DWORD type = 0;
    DWORD sizeBytes = 0;
    // The first query asks only for type and size. A missing value or one that is not a string
    // gives nullopt, and REG_EXPAND_SZ is returned unexpanded.
    if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, nullptr, &sizeBytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    std::string value(sizeBytes, '\0');
    // The second query updates sizeBytes with what was actually written, which the trimming below
    // relies on.
    if (RegQueryValueExA(key.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &sizeBytes) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The stored size counts the terminating zero, when the writer stored one.
    value.resize(std::min<std::size_t>(sizeBytes, value.size()));
    while (!value.empty() && value.back() == '\0') value.pop_back();
    return value;
}

// The key counts as existing when it can be opened for reading.
bool KeyExists(const std::string& keyPath) { return OpenKey(keyPath, KEY_READ, false).Valid(); }

bool DeleteValue(const std::string& keyPath, const std::string& name) {
    const handles::RegKey key = OpenKey(keyPath, KEY_SET_VALUE, false);
    // A missing key already lacks the value, so this counts as success.
    if (key.Get() == nullptr) return true;
    LONG status = RegDeleteValueA(key.Get(), name.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool DeleteTree(const std::string& keyPath) {
    // RegDeleteTreeA removes the key and every subkey below it; a key that is not there counts as
    // success.
    LONG status = RegDeleteTreeA(HKEY_CURRENT_USER, keyPath.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace e2e::hkcu
