// The in-memory registry behind FakeOs.
#include "platform/os/fake/FakeRegistry.h"

#include "platform/os/fake/FakePath.h"
#include "platform/os/ErrorCode.h"
#include "platform/text/Encoding.h"

namespace os::fake {

// Empty parts are dropped, so "\A\\B\" gives {"A", "B"}. An empty path gives no parts, so Find and
// Create return the root key itself.
std::vector<std::string> Registry::SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (const char c : path) {
        if (c == '\\') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

Registry::Key* Registry::Find(RegRoot root, const std::string& path) {
    Key* key = &roots_[root];
    for (const std::string& part : SplitPath(path)) {
        // Each level is looked up under its upper-cased name, so "Software" and "SOFTWARE" reach
        // the same key.
        const auto it = key->subkeys.find(UpperCase(part));
        if (it == key->subkeys.end()) return nullptr;
        key = it->second.get();
    }
    return key;
}

Registry::Key& Registry::Create(RegRoot root, const std::string& path) {
    Key* key = &roots_[root];
    for (const std::string& part : SplitPath(path)) {
        auto& slot = key->subkeys[UpperCase(part)];
        if (!slot) {
            slot = std::make_unique<Key>();
            // A key keeps the spelling of its first creation, and Subkeys lists that spelling.
            slot->name = part;
        }
        key = slot.get();
    }
    return *key;
}

std::optional<RegValue> Registry::Read(RegRoot root, const std::string& path, const std::string& name) {
    const Key* key = Find(root, path);
    if (key == nullptr) return std::nullopt;
    const auto it = key->values.find(UpperCase(name));
    if (it == key->values.end()) return std::nullopt;
    return it->second.value;
}

namespace {

bool IsStringType(RegType type) { return type == RegType::Sz || type == RegType::ExpandSz; }

}  // namespace

void Registry::Write(RegRoot root, const std::string& path, const std::string& name, const RegValue& value) {
    Key& key = Create(root, path);
    Value& slot = key.values[UpperCase(name)];
    // The display name is set only on first write, so a later write as "VALUE" keeps the original
    // "Value".
    if (slot.name.empty()) slot.name = name;
    slot.value = value;
    slot.text.clear();
    // For string types the readable text is decoded from the stored bytes minus trailing NULs, so
    // data "ab\0" reads back as "ab". Other types keep an empty text.
    if (IsStringType(value.type)) {
        std::string ansi(value.data.begin(), value.data.end());
        while (!ansi.empty() && ansi.back() == '\0') ansi.pop_back();
        slot.text = text::Windows1252ToUtf8(ansi);
    }
}

std::optional<std::string> Registry::ReadText(RegRoot root, const std::string& path, const std::string& name) {
    const Key* key = Find(root, path);
    if (key == nullptr) return std::nullopt;
    const auto it = key->values.find(UpperCase(name));
    // A value that exists but is not a string type also gives nullopt.
    if (it == key->values.end() || !IsStringType(it->second.value.type)) return std::nullopt;
    return it->second.text;
}

void Registry::WriteText(RegRoot root, const std::string& path, const std::string& name, const std::string& utf8) {
    Write(root, path, name, RegValue::String(text::Utf8ToWindows1252(utf8)));
    // Write derives text from the Windows-1252 bytes. This line overwrites it with the UTF-8 as
    // given, so ReadText returns exactly what was written.
    Create(root, path).values[UpperCase(name)].text = utf8;
}

std::uint32_t Registry::DeleteValue(RegRoot root, const std::string& path, const std::string& name) {
    Key* key = Find(root, path);
    if (key == nullptr) return ErrorCode::kFileNotFound;
    // erase reports how many entries it removed, so a missing name is kFileNotFound.
    return key->values.erase(UpperCase(name)) > 0 ? 0 : ErrorCode::kFileNotFound;
}

std::uint32_t Registry::DeleteSubkey(RegRoot root, const std::string& path, const std::string& subkey) {
    const auto parts = SplitPath(subkey);
    if (parts.empty()) return ErrorCode::kInvalidParameter;
    Key* parent = Find(root, path);
    // The subkey may be nested, such as "a\b". The walk stops at the parent of its last part, and
    // any missing level leaves parent null.
    for (std::size_t i = 0; parent != nullptr && i + 1 < parts.size(); ++i) {
        const auto it = parent->subkeys.find(UpperCase(parts[i]));
        parent = it == parent->subkeys.end() ? nullptr : it->second.get();
    }
    if (parent == nullptr) return ErrorCode::kFileNotFound;
    const auto it = parent->subkeys.find(UpperCase(parts.back()));
    if (it == parent->subkeys.end()) return ErrorCode::kFileNotFound;
    // RegDeleteKey removes only a key without subkeys.
    if (!it->second->subkeys.empty()) return ErrorCode::kAccessDenied;
    parent->subkeys.erase(it);
    return 0;
}

std::optional<std::vector<std::string>> Registry::Subkeys(RegRoot root, const std::string& path) {
    const Key* key = Find(root, path);
    if (key == nullptr) return std::nullopt;
    std::vector<std::string> names;
    // Names come back as first spelled, not in their upper-cased key form.
    for (const auto& [upper, subkey] : key->subkeys) names.push_back(subkey->name);
    return names;
}

}  // namespace os::fake
