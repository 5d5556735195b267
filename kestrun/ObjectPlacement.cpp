// Placing objects by identity: the folders holding an object are opened one by one and compared.
#include "kestrun/ObjectPlacement.h"

#include "kestrun/ComparablePath.h"

namespace kestrun {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The length of the root of a full path: "K:\" or "\\server\share\"; 0 when it has none.
size_t RootLength(std::string_view path) {
    if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2])) return 3;
    if (path.size() < 3 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return 0;
    const size_t serverEnd = path.find_first_of("\\/", 2);
    if (serverEnd == std::string_view::npos || serverEnd == 2) return 0;
    const size_t shareEnd = path.find_first_of("\\/", serverEnd + 1);
    if (shareEnd == serverEnd + 1) return 0;
    return shareEnd == std::string_view::npos ? path.size() : shareEnd + 1;
}

}  // namespace

std::optional<std::string> ParentFolder(std::string_view fullPath) {
    const size_t root = RootLength(fullPath);
    if (root == 0) return std::nullopt;
    while (fullPath.size() > root && IsSeparator(fullPath.back())) fullPath.remove_suffix(1);
    if (fullPath.size() <= root) return std::nullopt;  // a root has no parent
    size_t cut = fullPath.find_last_of("\\/");
    while (cut > root && IsSeparator(fullPath[cut - 1])) --cut;  // doubled separators
    if (cut < root) cut = root;                                  // the root keeps its separator
    return std::string(fullPath.substr(0, cut));
}

std::string_view LastName(std::string_view path) {
    while (!path.empty() && (IsSeparator(path.back()) || path.back() == '.' || path.back() == ' ')) {
        path.remove_suffix(1);
    }
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

Placement PlaceRelativeTo(KestrunSystem& system, const std::string& path, const ObjectIdentity& folder,
                          bool followLink) {
    const std::optional<ObjectInfo> info = system.Inspect(path, followLink);
    if (!info) return Placement::Unknown;
    if (info->identity == folder) return Placement::Inside;
    if (info->finalPath.empty()) return Placement::Unknown;
    // The final path holds no link, so its folders hold the object; those above the root it is
    // written from (under Wine the drive letter mapped deepest) are not seen from here.
    for (std::optional<std::string> at = ParentFolder(info->finalPath); at; at = ParentFolder(*at)) {
        const std::optional<ObjectInfo> holder = system.Inspect(*at, false);
        if (!holder) return Placement::Unknown;
        if (holder->identity == folder) return Placement::Inside;
    }
    return Placement::Outside;
}

bool ReachesElsewhere(KestrunSystem& system, const ObjectInfo& info, std::string_view name, const ObjectInfo& parent) {
    if (info.link || info.finalPath.empty()) return true;
    const std::optional<std::string> landedIn = ParentFolder(info.finalPath);
    // A folder landing on a root is the root of another drive letter (Wine names a place by the
    // letter mapped deepest); links to folders are marked, so only a file there is elsewhere.
    if (!landedIn) return !info.folder;
    if (!SameNameIgnoringCase(LastName(info.finalPath), LastName(name))) return true;
    // Landing in the very place where the folder itself landed needs no further look.
    const std::optional<std::string> landedFolder = ComparablePath(*landedIn);
    if (landedFolder && landedFolder == ComparablePath(parent.finalPath)) return false;
    const std::optional<ObjectInfo> holder = system.Inspect(*landedIn, false);
    return !holder || holder->identity != parent.identity;
}

}  // namespace kestrun
