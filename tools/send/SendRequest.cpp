// Checks ZelvarSend's arguments and builds the clipboard text; no system calls, so it is tested natively.
#include "tools/send/SendRequest.h"

#include "tools/send/Gather.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/os/LongPath.h"
#include "platform/text/Encoding.h"

namespace zelvar_send {
namespace {

// The tasks that take their objects from the clipboard. Nothing else goes behind their switch on
// Zelvar's command line: Zelvar deletes the file that text would name.
constexpr std::array<const wchar_t*, 4> kSwitches = {L"/TweakShredder/", L"/decrypt/", L"/encrypt/", L"/split/"};
// The two tasks without a selection: the drive goes behind the free-space switch, the recycle bins
// take nothing.
constexpr wchar_t kFreeSpaceSwitch[] = L"/wipethedrive/";
// There is no closing slash here, and switches are matched exactly, so "/recyclebin/" is an
// unknown switch.
constexpr wchar_t kRecycleBinSwitch[] = L"/recyclebin";

// Tab, CR and LF fall below 0x20, so no accepted path can split the CR LF or LF line lists built
// from these paths.
bool HasControlCharacter(const std::wstring& text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; });
}

bool IsHighSurrogate(std::uint32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// A name may hold any UTF-16 units, also half of a surrogate pair; every conversion to another form
// (and Zelvar reads the clipboard into UTF-8) turns that into U+FFFD.
bool HasLoneSurrogate(const std::wstring& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(text[i]);
        // Only with 2-byte wchar_t does a high unit followed by a low unit count as a pair and get
        // skipped. L"\xD83D\xDE00" passes, but in L"a\xD83D" the high unit at index 1 has nothing
        // after it and fails.
        if constexpr (sizeof(wchar_t) == 2) {
            if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(static_cast<std::uint32_t>(text[i + 1]))) {
                ++i;
                continue;
            }
        }
        // With 4-byte wchar_t every surrogate value is lone, and values above 0x10FFFF are not
        // code points at all.
        if (IsHighSurrogate(c) || IsLowSurrogate(c) || c > 0x10FFFF) return true;
    }
    return false;
}

// wchar_t is UTF-16 on Windows and UTF-32 in the native tests; paths reaching these have no lone
// surrogates, so the round trip is exact.
std::string ToUtf8(const std::wstring& text) {
    if constexpr (sizeof(wchar_t) == 2) {
        return text::Utf16ToUtf8(std::u16string(text.begin(), text.end()));
    } else {
        return text::Utf32ToUtf8(std::u32string(text.begin(), text.end()));
    }
}

std::wstring FromUtf8(const std::string& utf8) {
    if constexpr (sizeof(wchar_t) == 2) {
        const std::u16string wide = text::Utf8ToUtf16(utf8);
        return std::wstring(wide.begin(), wide.end());
    } else {
        const std::u32string wide = text::Utf8ToUtf32(utf8);
        return std::wstring(wide.begin(), wide.end());
    }
}

// "C:" of "C:\a", "\\srv\share" of "\\srv\share\a": what a path starting with one separator is below.
std::optional<std::string> RootOf(const std::string& fullFolder) {
    const std::optional<std::string> normal = os::NormalisePath(fullFolder);
    if (!normal) return std::nullopt;
    if (os::ClassifyPath(*normal) == os::PathKind::DriveAbsolute) return normal->substr(0, 2);
    const std::size_t shareEnd = normal->find('\\', normal->find('\\', 2) + 1);
    return normal->substr(0, shareEnd);
}

// OR-ing 0x20 maps an ASCII upper-case letter onto its lower case: 'C' (0x43) becomes 'c' (0x63).
bool SameDriveLetter(char a, char b) { return (a | 0x20) == (b | 0x20); }

}  // namespace

std::optional<std::wstring> DriveRootArgument(const std::wstring& argument) {
    // Exactly three characters are required, so "D:" and "D:\x" are refused. A lower-case letter
    // is raised: "d:\" becomes "D:\".
    if (argument.size() != 3 || argument[1] != L':' || argument[2] != L'\\') return std::nullopt;
    const wchar_t letter = argument[0];
    if (letter >= L'a' && letter <= L'z') return std::wstring{static_cast<wchar_t>(letter - L'a' + L'A'), L':', L'\\'};
    if (letter >= L'A' && letter <= L'Z') return argument;
    return std::nullopt;
}

namespace {

std::vector<std::wstring> NonEmpty(const std::vector<std::wstring>& arguments) {
    std::vector<std::wstring> kept;
    // Index 0 is the switch, so it is skipped; empty arguments are dropped.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].empty()) kept.push_back(arguments[i]);
    }
    return kept;
}

SendRequest TaskWithoutSelection(const std::vector<std::wstring>& arguments) {
    SendRequest request;
    const std::vector<std::wstring> rest = NonEmpty(arguments);
    // The status stays BadDrive unless the exact form is met. The recycle bins with any non-empty
    // argument, or the free-space task with zero or two drives, are refused.
    request.status = SendStatus::BadDrive;
    if (arguments.front() == kRecycleBinSwitch) {
        if (rest.empty()) {
            request.status = SendStatus::Ok;
            request.switchText = kRecycleBinSwitch;
        }
        return request;
    }
    const std::optional<std::wstring> drive = rest.size() == 1 ? DriveRootArgument(rest.front()) : std::nullopt;
    if (drive) {
        request.status = SendStatus::Ok;
        request.switchText = kFreeSpaceSwitch + *drive;
    }
    return request;
}

}  // namespace

SendRequest ParseSendArguments(const std::vector<std::wstring>& arguments) {
    SendRequest request;
    if (arguments.empty()) return request;
    const std::wstring& first = arguments.front();
    if (first == kFreeSpaceSwitch || first == kRecycleBinSwitch) return TaskWithoutSelection(arguments);
    // Switch names are compared exactly, so "/Encrypt/" is unknown.
    if (std::none_of(kSwitches.begin(), kSwitches.end(), [&](const wchar_t* known) { return first == known; })) {
        request.status = SendStatus::UnknownSwitch;
        return request;
    }
    request.switchText = first;
    request.usesClipboard = true;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::wstring& path = arguments[i];
        if (path.empty()) continue;
        if (HasControlCharacter(path) || HasLoneSurrogate(path)) {
            request.status = SendStatus::BadPath;
            // One bad path discards every path already kept, so nothing partial is handed on.
            request.paths.clear();
            return request;
        }
        request.paths.push_back(path);
    }
    request.status = request.paths.empty() ? SendStatus::NoPaths : SendStatus::Ok;
    return request;
}

std::optional<std::vector<std::wstring>> ReadGatheredPaths(const std::wstring& text) {
    // Requiring a final line feed means every find in the loop succeeds. "a\nb\n" gives ["a","b"],
    // while "a\n\n" holds an empty line and yields nullopt.
    if (text.empty() || text.back() != L'\n') return std::nullopt;
    std::vector<std::wstring> paths;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(L'\n', start);
        std::wstring path = text.substr(start, end - start);
        if (path.empty() || HasControlCharacter(path) || HasLoneSurrogate(path)) return std::nullopt;
        paths.push_back(std::move(path));
        start = end + 1;
    }
    return paths;
}

// GatheredText is the inverse of ReadGatheredPaths, and it stays exact because ParseSendArguments
// has already refused paths with control characters.
std::wstring GatheredText(const std::vector<std::wstring>& paths) {
    std::wstring text;
    for (const std::wstring& path : paths) text += path + L"\n";
    return text;
}

std::wstring ClipboardText(const std::vector<std::wstring>& paths) {
    std::size_t length = 0;
    // Adding 2 per path for CR LF reserves the exact final length.
    for (const std::wstring& path : paths) length += path.size() + 2;
    std::wstring text;
    text.reserve(length);
    for (const std::wstring& path : paths) {
        text += path;
        text += L"\r\n";
    }
    return text;
}

bool IsVerbatimPath(const std::wstring& path) {
    // rfind with position 0 tests only the start, so it works as a starts-with check.
    return path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0;
}

std::optional<std::wstring> MakeFullPath(const std::wstring& path, const std::wstring& currentFolder,
                                         const DriveFolder& driveFolder) {
    if (IsVerbatimPath(path)) return path;
    const std::string name = ToUtf8(path);
    // The long-path prefix is removed from the current folder so that joined paths classify and
    // normalise as plain drive or UNC paths.
    const std::string current = winpath::WithoutLongPrefix(std::string_view(ToUtf8(currentFolder)));
    std::string full;
    switch (os::ClassifyPath(name)) {
        case os::PathKind::DriveAbsolute:
        case os::PathKind::Unc: full = name; break;
        case os::PathKind::Relative: full = current + "\\" + name; break;
        case os::PathKind::Rooted: {
            // A rooted name like "\x" against "C:\a" becomes "C:" + "\x".
            const std::optional<std::string> root = RootOf(current);
            if (!root) return std::nullopt;
            full = *root + name;
            break;
        }
        case os::PathKind::DriveRelative: {
            const bool sameDrive =
                os::ClassifyPath(current) == os::PathKind::DriveAbsolute && SameDriveLetter(current[0], name[0]);
            // The caller's own folder is used when the drive letter matches; otherwise the
            // driveFolder callback supplies that drive's current folder.
            const std::optional<std::wstring> folder =
                sameDrive ? std::optional<std::wstring>(FromUtf8(current)) : driveFolder(static_cast<wchar_t>(name[0]));
            if (!folder) return std::nullopt;
            full = winpath::WithoutLongPrefix(std::string_view(ToUtf8(*folder)));
            // For "C:a" the result is the drive folder + "\a"; a bare "C:" leaves only the folder.
            if (name.size() > 2) full.append(1, '\\').append(name, 2);
            break;
        }
        case os::PathKind::Extended: return std::nullopt;
    }
    // Only at this point are "." and ".." resolved. A failed normalisation (for example "\\server"
    // with no share) gives nullopt.
    const std::optional<std::string> normal = os::NormalisePath(full);
    if (!normal) return std::nullopt;
    return FromUtf8(*normal);
}

}  // namespace zelvar_send
