// Creating files only where nothing is, and removing only those again.
#include "zelvar/split/CreatedFiles.h"

#include <algorithm>

namespace zelvar::split {

std::unique_ptr<os::File> CreatedFiles::Create(const std::string& path) {
    std::unique_ptr<os::File> file = system_.OpenFile(path, os::FileMode::CreateNew);
    if (file) made_.push_back({path, system_.Identify(path)});
    return file;
}

bool CreatedFiles::Rename(const std::string& from, const std::string& to) {
    const auto entry = std::find_if(made_.begin(), made_.end(), [&](const Entry& e) { return e.path == from; });
    if (entry == made_.end() || !system_.MoveFile(from, to)) return false;
    entry->path = to;
    // A move to another volume makes a new object; the one now under the name is what we made.
    if (const auto moved = system_.Identify(to)) entry->identity = moved;
    return true;
}

void CreatedFiles::RemoveAll() {
    for (auto entry = made_.rbegin(); entry != made_.rend(); ++entry) {
        if (entry->identity) {
            const std::optional<os::ObjectIdentity> now = system_.Identify(entry->path);
            if (!now || !now->SameObjectAs(*entry->identity)) continue;
        }
        (void)system_.DeleteFile(entry->path);
    }
    made_.clear();
}

std::vector<os::ObjectIdentity> CreatedFiles::Identities() const {
    std::vector<os::ObjectIdentity> identities;
    for (const Entry& entry : made_) {
        if (entry.identity) identities.push_back(*entry.identity);
    }
    return identities;
}

bool IsAmong(const os::ObjectIdentity& identity, const std::vector<os::ObjectIdentity>& among) {
    return std::any_of(among.begin(), among.end(),
                       [&](const os::ObjectIdentity& other) { return other.SameObjectAs(identity); });
}

}  // namespace zelvar::split
