// The one reading of Windows path texts for the program, the engine and Kestrun: header-only, so none of
// them links another to use it. Which spellings name the same place, one spelling per place, whether one
// path lies inside another by its text, the case fold names are compared under, and the "\\?\" prefix.
//
// Text is a fast first answer. Where the objects exist, os::SameObject and os::PlaceOf (platform/os/
// Identity.h) decide on the objects themselves: links, junctions, a second drive letter and hard links
// make different texts meet that no reading of the text can tell.
//
// The callers read paths differently where the system itself does. A Policy names each difference:
// - Names: the wide calls behind "\\?\" take a name exactly ("report." is not "report"); the plain calls
//   drop trailing dots and blanks ("report. " opens "report").
// - AboveRoot: a ".." above the drive or share root is dropped by the system; a caller that acts only on
//   what the user named refuses such a path instead of guessing.
// - Devices: "\\.\C:\x" (and "//?/C:/x", which the system reads the same way) reaches drive C: through the
//   device namespace; only a caller that compares where an object lands takes it as a drive path.
// - LongForm: "\\?\C:\x" and "\\?\UNC\srv\share\x" name what "C:\x" and "\\srv\share\x" name; the system
//   layer hands such a path on as given rather than normalise it.
// - Trailing: whether a trailing separator is part of the one spelling.
// - Text: the encoding of a narrow path, which decides the case fold (UTF-16 paths fold as UTF-16).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace winpath {

enum class Names { Exact, AsPlainCalls };
enum class AboveRoot { Refuse, Clamp };
enum class Devices { NotAPath, DrivePath };
enum class LongForm { AsGiven, SameAsPlain };
enum class Trailing { Kept, KeptBelowRoot, Dropped };
enum class Text { Utf8, Windows1252, Utf16 };

struct Policy {
    const char* name;
    Names names;
    AboveRoot aboveRoot;
    Devices devices;
    LongForm longForm;
    Trailing trailing;
    Text text;
};

// What the program's wide file calls get (os::NormalisePath, os::ExtendedPath): exact names, ".." stops
// at the root as the system stops it, a long form is already the system's and stays as given.
inline constexpr Policy kSystemCalls{"SystemCalls",     Names::Exact,   AboveRoot::Clamp, Devices::NotAPath,
                                     LongForm::AsGiven, Trailing::Kept, Text::Utf8};
// The objects a user names for shredding (zelvar::WorkingPath): exact names, since the engine opens them
// behind "\\?\"; a ".." above the root makes the name mean something the user did not write: refused.
inline constexpr Policy kShredTargets{"ShredTargets",    Names::Exact,          AboveRoot::Refuse,
                                      Devices::NotAPath, LongForm::SameAsPlain, Trailing::KeptBelowRoot,
                                      Text::Utf8};
// The wipe engine's names (UTF-16), opened behind "\\?\": exact, as the system resolves them.
inline constexpr Policy kEngine{
    "Engine", Names::Exact, AboveRoot::Clamp, Devices::NotAPath, LongForm::SameAsPlain, Trailing::Dropped, Text::Utf16};
// Kestrun's folders (Windows-1252), opened with the plain calls: names as those calls reduce them, and
// every spelling of a drive path it may be handed.
inline constexpr Policy kUpdater{"Updater",          Names::AsPlainCalls,   AboveRoot::Clamp,
                                 Devices::DrivePath, LongForm::SameAsPlain, Trailing::Dropped,
                                 Text::Windows1252};

inline constexpr Policy kAllPolicies[] = {kSystemCalls, kShredTargets, kEngine, kUpdater};

enum class PathKind {
    Relative,       // "a\b", "." and ".."
    DriveRelative,  // "C:" or "C:a": relative to that drive's current folder
    Rooted,         // "\a": the root of the current drive
    DriveAbsolute,  // "C:\a"
    Unc,            // "\\server\share\a"
    Extended,       // "\\?\...", "\\.\...", "\??\..." and their '/' spellings: the system's own namespaces
};

namespace detail {

template <typename C>
using View = std::basic_string_view<C>;

template <typename C>
constexpr bool IsSeparator(C c) {
    return c == C('\\') || c == C('/');
}

template <typename C>
constexpr bool IsLetter(C c) {
    return (c >= C('a') && c <= C('z')) || (c >= C('A') && c <= C('Z'));
}

template <typename C>
constexpr C UpperAscii(C c) {
    return c >= C('a') && c <= C('z') ? C(c - C('a') + C('A')) : c;
}

// The prefix in exact characters: "\\?\" is taken only as written, backslashes and all.
template <typename C>
bool StartsWith(View<C> text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (text[i] != C(static_cast<unsigned char>(prefix[i]))) return false;
    }
    return true;
}

template <typename C>
bool StartsWithIgnoringAsciiCase(View<C> text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (UpperAscii(text[i]) != C(UpperAscii(prefix[i]))) return false;
    }
    return true;
}

// "\\?\" exactly, or the NT spelling "\??\": the long form, which the system passes on unchanged.
template <typename C>
std::size_t LongPrefixLength(View<C> path) {
    return StartsWith(path, "\\\\?\\") || StartsWith(path, "\\??\\") ? 4 : 0;
}

// "\\.\" and every other spelling of two separators, '.' or '?', and a separator ("//?/", "\\?/"):
// the device namespace, which the system normalises like a plain path.
template <typename C>
std::size_t DevicePrefixLength(View<C> path) {
    if (path.size() < 4 || LongPrefixLength(path) != 0) return 0;
    const bool device = IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == C('.') || path[2] == C('?')) &&
                        IsSeparator(path[3]);
    return device ? 4 : 0;
}

template <typename C>
std::vector<View<C>> NonEmptyNames(View<C> rest) {
    std::vector<View<C>> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || IsSeparator(rest[i])) {
            if (i > start) names.push_back(rest.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

template <typename C>
bool IsDotName(View<C> name) {
    return name.size() == 1 ? name[0] == C('.') : name.size() == 2 && name[0] == C('.') && name[1] == C('.');
}

template <typename C>
bool OnlyDotsAndBlanks(View<C> name) {
    for (C c : name) {
        if (c != C('.') && c != C(' ')) return false;
    }
    return true;
}

// A path past any prefix: its root ("C:\" or "\\srv\share") and the text below it.
template <typename C>
struct Rooted {
    std::basic_string<C> root;
    bool share = false;
    View<C> below;
};

template <typename C>
std::optional<Rooted<C>> DriveRoot(View<C> path) {
    if (path.size() < 3 || !IsLetter(path[0]) || path[1] != C(':') || !IsSeparator(path[2])) return std::nullopt;
    Rooted<C> rooted;
    rooted.root = {UpperAscii(path[0]), C(':'), C('\\')};
    rooted.below = path.substr(3);
    return rooted;
}

// `path` after the two separators of a share: "srv\share\below".
template <typename C>
std::optional<Rooted<C>> ShareRoot(View<C> path) {
    std::size_t at = 0;
    std::basic_string<C> root = {C('\\'), C('\\')};
    for (int part = 0; part < 2; ++part) {
        while (at < path.size() && IsSeparator(path[at])) ++at;
        const std::size_t start = at;
        while (at < path.size() && !IsSeparator(path[at])) ++at;
        const View<C> name = path.substr(start, at - start);
        if (name.empty() || IsDotName(name)) return std::nullopt;
        if (part == 1) root += C('\\');
        root.append(name.begin(), name.end());
    }
    Rooted<C> rooted;
    rooted.root = std::move(root);
    rooted.share = true;
    rooted.below = path.substr(at);
    return rooted;
}

// The root of a fully qualified path under the policy's reading of the prefixes.
template <typename C>
std::optional<Rooted<C>> SplitRoot(View<C> path, const Policy& policy) {
    std::size_t prefix = LongPrefixLength(path);
    if (prefix != 0 && policy.longForm == LongForm::AsGiven) return std::nullopt;
    if (prefix == 0) {
        prefix = DevicePrefixLength(path);
        if (prefix != 0 && policy.devices == Devices::NotAPath) return std::nullopt;
    }
    if (prefix != 0) {
        const View<C> rest = path.substr(prefix);
        if (StartsWithIgnoringAsciiCase(rest, "UNC\\")) return ShareRoot(rest.substr(4));
        return DriveRoot(rest);
    }
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return ShareRoot(path.substr(2));
    return DriveRoot(path);
}

// Simple upper-case mapping of one UTF-16 unit or code point, as Windows compares file names: ASCII,
// Latin-1, Latin Extended-A, Greek and Cyrillic; others stay.
constexpr char32_t UpperCodePoint(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Latin Extended-A pairs upper/lower on even/odd code points, with two runs shifted by one.
        const bool shifted = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (c == 0x131) return 'I';  // dotless i
        if (c == 0x138 || c == 0x149 || c == 0x17F) return c;
        if (shifted) return (c % 2 == 0) ? c - 1 : c;
        return (c % 2 == 1) ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;  // Greek small letters
    if (c == 0x3C2) return 0x3A3;                               // final sigma
    if (c >= 0x430 && c <= 0x44F) return c - 32;                // Cyrillic а..я
    if (c >= 0x450 && c <= 0x45F) return c - 80;                // Cyrillic ѐ..џ
    return c;
}

// One well-formed UTF-8 sequence at `at` (shortest form, no surrogate, at most U+10FFFF); nullopt
// for anything else.
inline std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return char32_t(text[at++]);
    std::size_t length = 0;
    char32_t c = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (at + length > text.size()) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kShortest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    at += length;
    return c;
}

inline void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace detail

using detail::UpperCodePoint;

// The upper case of one Windows-1252 character as Windows compares names: ASCII and the code page's
// letters (à..þ without ÷, š, œ, ž, ÿ).
constexpr char Fold1252(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z') return static_cast<char>(byte - 'a' + 'A');
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) return static_cast<char>(byte - 0x20);
    switch (byte) {
        case 0x9A: return static_cast<char>(0x8A);  // š
        case 0x9C: return static_cast<char>(0x8C);  // œ
        case 0x9E: return static_cast<char>(0x8E);  // ž
        case 0xFF: return static_cast<char>(0x9F);  // ÿ
        default: return c;
    }
}

inline std::string Fold1252(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = Fold1252(c);
    return folded;
}

// True when the text is well-formed UTF-8.
inline bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (!detail::DecodeUtf8(text, at)) return false;
    }
    return true;
}

// The case-folded form of a text under which names compare as Windows compares them. A narrow text in
// UTF-8 that is not well-formed is folded as Windows-1252, the program's other narrow encoding.
inline std::string Folded(std::string_view text, Text encoding) {
    if (encoding == Text::Windows1252 || !IsUtf8(text)) return Fold1252(text);
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t at = 0; at < text.size();)
        detail::AppendUtf8(folded, UpperCodePoint(*detail::DecodeUtf8(text, at)));
    return folded;
}

template <typename C, typename = std::enable_if_t<sizeof(C) == 2>>
std::basic_string<C> Folded(std::basic_string_view<C> text, Text = Text::Utf16) {
    std::basic_string<C> folded(text);
    for (C& c : folded) c = static_cast<C>(UpperCodePoint(static_cast<char16_t>(c)));
    return folded;
}

template <typename C>
PathKind Classify(std::basic_string_view<C> path) {
    using detail::IsSeparator;
    if (detail::LongPrefixLength(path) != 0 || detail::DevicePrefixLength(path) != 0) return PathKind::Extended;
    if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) return PathKind::Unc;
    if (!path.empty() && IsSeparator(path[0])) return PathKind::Rooted;
    if (path.size() >= 2 && detail::IsLetter(path[0]) && path[1] == C(':')) {
        return path.size() >= 3 && IsSeparator(path[2]) ? PathKind::DriveAbsolute : PathKind::DriveRelative;
    }
    return PathKind::Relative;
}

// The one spelling of a fully qualified path under `policy`: "C:\..." (drive letter upper case) or
// "\\server\share...", '\' only, repeated separators collapsed, "." and ".." resolved, names as the policy
// reads them. nullopt for a path that is not fully qualified (relative, "C:x", "\x", a share without its
// name, a server or share named "." or ".."), for a prefix the policy does not read, and for what the
// policy refuses.
template <typename C>
std::optional<std::basic_string<C>> Normalise(std::basic_string_view<C> path, const Policy& policy) {
    std::optional<detail::Rooted<C>> rooted = detail::SplitRoot(path, policy);
    if (!rooted) return std::nullopt;
    std::vector<std::basic_string_view<C>> kept;
    for (std::basic_string_view<C> name : detail::NonEmptyNames(rooted->below)) {
        if (name.size() == 1 && name[0] == C('.')) continue;
        if (detail::IsDotName(name)) {
            if (kept.empty() && policy.aboveRoot == AboveRoot::Refuse) return std::nullopt;
            if (!kept.empty()) kept.pop_back();
            continue;
        }
        if (policy.names == Names::AsPlainCalls) {
            // What a name of dots and blanks becomes differs between Windows versions: no reading of it.
            if (detail::OnlyDotsAndBlanks(name)) return std::nullopt;
            while (name.back() == C('.') || name.back() == C(' ')) name.remove_suffix(1);
        }
        kept.push_back(name);
    }
    std::basic_string<C> result = std::move(rooted->root);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0 || rooted->share) result += C('\\');
        result.append(kept[i].begin(), kept[i].end());
    }
    const bool trailing = !path.empty() && detail::IsSeparator(path.back());
    const bool keep = (policy.trailing == Trailing::Kept && (!kept.empty() || rooted->share)) ||
                      (policy.trailing == Trailing::KeptBelowRoot && !kept.empty());
    if (trailing && keep) result += C('\\');
    return result;
}

// True for "C:\" and "\\server\share" (with or without a trailing separator) in their one spelling.
template <typename C>
bool IsRoot(std::basic_string_view<C> normal) {
    if (normal.size() == 3 && normal[1] == C(':')) return true;
    if (normal.size() < 2 || normal[0] != C('\\') || normal[1] != C('\\')) return false;
    std::size_t separators = 0;
    for (std::size_t i = 2; i + 1 < normal.size(); ++i) separators += normal[i] == C('\\') ? 1 : 0;
    return separators == 1;
}

// Whether `inner` is `outer` or lies below it, both normalised and folded: whole names only ("C:\ab" is not
// inside "C:\a"), a trailing separator on either ignored. Also takes a drive root written "C:".
template <typename C>
bool KeySameOrInside(std::basic_string_view<C> inner, std::basic_string_view<C> outer) {
    while (inner.size() > 3 && inner.back() == C('\\')) inner.remove_suffix(1);
    while (outer.size() > 2 && outer.back() == C('\\')) outer.remove_suffix(1);
    if (inner.size() == 3 && inner[1] == C(':')) inner.remove_suffix(1);
    if (inner.size() < outer.size() || inner.substr(0, outer.size()) != outer) return false;
    return inner.size() == outer.size() || inner[outer.size()] == C('\\');
}

// Whether `inner` names `outer` or something below it, read under `policy`, ignoring case. False when either
// is not fully qualified or the policy refuses it.
template <typename C>
bool SameOrInside(std::basic_string_view<C> inner, std::basic_string_view<C> outer, const Policy& policy) {
    const auto a = Normalise(inner, policy);
    const auto b = Normalise(outer, policy);
    if (!a || !b) return false;
    const std::basic_string<C> x = Folded(std::basic_string_view<C>(*a), policy.text);
    const std::basic_string<C> y = Folded(std::basic_string_view<C>(*b), policy.text);
    return KeySameOrInside(std::basic_string_view<C>(x), std::basic_string_view<C>(y));
}

// Whether `inner` lies strictly below `outer` (not `outer` itself), read as SameOrInside reads them.
template <typename C>
bool Inside(std::basic_string_view<C> inner, std::basic_string_view<C> outer, const Policy& policy) {
    const auto a = Normalise(inner, policy);
    const auto b = Normalise(outer, policy);
    if (!a || !b) return false;
    const std::basic_string<C> x = Folded(std::basic_string_view<C>(*a), policy.text);
    const std::basic_string<C> y = Folded(std::basic_string_view<C>(*b), policy.text);
    return KeySameOrInside(std::basic_string_view<C>(x), std::basic_string_view<C>(y)) &&
           !KeySameOrInside(std::basic_string_view<C>(y), std::basic_string_view<C>(x));
}

// The long form of a fully qualified path: "C:\a" -> "\\?\C:\a", "\\srv\share\a" -> "\\?\UNC\srv\share\a".
// The path is taken as it stands (normalise it first: behind the prefix the system changes nothing); any
// other path, device and long forms included, is returned unchanged.
template <typename C>
std::basic_string<C> WithLongPrefix(std::basic_string_view<C> path) {
    const PathKind kind = Classify(path);
    if (kind != PathKind::DriveAbsolute && kind != PathKind::Unc) return std::basic_string<C>(path);
    std::basic_string<C> prefixed = {C('\\'), C('\\'), C('?'), C('\\')};
    if (kind == PathKind::Unc) {
        prefixed.append({C('U'), C('N'), C('C')});
        path.remove_prefix(1);
    }
    prefixed.append(path);
    return prefixed;
}

// Back from the long form to the plain one, for paths the system hands out ("\\?\C:\a" -> "C:\a",
// "\\?\UNC\srv\share" -> "\\srv\share"); every other path, "\\?\Volume{...}" included, is returned unchanged.
template <typename C>
std::basic_string<C> WithoutLongPrefix(std::basic_string_view<C> path) {
    if (detail::LongPrefixLength(path) == 0) return std::basic_string<C>(path);
    const std::basic_string_view<C> rest = path.substr(4);
    if (detail::StartsWithIgnoringAsciiCase(rest, "UNC\\")) {
        std::basic_string<C> share(1, C('\\'));
        share.append(rest.substr(3));
        return share;
    }
    if (rest.size() >= 2 && detail::IsLetter(rest[0]) && rest[1] == C(':')) return std::basic_string<C>(rest);
    return std::basic_string<C>(path);
}

// The form for the wide calls: a fully qualified path normalised under `policy` and behind "\\?\", which
// lifts MAX_PATH and keeps the system from changing the name; any other path unchanged.
template <typename C>
std::basic_string<C> ExtendedPath(std::basic_string_view<C> path, const Policy& policy) {
    const auto normal = Normalise(path, policy);
    return normal ? WithLongPrefix(std::basic_string_view<C>(*normal)) : std::basic_string<C>(path);
}

// Overloads for strings and literals, so callers need not spell the view.
template <typename C>
auto Normalise(const C* path, const Policy& policy) {
    return Normalise(std::basic_string_view<C>(path), policy);
}
template <typename C>
auto Normalise(const std::basic_string<C>& path, const Policy& policy) {
    return Normalise(std::basic_string_view<C>(path), policy);
}

}  // namespace winpath
