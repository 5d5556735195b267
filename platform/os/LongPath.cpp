// Normalising and prefixing of paths for the wide file calls.
#include "platform/os/LongPath.h"

#include <vector>

namespace os {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// substr clamps to the text's length, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The names between separators; empty ones (repeated separators) are dropped.
std::vector<std::string_view> SplitNames(std::string_view rest) {
    std::vector<std::string_view> names;
    std::size_t start = 0;
    // The extra pass at i == size flushes the last name. "a\\b\" gives {"a", "b"}.
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || IsSeparator(rest[i])) {
            if (i > start) names.push_back(rest.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

// Resolves "." and ".." below a root that ".." never leaves.
std::vector<std::string_view> Resolve(const std::vector<std::string_view>& names) {
    std::vector<std::string_view> kept;
    for (std::string_view name : names) {
        if (name == ".") continue;
        if (name == "..") {
            // ".." at the root is dropped, so "C:\..\a" resolves to "C:\a".
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        kept.push_back(name);
    }
    return kept;
}

std::string Join(std::string root, const std::vector<std::string_view>& names, bool trailingSeparator) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) root += '\\';
        root += names[i];
    }
    // The separator is added only after at least one name, so a bare "C:\" never becomes "C:\\".
    if (trailingSeparator && !names.empty()) root += '\\';
    return root;
}

}  // namespace

PathKind ClassifyPath(std::string_view path) {
    if (StartsWith(path, "\\\\?\\") || StartsWith(path, "\\\\.\\") || StartsWith(path, "\\??\\") ||
        StartsWith(path, "//?/") || StartsWith(path, "//./")) {
        return PathKind::Extended;
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return PathKind::Unc;
    if (!path.empty() && IsSeparator(path[0])) return PathKind::Rooted;
    // "C:" alone or "C:a" has no separator after the colon, so it counts as DriveRelative.
    if (path.size() >= 2 && IsLetter(path[0]) && path[1] == ':') {
        return path.size() >= 3 && IsSeparator(path[2]) ? PathKind::DriveAbsolute : PathKind::DriveRelative;
    }
    return PathKind::Relative;
}

std::optional<std::string> NormalisePath(std::string_view path) {
    const bool trailing = !path.empty() && IsSeparator(path.back());
    switch (ClassifyPath(path)) {
        case PathKind::DriveAbsolute: {
            std::string root{path[0], ':', '\\'};
            // The drive letter is upper-cased, so "c:/x/../y" becomes "C:\y".
            if (root[0] >= 'a') root[0] = static_cast<char>(root[0] - 'a' + 'A');
            return Join(root, Resolve(SplitNames(path.substr(3))), trailing);
        }
        case PathKind::Unc: {
            const std::vector<std::string_view> names = SplitNames(path.substr(2));
            // A server or share spelt "." or ".." is refused rather than resolved, since ".." must
            // never leave the share.
            if (names.size() < 2 || names[0] == "." || names[0] == ".." || names[1] == "." || names[1] == "..") {
                return std::nullopt;
            }
            std::string root = "\\\\" + std::string(names[0]) + "\\" + std::string(names[1]);
            const std::vector<std::string_view> below(names.begin() + 2, names.end());
            const std::vector<std::string_view> resolved = Resolve(below);
            // "\\srv\sh" stays without a separator, and "\\srv\sh\" keeps its one.
            if (resolved.empty()) return trailing ? root + "\\" : root;
            return Join(root + "\\", resolved, trailing);
        }
        default: return std::nullopt;
    }
}

std::string ExtendedPath(std::string_view path) {
    const std::optional<std::string> normal = NormalisePath(path);
    if (!normal) return std::string(path);
    // "\\srv\sh\a" becomes "\\?\UNC\srv\sh\a". The two leading backslashes are replaced by the UNC
    // prefix.
    if (ClassifyPath(*normal) == PathKind::Unc) return "\\\\?\\UNC\\" + normal->substr(2);
    return "\\\\?\\" + *normal;
}

std::string OrdinaryPath(std::string_view path) {
    // This reverses ExtendedPath: "\\?\UNC\srv\sh\a" gives "\\srv\sh\a", and "\\?\C:\a" gives
    // "C:\a". Any other prefixed form is returned as given.
    if (StartsWith(path, "\\\\?\\UNC\\")) return "\\\\" + std::string(path.substr(8));
    if (StartsWith(path, "\\\\?\\") && path.size() >= 6 && IsLetter(path[4]) && path[5] == ':') {
        return std::string(path.substr(4));
    }
    return std::string(path);
}

}  // namespace os
