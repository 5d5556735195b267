// "Same object?" and "inside?" from volume serials and file IDs, walking the parents of where a name leads.
#include "platform/os/Identity.h"

#include <optional>

#include "platform/os/LongPath.h"

namespace os {
namespace {

// The length of the root part of a normalised path: "C:\" or "\\srv\share\".
std::size_t RootLength(const std::string& path) {
    // Only a normalised path is expected here, so "X:\" is recognised by its colon and backslash
    // alone, and "C:\a\b" gives 3.
    if (path.size() >= 3 && path[1] == ':' && path[2] == '\\') return 3;
    if (path.rfind("\\\\", 0) == 0) {
        const std::size_t server = path.find('\\', 2);
        // "\\srv" with no backslash after the server counts as root in full, and so does
        // "\\srv\sh" without a trailing one. ParentFolder then finds no parent for either.
        if (server == std::string::npos) return path.size();
        const std::size_t share = path.find('\\', server + 1);
        return share == std::string::npos ? path.size() : share + 1;
    }
    return 0;
}

// If the folder is itself a link, the object it leads to is identified. If that cannot be reached
// or identified, the folder's own identity is used.
std::optional<ObjectIdentity> FolderIdentity(Os& system, const std::string& folder) {
    if (const auto reached = system.FinalPath(folder)) {
        if (auto identity = system.Identify(*reached)) return identity;
    }
    return system.Identify(folder);
}

}  // namespace

std::optional<std::string> ParentFolder(const std::string& path) {
    auto normal = NormalisePath(path);
    if (!normal) return std::nullopt;
    std::string text = *normal;
    const std::size_t root = RootLength(text);
    if (root == 0) return std::nullopt;
    while (text.size() > root && text.back() == '\\') text.pop_back();
    if (text.size() <= root) return std::nullopt;
    const std::size_t slash = text.find_last_of('\\');
    if (slash == std::string::npos || slash + 1 < root) return std::nullopt;
    // For "C:\a" the last slash is at 2 and 2+1 <= 3, so the root "C:\" is returned with its
    // separator. For "C:\a\b" the result is "C:\a".
    return slash + 1 <= root ? text.substr(0, root) : text.substr(0, slash);
}

bool SameObject(Os& system, const std::string& a, const std::string& b) {
    const auto x = system.Identify(a);
    // If `a` cannot be identified, `b` is never asked.
    if (!x) return false;
    const auto y = system.Identify(b);
    return y && x->SameObjectAs(*y);
}

Placement PlaceOf(Os& system, const std::string& path, const std::string& folder) {
    const auto folderIdentity = FolderIdentity(system, folder);
    if (!folderIdentity) return Placement::Unknown;
    // Where the name really leads: the object itself, or the nearest existing folder above it.
    std::optional<std::string> reached = system.FinalPath(path);
    // For a path that does not exist yet, parents are tried upward. With "C:\a\new\f.txt" and no
    // "new", the loop ends at FinalPath("C:\a").
    for (std::optional<std::string> above = ParentFolder(path); !reached && above; above = ParentFolder(*above)) {
        reached = system.FinalPath(*above);
    }
    if (!reached) return Placement::Unknown;
    bool allKnown = true;
    // The walk starts at the final path and climbs to its root, where ParentFolder returns nullopt
    // and the loop ends.
    for (std::optional<std::string> at = reached; at; at = ParentFolder(*at)) {
        const auto identity = system.Identify(*at);
        if (!identity) {
            allKnown = false;
            // A step that cannot be identified does not stop the walk, because a later step may
            // still match and give Inside. If nothing matches, the answer becomes Unknown rather
            // than Outside.
            continue;
        }
        if (identity->SameObjectAs(*folderIdentity)) return Placement::Inside;
    }
    return allKnown ? Placement::Outside : Placement::Unknown;
}

}  // namespace os
