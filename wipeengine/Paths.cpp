// Path helpers: separators are both '\' and '/', as Windows accepts; normalising is lexical, as Windows does it.
#include "wipeengine/Paths.h"

#include <vector>

namespace wipe {

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

size_t LastSeparator(std::u16string_view path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) return i - 1;
    }
    return std::u16string_view::npos;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// Drops a long-path prefix: "\\?\C:\a" is "C:\a", "\\?\UNC\s\h" is "\\s\h".
std::u16string WithoutLongPrefix(std::u16string_view path) {
    if (StartsWith(path, u"\\\\?\\UNC\\") || StartsWith(path, u"\\\\?\\unc\\")) {
        return u"\\\\" + std::u16string(path.substr(8));
    }
    if (StartsWith(path, u"\\\\?\\") || StartsWith(path, u"\\??\\")) return std::u16string(path.substr(4));
    return std::u16string(path);
}

std::vector<std::u16string_view> Components(std::u16string_view rest) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || IsSeparator(rest[i])) {
            if (i > start) parts.push_back(rest.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace

std::u16string U16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string ParentWithSeparator(std::u16string_view path) {
    const size_t pos = LastSeparator(path);
    return pos == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, pos + 1));
}

std::u16string LastComponent(std::u16string_view path) {
    const size_t pos = LastSeparator(path);
    return std::u16string(pos == std::u16string_view::npos ? path : path.substr(pos + 1));
}

std::u16string WithoutTrailingSeparators(std::u16string_view path) {
    size_t end = path.size();
    while (end > 0 && IsSeparator(path[end - 1])) --end;
    if (end == 2 && path.size() > 2 && path[1] == u':') return std::u16string(path.substr(0, 3));
    return std::u16string(path.substr(0, end));
}

std::u16string DriveRoot(std::u16string_view path) {
    if (path.size() < 2 || !IsLetter(path[0]) || path[1] != u':') return {};
    if (path.size() > 2 && !IsSeparator(path[2])) return {};
    std::u16string root(1, path[0]);
    if (root[0] >= u'a') root[0] = static_cast<char16_t>(root[0] - u'a' + u'A');
    return root + u":\\";
}

bool IsDriveRoot(std::u16string_view path) {
    if (DriveRoot(path).empty()) return false;
    for (size_t i = 2; i < path.size(); ++i) {
        if (!IsSeparator(path[i])) return false;
    }
    return true;
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string joined(folder);
    if (!joined.empty() && !IsSeparator(joined.back())) joined += u'\\';
    joined += name;
    return joined;
}

bool IsFullyQualified(std::u16string_view raw) {
    const std::u16string path = WithoutLongPrefix(raw);
    if (path.size() >= 3 && IsLetter(path[0]) && path[1] == u':' && IsSeparator(path[2])) return true;
    // "\\server\share": two separators, then a server name that is not "." or "?" (device paths).
    return path.size() >= 5 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2]) &&
           path[2] != u'.' && path[2] != u'?';
}

std::u16string Normalized(std::u16string_view raw) {
    const std::u16string path = WithoutLongPrefix(raw);
    std::u16string root;
    std::u16string_view rest = path;
    if (path.size() >= 2 && IsLetter(path[0]) && path[1] == u':') {
        root = path.substr(0, 2);
        rest = std::u16string_view(path).substr(2);
        if (!rest.empty() && IsSeparator(rest[0])) root += u'\\';
    } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // A share root ("\\server\share") is the floor that ".." cannot climb above.
        std::vector<std::u16string_view> parts = Components(std::u16string_view(path).substr(2));
        root = u"\\\\";
        size_t used = 0;
        for (; used < parts.size() && used < 2; ++used) root += std::u16string(parts[used]) + u"\\";
        std::u16string tail;
        for (size_t i = used; i < parts.size(); ++i) tail += std::u16string(parts[i]) + u"\\";
        std::u16string result = root + Normalized(u"C:\\" + tail).substr(3);
        return WithoutTrailingSeparators(result);
    } else if (!path.empty() && IsSeparator(path[0])) {
        root = u"\\";
    }
    std::vector<std::u16string_view> kept;
    for (std::u16string_view part : Components(rest)) {
        if (part == u".") continue;
        if (part == u"..") {
            if (!kept.empty() && kept.back() != u"..") {
                kept.pop_back();
            } else if (root.empty()) {
                kept.push_back(part);  // a relative path keeps what it cannot resolve
            }
            continue;
        }
        kept.push_back(part);
    }
    std::u16string result = root;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) result += u'\\';
        result += kept[i];
    }
    return result;
}

bool LiesInside(std::u16string_view folder, std::u16string_view path) {
    std::u16string outer = Normalized(folder);
    const std::u16string inner = Normalized(path);
    if (outer.empty() || !IsFullyQualified(outer)) return false;
    if (outer.back() != u'\\') outer += u'\\';
    return inner.size() > outer.size() && StartsWith(inner, outer);
}

bool IsPlainName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name) {
        if (IsSeparator(c) || c == u':' || c == 0) return false;
    }
    return true;
}

}  // namespace wipe
