// Normalised spellings of full Windows paths, for deciding whether one folder lies inside another.
#include "kestrun/ComparablePath.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kestrun {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// NTFS compares names without regard to case; the command line arrives in Windows-1252.
char FoldCase(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 'a' + 'A');
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) return static_cast<char>(byte - 0x20);  // à..þ
    switch (byte) {
        case 0x9A: return static_cast<char>(0x8A);  // š
        case 0x9C: return static_cast<char>(0x8C);  // œ
        case 0x9E: return static_cast<char>(0x8E);  // ž
        case 0xFF: return static_cast<char>(0x9F);  // ÿ
        default: return c;
    }
}

// Non-empty components; separators of either kind, doubled or not, only divide.
std::vector<std::string_view> NonEmptyComponents(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool StartsWithFolded(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = IsSeparator(text[i]) ? '\\' : FoldCase(text[i]);
        if (c != prefix[i]) return false;
    }
    return true;
}

struct SplitPath {
    std::string root;  // "K:" or "\\SERVER\SHARE"
    std::vector<std::string_view> parts;
};

// Splits off the root; nothing when the path is not full.
std::optional<SplitPath> SplitRoot(std::string_view path) {
    bool unc = false;
    if (StartsWithFolded(path, "\\\\?\\UNC\\") || StartsWithFolded(path, "\\\\.\\UNC\\")) {
        path.remove_prefix(8);
        unc = true;
    } else if (StartsWithFolded(path, "\\\\?\\") || StartsWithFolded(path, "\\\\.\\")) {
        path.remove_prefix(4);
    } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        path.remove_prefix(2);
        unc = true;
    }
    if (unc) {
        std::vector<std::string_view> parts = NonEmptyComponents(path);
        if (parts.size() < 2) return std::nullopt;
        std::string root = "\\\\" + std::string(parts[0]) + "\\" + std::string(parts[1]);
        parts.erase(parts.begin(), parts.begin() + 2);
        return SplitPath{std::move(root), std::move(parts)};
    }
    if (path.size() < 2 || !IsDriveLetter(path[0]) || path[1] != ':') return std::nullopt;
    if (path.size() > 2 && !IsSeparator(path[2])) return std::nullopt;  // "K:x" depends on K:'s folder
    return SplitPath{std::string{path[0], ':'}, NonEmptyComponents(path.substr(2))};
}

bool IsOnlyDotsAndBlanks(std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c == '.' || c == ' '; });
}

}  // namespace

std::optional<std::string> ComparablePath(std::string_view fullPath) {
    std::optional<SplitPath> split = SplitRoot(fullPath);
    if (!split) return std::nullopt;
    std::vector<std::string_view> kept;
    for (std::string_view part : split->parts) {
        if (part == ".") continue;
        if (part == "..") {
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        if (IsOnlyDotsAndBlanks(part)) return std::nullopt;
        while (part.back() == '.' || part.back() == ' ') part.remove_suffix(1);
        kept.push_back(part);
    }
    std::string comparable = split->root;
    for (std::string_view part : kept) {
        comparable += '\\';
        comparable += part;
    }
    std::transform(comparable.begin(), comparable.end(), comparable.begin(), FoldCase);
    return comparable;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

bool IsSameOrInside(std::string_view inner, std::string_view outer) {
    if (inner.size() < outer.size() || inner.substr(0, outer.size()) != outer) return false;
    return inner.size() == outer.size() || inner[outer.size()] == '\\';
}

}  // namespace kestrun
