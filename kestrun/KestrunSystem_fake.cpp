// The scripted system layer of the native tests.
#include "kestrun/FakeKestrunSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "kestrun/ComparablePath.h"
#include "kestrun/ObjectPlacement.h"

namespace kestrun {
namespace {

// Formats a value as "0x" and upper-case hex digits without padding: 6 gives "0x6", 0x80020003
// gives "0x80020003"; the 16 bytes hold "0x", eight digits and the terminator.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

// The root of a comparable path: "K:" or "\\SERVER\SHARE".
std::string RootOf(const std::string& comparable) {
    // A drive path "K:\A\B" gives "K:". For "\\SRV\SHARE\X" the first search finds the backslash
    // after SRV and the second the one after SHARE, giving "\\SRV\SHARE"; if either search finds
    // nothing, the whole string is the root.
    if (comparable.size() >= 2 && comparable[1] == ':') return comparable.substr(0, 2);
    const size_t share = comparable.find('\\', 2);
    return comparable.substr(0, share == std::string::npos ? comparable.size() : comparable.find('\\', share + 1));
}

// A comparable path as the system writes where a handle landed: a root keeps its backslash.
std::string AsFinalPath(const std::string& comparable) {
    // "K:" becomes "K:\", while "K:\A" stays as it is.
    return comparable == RootOf(comparable) ? comparable + "\\" : comparable;
}

// The comparable form of the folder holding a comparable path; nothing for a root.
std::optional<std::string> ComparableParent(const std::string& comparable) {
    // The root gets its backslash before ParentFolder sees it, and the result is read back through
    // ComparablePath so that it compares equal to other comparable paths.
    const std::optional<std::string> parent = ParentFolder(AsFinalPath(comparable));
    return parent ? ComparablePath(*parent) : std::nullopt;
}

}  // namespace

void FakeKestrunSystem::Wait(unsigned milliseconds) { calls.push_back("Wait " + std::to_string(milliseconds)); }

bool FakeKestrunSystem::CopyReplacing(const std::string& source, const std::string& destination) {
    calls.push_back("Copy " + source + " -> " + destination);
    // Failure is decided by the exact spelling of the destination, not its comparable form.
    return failingCopyDestinations.count(destination) == 0;
}

void FakeKestrunSystem::ScheduleMove(const std::string& source, const std::string& destination, std::uint32_t flags) {
    calls.push_back("ScheduleMove " + source + " -> " + destination + " flags " + Hex(flags));
}

int FakeKestrunSystem::Ask(const std::string& text, const std::string& caption, std::uint32_t style) {
    calls.push_back("Ask " + caption + " style " + Hex(style));
    questionTexts.push_back(text);
    return answer;
}

bool FakeKestrunSystem::EnableShutdownPrivilege() {
    calls.push_back("EnableShutdownPrivilege");
    return privilegeGranted;
}

bool FakeKestrunSystem::ExitSystem(std::uint32_t flags, std::uint32_t reason) {
    calls.push_back("ExitWindowsEx flags " + Hex(flags) + " reason " + Hex(reason));
    return restartAccepted;
}

void FakeKestrunSystem::RemoveToRecycleBin(const std::string& folder, std::uint32_t flags) {
    calls.push_back("RemoveToRecycleBin " + folder + " flags " + Hex(flags));
    // The last part is not followed, so a link named here is itself what goes; Take may then carry
    // the removal on to its target. When the path cannot be resolved, the call is still recorded
    // but nothing is removed.
    const std::optional<std::string> taken = Canonical(folder, false);
    if (taken) Take(*taken, 0);
}

unsigned FakeKestrunSystem::WindowsMajorVersion() { return majorVersion; }

// Resolves as Windows does for the forms the tests use: full paths stay, "\x" takes the current
// drive, "K:x" and "x" take the current folder when on its drive. Dots are left to the caller.
std::string FakeKestrunSystem::FullPath(const std::string& path) {
    // With currentFolder "C:\work": "\x" gives "C:\x", "C:x" gives "C:\work\x", "D:x" gives "D:\x"
    // (another drive takes only its root), and "x" gives "C:\work\x"; "K:" and "\\srv\..." come
    // back unchanged.
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    const bool hasDrive = path.size() >= 2 && path[1] == ':';
    if (hasDrive && (path.size() == 2 || isSeparator(path[2]))) return path;
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) return path;
    if (!path.empty() && isSeparator(path[0])) return currentFolder.substr(0, 2) + path;
    if (hasDrive) {
        const bool sameDrive = std::toupper(static_cast<unsigned char>(path[0])) ==
                               std::toupper(static_cast<unsigned char>(currentFolder[0]));
        return (sameDrive ? currentFolder : path.substr(0, 2)) + "\\" + path.substr(2);
    }
    return currentFolder + "\\" + path;
}

std::string FakeKestrunSystem::ProgramFolder() { return programFolder; }

void FakeKestrunSystem::Start(const std::string& verb, const std::string& program, int showCommand) {
    calls.push_back("Start verb \"" + verb + "\" " + program + " show " + std::to_string(showCommand));
}

// Each hop rewrites the path through the first alias holding it, in map order, or else through a
// link holding it, and keeps the rest of the path. For example, alias "Y:" -> "K:" turns "Y:\A"
// into "K:\A". A link in the last part counts only with followLink, since otherwise the path must
// lie strictly below it. Links already removed are skipped. Forty hops without settling are taken
// as a cycle.
std::optional<std::string> FakeKestrunSystem::Canonical(const std::string& path, bool followLink) {
    std::optional<std::string> at = ComparablePath(FullPath(path));
    for (int hop = 0; at && hop < 40; ++hop) {
        std::optional<std::string> next;
        for (const auto& [name, target] : aliases) {
            const std::optional<std::string> alias = ComparablePath(name);
            if (alias && IsSameOrInside(*at, *alias)) {
                next = ComparablePath(target + at->substr(alias->size()));
                break;
            }
        }
        for (auto link = links.begin(); !next && link != links.end(); ++link) {
            const std::optional<std::string> place = ComparablePath(link->first);
            if (place && !IsGone(*place) && IsSameOrInside(*at, *place) && (followLink || at->size() > place->size())) {
                next = ComparablePath(link->second.target + at->substr(place->size()));
            }
        }
        if (!next) return at;
        at = next;
    }
    return std::nullopt;
}

bool FakeKestrunSystem::Exists(const std::string& path) {
    const std::optional<std::string> at = Canonical(path, true);
    return at && !IsGone(*at);
}

// Compares the comparable spelling of every link name, so the first match in map order wins.
const FakeLink* FakeKestrunSystem::LinkAt(const std::string& canonical) {
    for (const auto& [name, link] : links) {
        if (ComparablePath(name) == canonical) return &link;
    }
    return nullptr;
}

// Anything at or below a folder the recycle bin took counts as gone.
bool FakeKestrunSystem::IsGone(const std::string& canonical) const {
    for (const std::string& gone : removed) {
        if (IsSameOrInside(canonical, gone)) return true;
    }
    return false;
}

// Without unnamedFoldersExist, an object exists only if it is a root or holds something named: a
// file, a link or link target, or an alias target. Link names are resolved without following, so
// the link itself counts, not only where it leads.
bool FakeKestrunSystem::IsNamed(const std::string& canonical) {
    if (unnamedFoldersExist || canonical == RootOf(canonical)) return true;
    std::vector<std::string> named(files.begin(), files.end());
    for (const auto& [name, link] : links) {
        named.push_back(name);
        named.push_back(link.target);
    }
    for (const auto& [name, target] : aliases) named.push_back(target);
    return std::any_of(named.begin(), named.end(), [&](const std::string& path) {
        const std::optional<std::string> object = Canonical(path, false);
        return object && IsSameOrInside(*object, canonical);
    });
}

// Targets of links lying in the taken folder are taken too. Skipping targets already gone ends
// cycles, and the depth limit of 8 ends long chains.
void FakeKestrunSystem::Take(const std::string& canonical, int depth) {
    removed.insert(canonical);
    if (!recycleFollowsLinks || depth > 8) return;
    for (const auto& [name, link] : links) {
        const std::optional<std::string> place = ComparablePath(name);
        const std::optional<std::string> target = Canonical(link.target, true);
        if (place && target && IsSameOrInside(*place, canonical) && !IsGone(*target)) Take(*target, depth + 1);
    }
}

// For a link in the last part that is not followed, `at` is the link's own path. A Windows link is
// opened as itself, while the host kinds land on their target; only HostFile goes unmarked.
std::optional<ObjectInfo> FakeKestrunSystem::Inspect(const std::string& path, bool followLink) {
    std::optional<std::string> at = Canonical(path, followLink);
    if (!at || IsGone(*at) || !IsNamed(*at)) return std::nullopt;
    const FakeLink* link = followLink ? nullptr : LinkAt(*at);
    ObjectInfo info;
    info.link = link != nullptr && link->kind != FakeLinkKind::HostFile;
    if (link != nullptr && link->kind != FakeLinkKind::Windows) {
        at = Canonical(path, true);  // the handle lands on the target
        if (!at || IsGone(*at) || !IsNamed(*at)) return std::nullopt;
    }
    const std::string landed = link != nullptr && link->kind == FakeLinkKind::Windows ? link->target : *at;
    const std::optional<std::string> object = Canonical(landed, true);
    // The object is a folder unless it resolves to one of the files; one that cannot be resolved
    // counts as a folder.
    info.folder = !object || files.end() == std::find_if(files.begin(), files.end(), [&](const std::string& file) {
                                 return ComparablePath(file) == object;
                             });
    // Roots and paths draw numbers from one counter. The arguments are read before emplace
    // inserts, so the first root seen gets 1 and the first path 2, and later calls find the same
    // numbers. A Windows link keeps an identity apart from its target's.
    info.identity.volume = numbers_.emplace(RootOf(*at), numbers_.size() + 1).first->second;
    info.identity.fileIdLow = numbers_.emplace(*at, numbers_.size() + 1).first->second;
    info.finalPath = FinalPathOf(*at);
    return info;
}

// Only an alias whose target lies deeper than the root can win, so "Y:" -> "K:" never does. With
// "\\srv\share" -> "K:\prog", "K:\PROG\X" is written "\\SRV\SHARE\X" and "K:\PROG" is written
// "\\SRV\SHARE\".
std::string FakeKestrunSystem::FinalPathOf(const std::string& canonical) const {
    std::string path = AsFinalPath(canonical);
    if (!finalPathsThroughAliases) return path;
    size_t deepest = RootOf(canonical).size();
    for (const auto& [name, target] : aliases) {
        const std::optional<std::string> folder = ComparablePath(target);
        const std::optional<std::string> alias = ComparablePath(name);
        if (folder && alias && folder->size() > deepest && IsSameOrInside(canonical, *folder)) {
            deepest = folder->size();
            path = AsFinalPath(*alias + canonical.substr(folder->size()));
        }
    }
    return path;
}

// A Windows link gives nothing, as a handle on the link does. A host link is opened through to its
// target, so it is followed here.
std::string FakeKestrunSystem::LandingPath(const std::string& path) {
    const std::optional<std::string> at = Canonical(path, false);
    const FakeLink* link = at ? LinkAt(*at) : nullptr;
    if (link != nullptr && link->kind == FakeLinkKind::Windows) return {};
    const std::optional<ObjectInfo> info = Inspect(path, link != nullptr);
    return info ? info->finalPath : std::string();
}

// Entries come only from the names of files and links. Each is walked up its parents, and the
// ancestor directly inside the listed folder gives the entry. For example, listing "K:" with file
// "K:\a\b.txt" yields "A", a folder. The map sorts the names and merges duplicates, and |= keeps a
// name marked when it is itself a link.
std::optional<std::vector<FolderEntry>> FakeKestrunSystem::ListFolder(const std::string& folder) {
    const std::optional<ObjectInfo> info = Inspect(folder, true);
    if (!info || !info->folder) return std::nullopt;
    const std::optional<std::string> at = Canonical(folder, true);
    std::map<std::string, bool> names;  // name -> marked as a link
    const auto consider = [&](const std::string& place, bool marked) {
        for (std::optional<std::string> inner = ComparablePath(place); inner; inner = ComparableParent(*inner)) {
            if (ComparableParent(*inner) == at && !IsGone(*inner)) {
                names[std::string(LastName(*inner))] |= marked && inner == ComparablePath(place);
            }
        }
    };
    for (const std::string& file : files) consider(file, false);
    for (const auto& [name, link] : links) consider(name, link.kind != FakeLinkKind::HostFile);
    std::vector<FolderEntry> entries;
    for (const auto& [name, marked] : names) {
        const std::optional<ObjectInfo> entry = Inspect(*at + "\\" + name, true);
        entries.push_back({name, !entry || entry->folder, marked});
    }
    return entries;
}

// The call is recorded even when refused. Only a Windows link still present is removed, and only
// while Inspect sees the expected identity; every link entry spelled as the same path is erased.
bool FakeKestrunSystem::RemoveLink(const std::string& path, const ObjectIdentity& expected) {
    calls.push_back("RemoveLink " + path);
    const std::optional<std::string> at = Canonical(path, false);
    const FakeLink* link = at ? LinkAt(*at) : nullptr;
    // As on Windows: only a handle on the link itself may delete, and Wine never gives one.
    if (link == nullptr || link->kind != FakeLinkKind::Windows || IsGone(*at)) return false;
    const std::optional<ObjectInfo> seen = Inspect(path, false);
    if (!seen || seen->identity != expected) return false;
    std::erase_if(links, [&](const auto& entry) { return ComparablePath(entry.first) == at; });
    return true;
}

}  // namespace kestrun
