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
    // A string value keeps its text as the wide calls see it (UTF-8 here), as Windows stores it in UTF-16:
    // the ANSI calls get the Windows-1252 form, with '?' for what that code page cannot spell.
    struct Value {
        std::string name;  // as written
        RegValue value;
        std::string text;  // string types only
    };
    struct Key {
        std::string name;                                     // as created
        std::map<std::string, std::unique_ptr<Key>> subkeys;  // by upper-case name
        std::map<std::string, Value> values;                  // by upper-case name
    };

    // nullptr when a key on the path is missing. An empty path is the root itself.
    Key* Find(RegRoot root, const std::string& path);
    Key& Create(RegRoot root, const std::string& path);

    std::optional<RegValue> Read(RegRoot root, const std::string& path, const std::string& name);
    void Write(RegRoot root, const std::string& path, const std::string& name, const RegValue& value);
    // A string value as the wide calls read and write it: UTF-8. Reading gives nullopt for a missing value
    // or one of another type.
    std::optional<std::string> ReadText(RegRoot root, const std::string& path, const std::string& name);
    void WriteText(RegRoot root, const std::string& path, const std::string& name, const std::string& utf8);
    // 0 or the os::ErrorCode of the failure.
    std::uint32_t DeleteValue(RegRoot root, const std::string& path, const std::string& name);
    std::uint32_t DeleteSubkey(RegRoot root, const std::string& path, const std::string& subkey);
    std::optional<std::vector<std::string>> Subkeys(RegRoot root, const std::string& path);

    static std::vector<std::string> SplitPath(const std::string& path);

private:
    std::map<RegRoot, Key> roots_;
};

}  // namespace os::fake
