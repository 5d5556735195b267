// Path helpers: separators are both '\' and '/', as Windows accepts; normalising is lexical, as Windows does it.
#include "wipeengine/Paths.h"

#include "platform/os/WinPath.h"

namespace wipe {

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Scans from the end; gives the index of the last '\' or '/', or npos when there is none.
size_t LastSeparator(std::u16string_view path) {
    for (size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) return i - 1;
    }
    return std::u16string_view::npos;
}

}  // namespace

// Widens unit by unit, which is right only for ASCII input.
std::u16string U16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string ParentWithSeparator(std::u16string_view path) {
    const size_t pos = LastSeparator(path);
    // "C:\a\b.txt" has its last separator at 4, giving "C:\a\"; "b.txt" has none and gives an
    // empty string.
    return pos == std::u16string_view::npos ? std::u16string() : std::u16string(path.substr(0, pos + 1));
}

std::u16string LastComponent(std::u16string_view path) {
    const size_t pos = LastSeparator(path);
    return std::u16string(pos == std::u16string_view::npos ? path : path.substr(pos + 1));
}

std::u16string WithoutTrailingSeparators(std::u16string_view path) {
    size_t end = path.size();
    while (end > 0 && IsSeparator(path[end - 1])) --end;
    // "C:\\" stops at end 2 and keeps "C:\" so a root stays a root; a bare "C:" is not longer than
    // 2 and stays "C:".
    if (end == 2 && path.size() > 2 && path[1] == u':') return std::u16string(path.substr(0, 3));
    return std::u16string(path.substr(0, end));
}

std::u16string DriveRoot(std::u16string_view path) {
    if (path.size() < 2 || !IsLetter(path[0]) || path[1] != u':') return {};
    // "C:x" is relative to the drive's current folder and gets no root.
    if (path.size() > 2 && !IsSeparator(path[2])) return {};
    std::u16string root(1, path[0]);
    // Upper-cases a lower-case letter: "c:" gives "C:\".
    if (root[0] >= u'a') root[0] = static_cast<char16_t>(root[0] - u'a' + u'A');
    return root + u":\\";
}

bool IsDriveRoot(std::u16string_view path) {
    if (DriveRoot(path).empty()) return false;
    // After "C:" only separators may follow, so "C:\a" is not a root.
    for (size_t i = 2; i < path.size(); ++i) {
        if (!IsSeparator(path[i])) return false;
    }
    return true;
}

std::u16string JoinPath(std::u16string_view folder, std::u16string_view name) {
    std::u16string joined(folder);
    // No separator is put after an empty folder: JoinPath("", "a") gives "a".
    if (!joined.empty() && !IsSeparator(joined.back())) joined += u'\\';
    joined += name;
    return joined;
}

bool IsFullyQualified(std::u16string_view path) { return winpath::Normalise(path, winpath::kEngine).has_value(); }

std::u16string Normalized(std::u16string_view path) {
    // A path Normalise rejects comes back unchanged.
    return winpath::Normalise(path, winpath::kEngine).value_or(std::u16string(path));
}

bool LiesInside(std::u16string_view folder, std::u16string_view path) {
    return winpath::Inside(path, folder, winpath::kEngine);
}

bool IsPlainName(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..") return false;
    for (char16_t c : name) {
        // A NUL unit rejects the name as well.
        if (IsSeparator(c) || c == u':' || c == 0) return false;
    }
    return true;
}

}  // namespace wipe
