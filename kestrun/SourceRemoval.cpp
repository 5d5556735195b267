// The checks before the new files' folder goes: by text first, then on the objects themselves.
#include "kestrun/SourceRemoval.h"

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kestrun/ComparablePath.h"
#include "kestrun/ObjectPlacement.h"
#include "kestrun/UpdatePaths.h"

namespace kestrun {
namespace {

// The comparable full path of a field, as the system would resolve it; nothing when that fails.
std::optional<std::string> Resolved(KestrunSystem& system, const std::string& path) {
    if (path.empty()) return std::nullopt;
    const std::string full = system.FullPath(path);
    return full.empty() ? std::nullopt : ComparablePath(full);
}

// The fast first answer, on the spellings: no root, not the installation or Kestrun's own folder
// nor anything holding them, and nothing that is not the source folder or a folder holding it.
// Another name for the same folder gets past it; the objects decide after it.
bool IsSafeBySpelling(KestrunSystem& system, const UpdateCommand& command, const std::string& target) {
    if (!IsRemovableTarget(target)) return false;
    const std::optional<std::string> removed = Resolved(system, target);
    const std::optional<std::string> installation = Resolved(system, command.destinationFolder);
    const std::optional<std::string> program = Resolved(system, system.ProgramFolder());
    const std::optional<std::string> source = Resolved(system, command.sourceFolder);
    if (!removed || !installation || !program || !source) return false;
    return !IsSameOrInside(*installation, *removed) && !IsSameOrInside(*program, *removed) &&
           IsSameOrInside(*source, *removed);
}

// The folder the target names, when it is a folder of its own right there: not a link, and not a
// name that lands somewhere else.
std::optional<ObjectInfo> TargetFolder(KestrunSystem& system, const std::string& target) {
    const std::optional<ObjectInfo> info = system.Inspect(target, false);
    const std::optional<std::string> parent = ParentFolder(target);
    if (!info || !info->folder || !parent) return std::nullopt;
    const std::optional<ObjectInfo> holder = system.Inspect(*parent, true);
    if (!holder || ReachesElsewhere(system, *info, LastName(target), *holder)) return std::nullopt;
    return info;
}

// Whether opening the entry lands where its folder landed, under its own name.
bool LandsRightHere(KestrunSystem& system, const std::string& path, const std::string& name, const ObjectInfo& folder) {
    const std::string landing = system.LandingPath(path);
    const std::optional<std::string> landed = ComparablePath(landing);
    return !landing.empty() && landed && landed == ComparablePath(JoinPath(folder.finalPath, name));
}

// What a walk through the target finds, links not followed.
struct Survey {
    std::vector<std::pair<std::string, ObjectIdentity>> links;  // to be removed themselves
    bool holdsGuarded = false;
    bool holdsSource = false;
};

// Walks the whole target: the folders holding an object (PlaceRelativeTo) can stop short at the
// root of another drive letter that names a folder inside the target, so only this walk proves
// that nothing guarded lies inside. Nothing when a part cannot be read.
std::optional<Survey> SurveyTarget(KestrunSystem& system, const std::string& target, const ObjectInfo& targetInfo,
                                   const std::set<ObjectIdentity>& guarded, const ObjectIdentity& source) {
    Survey survey;
    std::vector<std::pair<std::string, ObjectInfo>> pending = {{target, targetInfo}};
    std::set<ObjectIdentity> seen = {targetInfo.identity};
    while (!pending.empty()) {
        const auto [folder, folderInfo] = pending.back();
        pending.pop_back();
        const std::optional<std::vector<FolderEntry>> entries = system.ListFolder(folder);
        if (!entries) return std::nullopt;
        for (const FolderEntry& entry : *entries) {
            const std::string path = JoinPath(folder, entry.name);
            // Nothing guarded is a file, so a file that lands right here needs no identity.
            if (!entry.folder && !entry.link && LandsRightHere(system, path, entry.name, folderInfo)) continue;
            const std::optional<ObjectInfo> info = system.Inspect(path, false);
            if (!info) return std::nullopt;
            if (entry.link || ReachesElsewhere(system, *info, entry.name, folderInfo)) {
                survey.links.emplace_back(path, info->identity);
                continue;
            }
            survey.holdsGuarded = survey.holdsGuarded || guarded.count(info->identity) != 0;
            survey.holdsSource = survey.holdsSource || info->identity == source;
            // A folder met twice is mounted inside itself: a walk that never ends.
            if (info->folder && !seen.insert(info->identity).second) return std::nullopt;
            if (info->folder) pending.emplace_back(path, *info);
        }
    }
    return survey;
}

// The installation and Kestrun's own folder, each as named and as where it leads: none may be
// the target or lie inside it. Their identities go into `identities`.
bool GuardedOutside(KestrunSystem& system, const std::vector<std::string>& guarded, const ObjectIdentity& targetId,
                    std::set<ObjectIdentity>& identities) {
    for (const std::string& path : guarded) {
        for (const bool followLink : {false, true}) {
            if (PlaceRelativeTo(system, path, targetId, followLink) != Placement::Outside) return false;
            // Files are never walked by identity; no folder of an installation is a file anyway.
            const std::optional<ObjectInfo> info = system.Inspect(path, followLink);
            if (!info || !info->folder) return false;
            identities.insert(info->identity);
        }
    }
    return true;
}

bool IsSafeByObjects(KestrunSystem& system, const UpdateCommand& command, const std::string& target,
                     std::vector<std::pair<std::string, ObjectIdentity>>& links) {
    const std::string installation = system.FullPath(command.destinationFolder);
    const std::string program = system.FullPath(system.ProgramFolder());
    const std::string source = system.FullPath(command.sourceFolder);
    const std::optional<ObjectInfo> targetInfo = TargetFolder(system, target);
    if (installation.empty() || program.empty() || source.empty() || !targetInfo) return false;
    const ObjectIdentity& targetId = targetInfo->identity;
    std::set<ObjectIdentity> guarded;
    if (!GuardedOutside(system, {installation, program}, targetId, guarded)) return false;
    const std::optional<ObjectInfo> sourceInfo = system.Inspect(source, false);
    if (!sourceInfo) return false;
    const std::optional<Survey> survey = SurveyTarget(system, target, *targetInfo, guarded, sourceInfo->identity);
    if (!survey || survey->holdsGuarded) return false;
    if (!survey->holdsSource && PlaceRelativeTo(system, source, targetId, false) != Placement::Inside) return false;
    links = survey->links;
    return true;
}

}  // namespace

bool RemoveSourceFolder(KestrunSystem& system, const UpdateCommand& command) {
    const std::string target = RemovalTarget(command.sourceFolder);
    if (target.empty()) return true;
    if (!IsSafeBySpelling(system, command, target)) return false;
    const std::string fullTarget = system.FullPath(target);
    std::vector<std::pair<std::string, ObjectIdentity>> links;
    if (fullTarget.empty() || !IsSafeByObjects(system, command, fullTarget, links)) return false;
    // A removal that follows a link (Wine's does, when the recycle bin lies on another file
    // system) would take what it leads to; without the links nothing outside can go.
    for (const auto& [path, identity] : links) {
        if (!system.RemoveLink(path, identity)) return false;
    }
    system.RemoveToRecycleBin(target, kRecycleSilently);
    return true;
}

}  // namespace kestrun
