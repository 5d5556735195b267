// Normalised spellings of full Windows paths, for deciding whether one folder lies inside another.
#include "kestrun/ComparablePath.h"

#include "platform/os/WinPath.h"

namespace kestrun {

std::optional<std::string> ComparablePath(std::string_view fullPath) {
    // "K:" is how this form writes a drive root, and is read back as that root.
    const bool driveRoot = fullPath.size() == 2 && fullPath[1] == ':';
    const std::string rooted = driveRoot ? std::string(fullPath) + "\\" : std::string();
    std::optional<std::string> normal =
        winpath::Normalise(driveRoot ? std::string_view(rooted) : fullPath, winpath::kUpdater);
    if (!normal) return std::nullopt;
    if (normal->back() == '\\') normal->pop_back();
    return winpath::Folded(*normal, winpath::kUpdater.text);
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return winpath::Folded(a, winpath::Text::Windows1252) == winpath::Folded(b, winpath::Text::Windows1252);
}

bool IsSameOrInside(std::string_view inner, std::string_view outer) { return winpath::KeySameOrInside(inner, outer); }

}  // namespace kestrun
