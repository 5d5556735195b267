// The in-memory registry behind FakeOs: keys and values per root, names compared without regard to case.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/OsTypes.h"

namespace os::fake {

class Registry {
public:
    struct Key {
        std::string name;                                                // as created
        std::map<std::string, std::unique_ptr<Key>> subkeys;             // by upper-case name
        std::map<std::string, std::pair<std::string, RegValue>> values;  // by upper-case name
    };

    // nullptr when a key on the path is missing. An empty path is the root itself.
    Key* Find(RegRoot root, const std::string& path);
    Key& Create(RegRoot root, const std::string& path);

    std::optional<RegValue> Read(RegRoot root, const std::string& path, const std::string& name);
    void Write(RegRoot root, const std::string& path, const std::string& name, const RegValue& value);
    // 0 or the Windows error code.
    std::uint32_t DeleteValue(RegRoot root, const std::string& path, const std::string& name);
    std::uint32_t DeleteSubkey(RegRoot root, const std::string& path, const std::string& subkey);
    std::optional<std::vector<std::string>> Subkeys(RegRoot root, const std::string& path);

    static std::vector<std::string> SplitPath(const std::string& path);

private:
    std::map<RegRoot, Key> roots_;
};

}  // namespace os::fake
