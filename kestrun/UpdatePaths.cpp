// Path forming, skip words and the safety checks on names and on the removal target.
#include "kestrun/UpdatePaths.h"

#include <algorithm>
#include <array>
#include <vector>

#include "kestrun/DeviceNames.h"

namespace kestrun {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The components between separators, empty ones included.
std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// "..", ".", "...", ". ." and blanks alone all resolve to the folder itself or its parent.
bool IsOnlyDotsAndBlanks(std::string_view part) {
    return std::all_of(part.begin(), part.end(), [](char c) { return c == '.' || c == ' '; });
}

// Windows drops trailing dots and blanks of a path, so "C:\." and "C: " are the drive.
std::string_view TrimTrailingSeparatorsDotsBlanks(std::string_view path) {
    while (!path.empty() && (IsSeparator(path.back()) || path.back() == '.' || path.back() == ' ')) {
        path.remove_suffix(1);
    }
    return path;
}

bool IsDriveSpec(std::string_view path) { return path.size() == 2 && IsDriveLetter(path[0]) && path[1] == ':'; }

// A colon belongs only after the drive letter; anywhere else it names a stream or a device path.
bool HasOnlyDriveColon(std::string_view path) {
    const size_t colon = path.find(':');
    if (colon == std::string_view::npos) {
        return true;
    }
    return colon == 1 && IsDriveLetter(path[0]) && path.find(':', colon + 1) == std::string_view::npos;
}

// "\\server" or "\\server\share": the root of a network share. Windows reads doubled separators
// as one, so "\\server\\share" is that root too.
bool IsShareRoot(std::string_view trimmed) {
    if (trimmed.size() < 2 || !IsSeparator(trimmed[0]) || !IsSeparator(trimmed[1])) {
        return false;
    }
    const std::vector<std::string_view> parts = Components(trimmed.substr(2));
    return std::count_if(parts.begin(), parts.end(), [](std::string_view part) { return !part.empty(); }) <= 2;
}

}  // namespace

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder);
    path.push_back('\\');
    path.append(name);
    return path;
}

bool HasSkipWord(std::string_view sourcePath) {
    static constexpr std::array<std::string_view, 3> kSkipWords = {"SETUP", "HINWEIS", "INFO"};
    std::string upper(sourcePath);
    std::transform(upper.begin(), upper.end(), upper.begin(), AsciiUpper);
    return std::any_of(kSkipWords.begin(), kSkipWords.end(),
                       [&upper](std::string_view word) { return upper.find(word) != std::string::npos; });
}

bool IsSafeFileName(std::string_view name) {
    if (name.empty() || name.find(':') != std::string_view::npos || IsSeparator(name.front())) {
        return false;
    }
    const std::vector<std::string_view> parts = Components(name);
    return std::none_of(parts.begin(), parts.end(), [](std::string_view part) {
        return part.empty() || IsOnlyDotsAndBlanks(part) || IsDeviceName(part);
    });
}

std::string RemovalTarget(std::string_view sourceFolderField) {
    const size_t lastBackslash = sourceFolderField.rfind('\\');
    if (lastBackslash == std::string_view::npos) {
        return {};
    }
    return std::string(sourceFolderField.substr(0, lastBackslash));
}

bool IsRemovableTarget(std::string_view target) {
    if (target.find_first_of("*?") != std::string_view::npos || !HasOnlyDriveColon(target)) {
        return false;
    }
    const std::vector<std::string_view> parts = Components(target);
    // Empty components are the roots of "\x" and "\\server" and doubled separators, not a walk up.
    if (std::any_of(parts.begin(), parts.end(),
                    [](std::string_view part) { return !part.empty() && IsOnlyDotsAndBlanks(part); })) {
        return false;
    }
    const std::string_view trimmed = TrimTrailingSeparatorsDotsBlanks(target);
    return !trimmed.empty() && !IsDriveSpec(trimmed) && !IsShareRoot(trimmed);
}

std::string MainProgramPath(std::string_view destinationFolder) {
    std::string path(destinationFolder);
    path.append("\\Orvanta.exe");
    return path;
}

bool IsFullFolderPath(std::string_view path) {
    // Control characters (NUL included) and the characters Windows refuses in names make the path
    // mean something else to each call that reads it.
    for (std::size_t i = 0; i < path.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        if (c < 0x20 || std::string_view("<>\"|?*").find(static_cast<char>(c)) != std::string_view::npos) return false;
        if (c == ':' && i != 1) return false;
    }
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && IsSeparator(path[2])) return true;
    if (path.size() < 5 || !IsSeparator(path[0]) || !IsSeparator(path[1]) || IsSeparator(path[2])) return false;
    // "\\server\share", also with the separators doubled: a server and a share name.
    std::size_t at = path.find_first_of("\\/", 2);
    while (at < path.size() && IsSeparator(path[at])) ++at;
    return at < path.size();
}

}  // namespace kestrun
