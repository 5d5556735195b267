// The files a split or join made itself: created only where nothing of the name exists, removed only while
// the name still leads to the very file that was made.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/Os.h"

namespace zelvar::split {

class CreatedFiles {
public:
    explicit CreatedFiles(os::Os& system) : system_(system) {}
    CreatedFiles(const CreatedFiles&) = delete;
    CreatedFiles& operator=(const CreatedFiles&) = delete;

    // A new file for writing, recorded as ours; null when anything of that name exists (or it cannot be
    // made), so an existing file, the source among them, is never emptied or taken over.
    std::unique_ptr<os::File> Create(const std::string& path);
    // Gives one of our files another name (never replacing anything there); it stays ours under the new one.
    [[nodiscard]] bool Rename(const std::string& from, const std::string& to);
    // Removes what was made, newest first, and forgets it. A name that now leads to another file than the
    // one made (replaced meanwhile) is left alone.
    void RemoveAll();
    // What was made: the objects, for "is this one of the outputs?" long after the names may have changed.
    std::vector<os::ObjectIdentity> Identities() const;

private:
    struct Entry {
        std::string path;
        std::optional<os::ObjectIdentity> identity;  // nullopt when the system could not tell right after creating
    };
    os::Os& system_;
    std::vector<Entry> made_;
};

// True when `identity` is one of `among`.
bool IsAmong(const os::ObjectIdentity& identity, const std::vector<os::ObjectIdentity>& among);

}  // namespace zelvar::split
