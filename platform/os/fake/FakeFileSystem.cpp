// The in-memory file system behind FakeOs, with the refusals Windows makes.
#include "platform/os/fake/FakeFileSystem.h"

#include <stdexcept>

#include "platform/os/fake/FakeFile.h"
#include "platform/os/ErrorCode.h"

namespace os::fake {
namespace {

// The bits SetFileAttributes can change; directory and reparse point belong to the object.
constexpr std::uint32_t kSettable = kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive | 0x100 | 0x1000 | 0x2000;

// Walks the whole subtree: any folder held by another process, or any file whose bytes are open or
// locked, makes the tree busy. MoveFile and RemoveTree use it so that one busy entry anywhere
// inside refuses the whole operation.
bool TreeInUse(const Node& node) {
    if (node.held || (node.data && node.data->InUse())) return true;
    for (const auto& [key, child] : node.children) {
        if (TreeInUse(*child)) return true;
    }
    return false;
}

// True only when inner lies strictly below outer on the same drive. Inner must have more parts,
// and every part of outer must match by NameKey whatever the folder's case rule. So C:\a\b is
// inside C:\A, but C:\a is not inside itself.
bool IsInside(const ParsedPath& inner, const ParsedPath& outer) {
    if (inner.drive != outer.drive || inner.parts.size() <= outer.parts.size()) return false;
    for (std::size_t i = 0; i < outer.parts.size(); ++i) {
        if (NameKey(inner.parts[i]) != NameKey(outer.parts[i])) return false;
    }
    return true;
}

// The size comes from the bytes the entry leads to, which all its hard links share. Folders, and
// links without data, report 0.
FindData EntryOf(const std::string& name, const Node& node) {
    FindData entry;
    entry.name = name;
    entry.attributes = node.Reported();
    entry.sizeBytes = node.data ? node.data->bytes.size() : 0;
    return entry;
}

}  // namespace

// Freed bytes go back to the drive, but never above its total. With total 100 and free 90,
// releasing 30 leaves free at 100.
void Space::Release(std::int64_t bytes) { free = std::min(total, free + bytes); }

// A node with no bits stored reports kAttrNormal, since that bit is never kept in attributes.
std::uint32_t Node::Reported() const { return attributes == 0 ? kAttrNormal : attributes; }

// Sums the bytes of this node and of every node below it. Two hard links to one file inside the
// tree are counted twice, and links count 0 because PutLink leaves them without data or children.
std::int64_t Node::TreeBytes() const {
    std::int64_t bytes = data ? static_cast<std::int64_t>(data->bytes.size()) : 0;
    for (const auto& [key, child] : children) bytes += child->TreeBytes();
    return bytes;
}

// Adding a letter again resets its root and space and drops its whole tree. The new Space starts
// with total and free at 0, so any copy that needs bytes fails with kDiskFull until the test sets
// them.
Drive& FileSystem::AddDrive(char letter) {
    const char upper = UpperCase(std::string(1, letter))[0];
    Drive& drive = drives_[upper];
    drive.root = Node{};
    drive.root.name = std::string{upper, ':', '\\'};
    drive.root.attributes = kAttrDirectory;
    drive.space = std::make_shared<Space>();
    return drive;
}

// The letter is upper-cased, so 'c' and 'C' find the same drive. An alias drive is returned as it
// is, not followed.
Drive* FileSystem::FindDrive(char letter) {
    const auto it = drives_.find(UpperCase(std::string(1, letter))[0]);
    return it == drives_.end() ? nullptr : &it->second;
}

// Follows aliasOf by its first character as a drive letter. After 26 hops the loop stops, so a
// cycle of aliases ends and yields whatever drive was reached at that point.
Drive* FileSystem::FindVolume(char letter) {
    Drive* drive = FindDrive(letter);
    for (int hops = 0; drive != nullptr && !drive->aliasOf.empty() && hops < 26; ++hops) {
        drive = FindDrive(drive->aliasOf[0]);
    }
    return drive;
}

// Bit 0 stands for A and bit 25 for Z, so drives C and D give 0xC. Aliases and drives without a
// medium are in drives_ and are counted too.
std::uint32_t FileSystem::DriveMask() const {
    std::uint32_t mask = 0;
    for (const auto& [letter, drive] : drives_) {
        if (letter >= 'A' && letter <= 'Z') mask |= 1u << (letter - 'A');
    }
    return mask;
}

// A path ParsePath rejects returns ParsePath's own error. Otherwise the walk starts at depth 0.
std::uint32_t FileSystem::Locate(const std::string& path, Located& out, bool followLast) {
    std::uint32_t error = 0;
    auto parsed = ParsePath(path, error);
    if (!parsed) return error;
    return Walk(std::move(*parsed), out, followLast, 0);
}

// Returns 0 even when the last name is missing: out.node is then null and out.parent is the folder
// that would hold it. A missing folder on the way returns kPathNotFound instead, and callers tell
// the two cases apart this way.
std::uint32_t FileSystem::Walk(ParsedPath path, Located& out, bool followLast, int depth) {
    // Windows gives up on a chain of links after a few dozen steps, a loop included.
    if (depth > 31) return ErrorCode::kCantResolveFilename;
    // An unknown drive letter reports a missing path, not a missing file.
    Drive* drive = FindDrive(path.drive);
    if (drive == nullptr) return ErrorCode::kPathNotFound;
    // Parses the link target or alias folder and appends the parts not yet walked. It then walks
    // again one level deeper and overwrites out. A link C:\l pointing to D:\real turns C:\l\x\y
    // into D:\real\x\y.
    const auto continueAt = [&](const std::string& base, std::size_t from) -> std::uint32_t {
        std::uint32_t error = 0;
        auto target = ParsePath(base, error);
        if (!target) return error;
        target->parts.insert(target->parts.end(), path.parts.begin() + static_cast<std::ptrdiff_t>(from),
                             path.parts.end());
        return Walk(std::move(*target), out, followLast, depth + 1);
    };
    // An alias is rerouted before its own present flag is checked. Every part of the path is
    // appended, so with Z aliased to C:\share, Z:\a becomes C:\share\a.
    if (!drive->aliasOf.empty()) return continueAt(drive->aliasOf, 0);
    // A drive whose medium is absent refuses every path on it, its root included.
    if (!drive->present) return ErrorCode::kNotReady;
    // Resets out fully, so nothing is left over from an earlier walk.
    out.path = path;
    out.drive = drive;
    out.parent = nullptr;
    out.node = &drive->root;
    out.stored.clear();
    for (std::size_t i = 0; i < path.parts.size(); ++i) {
        const std::string& part = path.parts[i];
        // Checked at the top of each step, so a missing name only fails when a further part has to
        // go below it. A file used as a folder fails the same way.
        if (out.node == nullptr || !out.node->IsDir()) return ErrorCode::kPathNotFound;
        // The lookup key follows the case rule of the folder being searched, not that of the
        // drive.
        const auto it = out.node->children.find(out.node->KeyOf(part));
        // The parent moves before the node, so after the loop it is the folder holding the last
        // name, even when that name is missing.
        out.parent = out.node;
        out.node = it == out.node->children.end() ? nullptr : it->second.get();
        // A missing last name ends the loop with node null. A missing name with parts after it
        // fails at the next step.
        if (out.node == nullptr) continue;
        // Names are kept as they were created, so FinalPath can report their stored case rather
        // than the caller's.
        out.stored.push_back(out.node->name);
        const bool last = i + 1 == path.parts.size();
        // Links before the last part are always followed. A link at the end is followed only with
        // followLast. Parts after i go onto the target.
        if (out.node->IsFollowedLink() && (!last || followLast)) return continueAt(out.node->linkTarget, i + 1);
    }
    return 0;
}

// One name of a file goes; its bytes and their space go with the last name.
void FileSystem::ForgetNames(Node& node, Space& space) {
    // Each call drops one name. The bytes are released only with the last name, so deleting one of
    // two hard links frees nothing and deleting the second frees the size. The recursion releases
    // every file in a folder tree.
    if (node.data && --node.data->names == 0) space.Release(static_cast<std::int64_t>(node.data->bytes.size()));
    for (auto& [key, child] : node.children) ForgetNames(*child, space);
}

// The last link is not followed, so a link reports its own attributes.
std::uint32_t FileSystem::GetAttributes(const std::string& path, std::uint32_t& attributesOut) {
    Located at;
    if (const auto error = Locate(path, at)) return error;
    if (at.node == nullptr) return ErrorCode::kFileNotFound;
    attributesOut = at.node->Reported();
    return 0;
}

std::uint32_t FileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
    Located at;
    if (const auto error = Locate(path, at)) return error;
    if (at.node == nullptr) return ErrorCode::kFileNotFound;
    // Only the settable bits come from the caller. The directory and reparse bits stay as the node
    // has them, so a folder stays a folder whatever is passed.
    at.node->attributes = (attributes & kSettable) | (at.node->attributes & (kAttrDirectory | kAttrReparsePoint));
    return 0;
}

// A missing parent folder already fails in Locate with kPathNotFound. The new folder keeps the
// case of the name as given.
std::uint32_t FileSystem::CreateDirectory(const std::string& path) {
    Located at;
    if (const auto error = Locate(path, at)) return error;
    if (at.node != nullptr) return ErrorCode::kAlreadyExists;
    auto folder = std::make_unique<Node>();
    folder->name = at.path.Name();
    folder->attributes = kAttrDirectory;
    at.parent->children[at.parent->KeyOf(folder->name)] = std::move(folder);
    return 0;
}

// The order of checks decides which error wins: a missing name, then the root, then a file, then
// contents, then read-only, then held. A folder link has no children, so removing it removes the
// link and not its target.
std::uint32_t FileSystem::RemoveDirectory(const std::string& path) {
    Located at;
    if (const auto error = Locate(path, at)) return error;
    if (at.node == nullptr) return ErrorCode::kFileNotFound;
    if (at.parent == nullptr) return ErrorCode::kAccessDenied;
    if (!at.node->IsDir()) return ErrorCode::kDirectory;
    if (!at.node->children.empty()) return ErrorCode::kDirNotEmpty;
    if (at.node->attributes & kAttrReadOnly) return ErrorCode::kAccessDenied;
    if (at.node->held) return ErrorCode::kSharingViolation;
    // The key is taken from the path as reached, under the parent's case rule.
    at.parent->children.erase(at.parent->KeyOf(at.path.Name()));
    return 0;
}

// The last link is not followed, so the link itself is deleted. Folders and read-only files are
// refused. Open or locked bytes give a sharing violation. The drive gets the space back only when
// this was the last name.
std::uint32_t FileSystem::DeleteFile(const std::string& path) {
    Located at;
    if (const auto error = Locate(path, at)) return error;
    if (at.node == nullptr) return ErrorCode::kFileNotFound;
    if (at.node->IsDir() || (at.node->attributes & kAttrReadOnly)) return ErrorCode::kAccessDenied;
    if (at.node->data && at.node->data->InUse()) return ErrorCode::kSharingViolation;
    ForgetNames(*at.node, *at.drive->space);
    at.parent->children.erase(at.parent->KeyOf(at.path.Name()));
    return 0;
}

// Both ends follow a link at the end. Readers of the source are allowed, but writers and a lock
// are not.
std::uint32_t FileSystem::CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    Located source;
    if (const auto error = Locate(from, source, true)) return error;
    if (source.node == nullptr) return ErrorCode::kFileNotFound;
    if (source.node->IsDir()) return ErrorCode::kAccessDenied;
    if (source.node->data->locked || source.node->data->writers > 0) return ErrorCode::kSharingViolation;
    Located target;
    if (const auto error = Locate(to, target, true)) return error;
    // Copying onto the same entry, or onto another hard link of the same bytes, is refused.
    if (target.node == source.node || (target.node != nullptr && target.node->data == source.node->data)) {
        return ErrorCode::kSharingViolation;
    }
    // An existing target is refused if failIfExists is set, if it is a folder, read-only or
    // hidden, or if its bytes are in use.
    if (target.node != nullptr) {
        if (failIfExists) return ErrorCode::kFileExists;
        if (target.node->IsDir() || (target.node->attributes & (kAttrReadOnly | kAttrHidden))) {
            return ErrorCode::kAccessDenied;
        }
        if (target.node->data->InUse()) return ErrorCode::kSharingViolation;
    }
    // The source stays, so its full size is charged to the target drive and the copy gains the
    // archive bit.
    return WriteCopy(target, *source.node, *source.drive, true);
}

// Puts a copy of the file `source` at `target` (replacing a file there), charging the target drive.
std::uint32_t FileSystem::WriteCopy(Located& target, const Node& source, Drive& sourceDrive, bool keepSource) {
    // A missing target counts as 0 existing bytes.
    const auto size = static_cast<std::int64_t>(source.data->bytes.size());
    const std::int64_t existing =
        target.node != nullptr ? static_cast<std::int64_t>(target.node->data->bytes.size()) : 0;
    Space& space = *target.drive->space;
    const bool sameDrive = &sourceDrive == target.drive;
    // A same-drive move charges nothing, since the bytes only change name. A copy, or a move to
    // another drive, charges the full size.
    const std::int64_t needed = (keepSource || !sameDrive) ? size : 0;
    // The target's current bytes count as available. With free 10, an existing target of 40 and a
    // source of 45, the check 45 > 50 fails, so the copy proceeds.
    if (needed > space.free + existing) return ErrorCode::kDiskFull;
    // The old target gives its names back before the new size is taken.
    if (target.node != nullptr) ForgetNames(*target.node, space);
    space.free -= needed;
    auto copy = std::make_unique<Node>();
    copy->name = target.path.Name();
    copy->attributes = keepSource ? (source.attributes | kAttrArchive) : source.attributes;
    // Fresh FileData with one name, so the copy never shares bytes with the source and writes to
    // one do not reach the other.
    copy->data = std::make_shared<FileData>();
    copy->data->bytes = source.data->bytes;
    // Replaces any entry already under the target key.
    target.parent->children[target.parent->KeyOf(copy->name)] = std::move(copy);
    return 0;
}

// The last link is not followed, so a link is moved, not its target. A drive root, or a tree with
// anything open or held, cannot be moved.
std::uint32_t FileSystem::MoveFile(const std::string& from, const std::string& to) {
    Located source;
    if (const auto error = Locate(from, source)) return error;
    if (source.node == nullptr) return ErrorCode::kFileNotFound;
    if (source.parent == nullptr) return ErrorCode::kAccessDenied;
    if (TreeInUse(*source.node)) return ErrorCode::kSharingViolation;
    Located target;
    if (const auto error = Locate(to, target)) return error;
    // When the target resolves to the source itself, the move is a rename, such as a case change
    // of a name in a case-insensitive folder.
    const bool renameCase = target.node == source.node;
    if (target.node != nullptr && !renameCase) return ErrorCode::kAlreadyExists;
    // Refuses a target that is a drive root, and a folder moved into its own subtree.
    if (target.parent == nullptr || IsInside(target.path, source.path)) return ErrorCode::kAccessDenied;
    if (source.drive != target.drive) {
        // Only files cross drives: folders, and links without data, give kNotSameDevice.
        if (source.node->IsDir() || !source.node->data) return ErrorCode::kNotSameDevice;
        // A temporary node hands WriteCopy the source's name, attributes and bytes. keepSource
        // false then leaves the archive bit as it was.
        Node moved;
        moved.name = source.node->name;
        moved.attributes = source.node->attributes;
        moved.data = source.node->data;
        if (const auto error = WriteCopy(target, moved, *source.drive, false)) return error;
        ForgetNames(*source.node, *source.drive->space);
        source.parent->children.erase(source.parent->KeyOf(source.path.Name()));
        return 0;
    }
    // Within a drive the node moves with its subtree and shared data, so hard links and open
    // handles keep their bytes and space is unchanged.
    const std::string sourceKey = source.parent->KeyOf(source.path.Name());
    auto node = std::move(source.parent->children[sourceKey]);
    // Erased before the insert: a case-only rename has the same key, and erasing afterwards would
    // delete the moved node.
    source.parent->children.erase(sourceKey);
    // The moved entry takes the case of the target name.
    node->name = target.path.Name();
    target.parent->children[target.parent->KeyOf(node->name)] = std::move(node);
    return 0;
}

// The last link is followed. Read mode only reads; every other mode writes.
std::uint32_t FileSystem::OpenFile(const std::string& path, FileMode mode, std::unique_ptr<File>& fileOut) {
    Located at;
    if (const auto error = Locate(path, at, true)) return error;
    Node* node = at.node;
    if (node != nullptr) {
        if (mode == FileMode::CreateNew) return ErrorCode::kFileExists;
        // Folders, and links without data, cannot be opened as files.
        if (node->IsDir() || node->data == nullptr) return ErrorCode::kAccessDenied;
        const bool writing = mode != FileMode::Read;
        if (writing && (node->attributes & kAttrReadOnly)) return ErrorCode::kAccessDenied;
        // CREATE_ALWAYS refuses hidden and system files unless the caller repeats those attributes.
        if (mode == FileMode::CreateAlways && (node->attributes & (kAttrHidden | kAttrSystem))) {
            return ErrorCode::kAccessDenied;
        }
        const FileData& data = *node->data;
        // A writer needs the file free of every other opener. A reader is refused only for a lock
        // or an open writer, so many readers can coexist.
        if (writing ? data.InUse() : (data.locked || data.writers > 0)) return ErrorCode::kSharingViolation;
        if (mode == FileMode::CreateAlways) {
            // Every name of the file sees it emptied, as every name shares its bytes.
            at.drive->space->Release(static_cast<std::int64_t>(node->data->bytes.size()));
            node->data->bytes.clear();
            // Truncating resets the attributes to archive alone, so read-only, hidden and system
            // do not survive.
            node->attributes = kAttrArchive;
        }
    } else {
        // A missing file fails for Read and ReadWrite. The other modes create it empty with one
        // name and the archive bit.
        if (mode == FileMode::Read || mode == FileMode::ReadWrite) return ErrorCode::kFileNotFound;
        if (at.parent == nullptr) return ErrorCode::kAccessDenied;
        auto created = std::make_unique<Node>();
        created->name = at.path.Name();
        created->attributes = kAttrArchive;
        created->data = std::make_shared<FileData>();
        node = created.get();
        at.parent->children[at.parent->KeyOf(created->name)] = std::move(created);
    }
    // The handle shares the node's FileData, so later opens and every hard link see what it
    // writes.
    fileOut = std::make_unique<FakeFile>(at.path.Text(), mode, node->data, at.drive->space, journal_);
    return 0;
}

std::uint32_t FileSystem::List(const std::string& pattern, std::vector<FindData>& entriesOut) {
    const auto slash = pattern.find_last_of("\\/");
    if (slash == std::string::npos) return ErrorCode::kPathNotFound;
    const std::string mask = pattern.substr(slash + 1);
    Located at;
    if (const auto error = Locate(pattern.substr(0, slash + 1), at, true)) return error;
    if (at.node == nullptr || !at.node->IsDir()) return ErrorCode::kPathNotFound;
    entriesOut.clear();
    // A drive root lists no "." or "..". Elsewhere they are matched against the mask like any
    // name, and ".." describes the parent folder.
    if (at.parent != nullptr) {
        if (MatchesPattern(".", mask)) entriesOut.push_back(EntryOf(".", *at.node));
        if (MatchesPattern("..", mask)) entriesOut.push_back(EntryOf("..", *at.parent));
    }
    // Entries come in the order of the folder's keys, not in creation order.
    for (const auto& [key, child] : at.node->children) {
        if (MatchesPattern(child->name, mask)) entriesOut.push_back(EntryOf(child->name, *child));
    }
    return 0;
}

// The last link is not followed. bytesOut is set only on success and is measured before the names
// are forgotten. Files still named elsewhere count in bytesOut but keep their space.
std::uint32_t FileSystem::RemoveTree(const std::string& path, std::int64_t& bytesOut) {
    Located at;
    if (const auto error = Locate(path, at)) return error;
    if (at.node == nullptr) return ErrorCode::kFileNotFound;
    if (at.parent == nullptr) return ErrorCode::kAccessDenied;
    if (TreeInUse(*at.node)) return ErrorCode::kSharingViolation;
    bytesOut = at.node->TreeBytes();
    ForgetNames(*at.node, *at.drive->space);
    at.parent->children.erase(at.parent->KeyOf(at.path.Name()));
    return 0;
}

std::uint32_t FileSystem::Identify(const std::string& path, ObjectIdentity& identityOut) {
    Located at;
    if (const auto error = Locate(path, at)) return error;
    if (at.node == nullptr) return ErrorCode::kFileNotFound;
    // The serial is that of the drive reached after aliases, so a path through an alias reports
    // the real volume.
    identityOut.volumeSerial = at.drive->serial;
    // A file's identity is its bytes, which all its names share; a folder's is its entry.
    identityOut.fileId = at.node->data ? reinterpret_cast<std::uintptr_t>(at.node->data.get())
                                       : reinterpret_cast<std::uintptr_t>(at.node);
    // Every hard link reports the same count; folders and links report 1.
    identityOut.linkCount = at.node->data ? static_cast<std::uint32_t>(at.node->data->names) : 1;
    identityOut.attributes = at.node->Reported();
    return 0;
}

// Rebuilt from the stored names, so links and aliases are replaced and case is as created.
// c:\DOCS\FILE.TXT for a file created as Docs\File.txt gives the parts Docs and File.txt.
std::uint32_t FileSystem::FinalPath(const std::string& path, std::string& finalOut) {
    Located at;
    if (const auto error = Locate(path, at, true)) return error;
    if (at.node == nullptr) return ErrorCode::kFileNotFound;
    ParsedPath reached;
    reached.drive = at.path.drive;
    reached.parts = at.stored;
    finalOut = reached.Text();
    return 0;
}

namespace {
// Depth first over one drive, it adds each entry whose data is the same pointer. It does not
// descend into followed links, which keeps loops out. A backslash is added unless the path already
// ends in one, as the root "X:\" does.
void CollectNames(const Node& node, const FileData* data, const std::string& path, std::vector<std::string>& out) {
    for (const auto& [key, child] : node.children) {
        const std::string childPath = path + (path.back() == '\\' ? "" : "\\") + child->name;
        if (child->data.get() == data) out.push_back(childPath);
        if (child->IsDir() && !child->IsFollowedLink()) CollectNames(*child, data, childPath, out);
    }
}
}  // namespace

// A folder, or a link without data, has one name: the path as reached. A file gets every entry on
// its drive that shares its bytes, in key order.
std::uint32_t FileSystem::LinkNames(const std::string& path, std::vector<std::string>& namesOut) {
    Located at;
    if (const auto error = Locate(path, at, true)) return error;
    if (at.node == nullptr) return ErrorCode::kFileNotFound;
    namesOut.clear();
    if (!at.node->data) {
        ParsedPath reached;
        reached.drive = at.path.drive;
        reached.parts = at.stored;
        namesOut.push_back(reached.Text());
        return 0;
    }
    CollectNames(at.drive->root, at.node->data.get(), at.drive->root.name, namesOut);
    return 0;
}

// Walks the named drive's raw tree without following links or aliases, and creates each missing
// part as a folder.
Node& FileSystem::PutNode(const std::string& path, std::uint32_t attributes, bool folder) {
    std::uint32_t error = 0;
    const auto parsed = ParsePath(path, error);
    if (!parsed) throw std::invalid_argument("FakeOs: not an absolute path: " + path);
    Drive* drive = FindDrive(parsed->drive);
    if (drive == nullptr) throw std::invalid_argument("FakeOs: no drive for " + path + " (AddDrive first)");
    if (!folder && parsed->IsRoot()) throw std::invalid_argument("FakeOs: a drive root is no file: " + path);
    Node* node = &drive->root;
    for (std::size_t i = 0; i < parsed->parts.size(); ++i) {
        const std::string& name = parsed->parts[i];
        const bool last = i + 1 == parsed->parts.size();
        auto& slot = node->children[node->KeyOf(name)];
        // An existing folder is kept only on the way, or at the end when a folder is wanted. A
        // file on the way, or anything at the end when a file is wanted, is replaced by a fresh
        // node, which drops its contents.
        const bool keep = slot && slot->IsDir() && (!last || folder);
        if (!keep) {
            slot = std::make_unique<Node>();
            slot->name = name;
            slot->attributes = kAttrDirectory;
        }
        node = slot.get();
    }
    // The root's attributes are never touched, so it stays a folder. Elsewhere kAttrNormal is
    // stripped, as it is never stored.
    if (!parsed->IsRoot()) {
        node->attributes = attributes & ~kAttrNormal;
        if (folder) node->attributes |= kAttrDirectory;
    }
    return *node;
}

Node& FileSystem::PutFolder(const std::string& path, std::uint32_t attributes) {
    return PutNode(path, attributes, true);
}

Node& FileSystem::PutFile(const std::string& path, const std::string& content, std::uint32_t attributes) {
    // A file never takes the directory or reparse bits. Its node is always fresh, so it holds one
    // name of new bytes.
    Node& node = PutNode(path, attributes & ~(kAttrDirectory | kAttrReparsePoint), false);
    node.data = std::make_shared<FileData>();
    node.data->bytes.assign(content.begin(), content.end());
    return node;
}

Node& FileSystem::PutLink(const std::string& path, const std::string& target, bool toFile) {
    Node& node =
        PutNode(path, toFile ? (kAttrArchive | kAttrReparsePoint) : (kAttrDirectory | kAttrReparsePoint), !toFile);
    // Clearing matters when PutNode kept an existing folder: its contents would otherwise sit
    // under the link. An empty target makes a link that Walk does not follow.
    node.children.clear();
    node.data = nullptr;
    node.linkTarget = target;
    return node;
}

Node& FileSystem::PutHardLink(const std::string& path, const std::string& existing) {
    Node* original = Peek(existing);
    // Peek does not follow a link at the end, so a path to a link is refused as no file.
    if (original == nullptr || !original->data) throw std::invalid_argument("FakeOs: no file to link: " + existing);
    const std::shared_ptr<FileData> data = original->data;
    const std::uint32_t attributes = original->attributes;
    Node& node = PutNode(path, attributes, false);
    node.data = data;
    // One more name means ForgetNames frees the space only after every link is gone.
    ++data->names;
    return node;
}

// Resets the letter as AddDrive does, then marks it an alias. From then on Walk reroutes every
// path on this letter to folder.
void FileSystem::PutDriveAlias(char letter, const std::string& folder) {
    const char upper = UpperCase(std::string(1, letter))[0];
    Drive& drive = drives_[upper];
    drive.root = Node{};
    drive.root.name = std::string{upper, ':', '\\'};
    drive.root.attributes = kAttrDirectory;
    drive.space = std::make_shared<Space>();
    drive.aliasOf = folder;
}

Node* FileSystem::Peek(const std::string& path) {
    Located at;
    // Any error from Locate, such as a missing drive or folder, gives nullptr, as does a missing
    // last name.
    if (Locate(path, at) != 0) return nullptr;
    return at.node;
}

}  // namespace os::fake
