// Name scrubbing: random same-length names, retried on a collision, never replacing another file.
#include "wipeengine/NameScrubber.h"

#include "wipeengine/Paths.h"

namespace wipe {

namespace {

constexpr char kNameChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr int kCollisionRetries = 8;

}  // namespace

std::string RandomName(FastRandom& rng, size_t length) {
    std::string name(length, 'x');
    for (char& c : name) c = kNameChars[rng.NextU32() % (sizeof kNameChars - 1)];
    return name;
}

namespace {

// `rename(from, to)` renames one entry; the scrubbing is the same whether it goes by name or by handle.
template <typename RenameFn>
std::u16string Scrub(RenameFn rename, FastRandom& rng, const std::u16string& path) {
    const std::u16string folder = ParentWithSeparator(path);
    const size_t length = LastComponent(path).size();
    std::u16string current = path;
    if (length == 0) return current;
    for (int round = 0; round < kScrubRenames; ++round) {
        for (int attempt = 0; attempt < kCollisionRetries; ++attempt) {
            const std::u16string candidate = folder + U16(RandomName(rng, length));
            const FsStatus status = rename(current, candidate);
            if (status == FsStatus::Ok) {
                current = candidate;
                break;
            }
            if (status != FsStatus::Exists) return current;
        }
    }
    return current;
}

}  // namespace

std::u16string ScrubName(WipeFs& fs, FastRandom& rng, const std::u16string& path) {
    return Scrub([&](const std::u16string& from, const std::u16string& to) { return fs.Rename(from, to); }, rng, path);
}

std::u16string ScrubName(WipeEntry& entry, FastRandom& rng, const std::u16string& path) {
    return Scrub([&](const std::u16string&, const std::u16string& to) { return entry.Rename(to); }, rng, path);
}

FsStatus RemoveEmptyFolder(WipeFs& fs, FastRandom& rng, const std::u16string& rawPath, bool scrub) {
    const std::u16string path = WithoutTrailingSeparators(rawPath);
    if (path.empty() || IsDriveRoot(path)) return FsStatus::AccessDenied;
    PathInfo info;
    if (const FsStatus status = fs.Inspect(path, info); status != FsStatus::Ok) return status;
    if (!info.exists) return FsStatus::NotFound;
    if (info.link) return fs.RemoveLink(path, info.directory);
    if (!info.directory) return FsStatus::Failed;
    std::vector<FolderEntry> entries;
    if (const FsStatus status = fs.ListFolder(path, entries); status != FsStatus::Ok) return status;
    if (!entries.empty()) return FsStatus::NotEmpty;
    (void)fs.SetNormalAttributes(path);
    // The folder's own entries first: its blocks are freed with whatever copy the disk holds.
    if (scrub) (void)fs.FlushFolder(path);
    const std::u16string current = scrub ? ScrubName(fs, rng, path) : path;
    if (scrub) (void)fs.FlushFolder(ParentWithSeparator(path));
    const FsStatus removed = fs.RemoveFolder(current);
    // A folder that could not be removed keeps the name its owner gave it.
    if (removed != FsStatus::Ok && current != path) (void)fs.Rename(current, path);
    return removed;
}

}  // namespace wipe
