// Windows path rules for the fake system.
#include "platform/os/fake/FakePath.h"

#include "platform/os/fake/WinError.h"

namespace os::fake {
namespace {

unsigned char UpperChar(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
        case 0x9A: return 0x8A;  // š
        case 0x9C: return 0x8C;  // œ
        case 0x9E: return 0x8E;  // ž
        case 0xFF: return 0x9F;  // ÿ
        default: return c;
    }
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool HasForbiddenChar(const std::string& name) {
    for (unsigned char c : name) {
        if (c < 0x20) return true;
        switch (c) {
            case '<': case '>': case ':': case '"': case '|': case '?': case '*': return true;
            default: break;
        }
    }
    return false;
}

bool MatchFrom(const std::string& name, std::size_t n, const std::string& pattern, std::size_t p) {
    while (p < pattern.size()) {
        const char pc = pattern[p];
        if (pc == '*') {
            for (std::size_t k = n; k <= name.size(); ++k) {
                if (MatchFrom(name, k, pattern, p + 1)) return true;
            }
            return false;
        }
        if (n >= name.size()) return false;
        if (pc != '?' && UpperChar(static_cast<unsigned char>(pc)) != UpperChar(static_cast<unsigned char>(name[n]))) {
            return false;
        }
        ++n;
        ++p;
    }
    return n == name.size();
}

}  // namespace

std::string UpperCase(const std::string& text) {
    std::string result = text;
    for (char& c : result) c = static_cast<char>(UpperChar(static_cast<unsigned char>(c)));
    return result;
}

std::string ParsedPath::Text() const {
    std::string text{drive, ':', '\\'};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += '\\';
        text += parts[i];
    }
    return text;
}

std::string ParsedPath::Key() const {
    return UpperCase(Text());
}

ParsedPath ParsedPath::Parent() const {
    ParsedPath parent = *this;
    if (!parent.parts.empty()) parent.parts.pop_back();
    return parent;
}

std::optional<ParsedPath> ParsePath(const std::string& path, std::uint32_t& errorOut) {
    if (path.size() < 2 || !IsLetter(path[0]) || path[1] != ':') {
        errorOut = path.empty() ? WinError::kPathNotFound : WinError::kInvalidName;
        return std::nullopt;
    }
    ParsedPath parsed;
    parsed.drive = static_cast<char>(UpperChar(static_cast<unsigned char>(path[0])));
    std::string part;
    auto flush = [&]() -> bool {
        if (part.empty() || part == ".") {
        } else if (part == "..") {
            if (!parsed.parts.empty()) parsed.parts.pop_back();
        } else if (HasForbiddenChar(part)) {
            return false;
        } else {
            parsed.parts.push_back(part);
        }
        part.clear();
        return true;
    };
    for (std::size_t i = 2; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '\\' || c == '/') {
            if (!flush()) {
                errorOut = WinError::kInvalidName;
                return std::nullopt;
            }
        } else {
            part += c;
        }
    }
    if (!flush()) {
        errorOut = WinError::kInvalidName;
        return std::nullopt;
    }
    return parsed;
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
    if (pattern == "*" || pattern == "*.*") return true;
    return MatchFrom(name, 0, pattern, 0);
}

}  // namespace os::fake
