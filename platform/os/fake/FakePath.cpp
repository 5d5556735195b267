// Windows path rules for the fake system.
#include "platform/os/fake/FakePath.h"

#include "platform/os/LongPath.h"
#include "platform/os/WinPath.h"
#include "platform/os/ErrorCode.h"
#include "platform/text/Encoding.h"

namespace os::fake {
namespace {

// Only ASCII letters can be drive letters.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Refuses control characters below 0x20 and the listed characters. Backslash is not checked
// because names are already split at it. '/' is refused, which matters in the extended form, where
// it is not a separator.
bool HasForbiddenChar(const std::string& name) {
    for (unsigned char c : name) {
        if (c < 0x20) return true;
        switch (c) {
            case '<':
            case '>':
            case ':':
            case '"':
            case '|':
            case '?':
            case '*':
            case '/': return true;
            default: break;
        }
    }
    return false;
}

// Compares by code point, so '?' takes one character, not one byte. '*' tries every split from n
// to the end inclusive and so may match nothing. For "a*c" against "abbc", '*' tries k=1 and k=2,
// then succeeds at k=3 where "c" matches.
bool MatchFrom(const std::u32string& name, std::size_t n, const std::u32string& pattern, std::size_t p) {
    while (p < pattern.size()) {
        const char32_t pc = pattern[p];
        if (pc == '*') {
            for (std::size_t k = n; k <= name.size(); ++k) {
                if (MatchFrom(name, k, pattern, p + 1)) return true;
            }
            return false;
        }
        if (n >= name.size()) return false;
        if (pc != '?' && text::UpperCodePoint(pc) != text::UpperCodePoint(name[n])) return false;
        ++n;
        ++p;
    }
    return n == name.size();
}

// The names of "X:\..." after its root, split at backslashes only (the extended form).
std::optional<std::vector<std::string>> ExtendedNames(const std::string& rest) {
    std::vector<std::string> names;
    std::string part;
    // The loop runs to size inclusive, so the last part is flushed at i == size.
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && rest[i] != '\\') {
            part += rest[i];
            continue;
        }
        const bool last = i == rest.size();
        // An empty final part is a trailing backslash and is allowed; "." and ".." are refused
        // outright.
        if (part.empty() && !last) return std::nullopt;  // "a\\b"
        if (part == "." || part == "..") return std::nullopt;
        if (!part.empty()) names.push_back(part);
        part.clear();
    }
    return names;
}

std::optional<std::vector<std::string>> NormalNames(const std::string& path) {
    if (path.size() == 2) return std::vector<std::string>{};  // "C:" stands for the root here
    const auto normal = NormalisePath(path);
    if (!normal) return std::nullopt;
    std::vector<std::string> names;
    std::string part;
    // Reading starts at index 3, past the drive and its backslash. Empty parts between backslashes
    // are dropped rather than refused.
    for (std::size_t i = 3; i <= normal->size(); ++i) {
        if (i < normal->size() && (*normal)[i] != '\\') {
            part += (*normal)[i];
        } else if (!part.empty()) {
            names.push_back(part);
            part.clear();
        }
    }
    return names;
}

}  // namespace

std::string UpperCase(const std::string& text) { return winpath::Fold1252(text); }

std::string NameKey(const std::string& name) { return text::UpperUtf8KeepingMalformed(name); }

std::string ParsedPath::Text() const {
    std::string text{drive, ':', '\\'};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += '\\';
        text += parts[i];
    }
    return text;
}

std::string ParsedPath::Key() const { return NameKey(Text()); }

ParsedPath ParsedPath::Parent() const {
    ParsedPath parent = *this;
    if (!parent.parts.empty()) parent.parts.pop_back();
    return parent;
}

std::optional<ParsedPath> ParsePath(const std::string& path, std::uint32_t& errorOut) {
    // rfind with position 0 acts as a starts-with test for the "\\?\" prefix.
    const bool extended = path.rfind("\\\\?\\", 0) == 0;
    const std::string local = extended ? path.substr(4) : path;
    const bool drive = local.size() >= 2 && IsLetter(local[0]) && local[1] == ':';
    // Refuses text without a drive, "C:a"-style drive-relative paths, and an extended path shorter
    // than "C:\".
    if (!drive || (local.size() > 2 && local[2] != '\\' && local[2] != '/') || (extended && local.size() < 3)) {
        errorOut = path.empty() ? ErrorCode::kPathNotFound : ErrorCode::kInvalidName;
        return std::nullopt;
    }
    // The limit counts UTF-16 units of the whole path as given, including the extended prefix.
    if (text::Utf8ToUtf16(path).size() > kMaxPathUnits) {
        errorOut = ErrorCode::kFilenameExcedRange;
        return std::nullopt;
    }
    const auto names = extended ? ExtendedNames(local.substr(3)) : NormalNames(local);
    if (!names) {
        errorOut = ErrorCode::kInvalidName;
        return std::nullopt;
    }
    ParsedPath parsed;
    // The drive is folded to upper case; the names keep their spelling.
    parsed.drive = winpath::Fold1252(local[0]);
    for (const std::string& name : *names) {
        if (HasForbiddenChar(name)) {
            errorOut = ErrorCode::kInvalidName;
            return std::nullopt;
        }
        if (text::Utf8ToUtf16(name).size() > kMaxNameUnits) {
            errorOut = ErrorCode::kFilenameExcedRange;
            return std::nullopt;
        }
        parsed.parts.push_back(name);
    }
    return parsed;
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
    // The shortcut is needed because MatchFrom would require a literal '.' for "*.*" and would
    // miss names without a dot.
    if (pattern == "*" || pattern == "*.*") return true;
    return MatchFrom(text::Utf8ToUtf32(name), 0, text::Utf8ToUtf32(pattern), 0);
}

}  // namespace os::fake
