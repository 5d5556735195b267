// The "$I" records of a recycle bin, which name where a deleted item came from, and the names a
// report gives the bin's items with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/os/Os.h"
#include "zelvar/shredding/Targets.h"

namespace zelvar {

// One record, as the shell writes it beside the "$R" item it describes:
// version 1: version (8 bytes), size (8), deletion time (8), the path in 260 UTF-16 units, terminated;
// version 2: version (8), size (8), deletion time (8), the path's length in UTF-16 units with its
//            terminator (4), the path with its terminator.
// All numbers little-endian.
struct RecycleRecord {
    int version = 0;
    std::uint64_t sizeBytes = 0;  // of the deleted item, as recorded
    std::uint64_t deletedAt = 0;  // FILETIME
    std::string originalPath;     // UTF-8
};

// The largest record either version can be; a longer file is no record.
inline constexpr std::size_t kRecycleRecordMaxBytes = 28 + 2 * 32768;

// Reads one record. nullopt for anything else: an unknown version, a record cut short, a length that
// does not match the bytes, a path that is empty, unterminated, longer than a path can be, or holds a
// control character or an unpaired surrogate. The path is text to show, never a name to act on.
std::optional<RecycleRecord> ParseRecycleRecord(const unsigned char* data, std::size_t sizeBytes);

// The names a report gives the items of the users' bins ("$Recycle.Bin\<sid>"). Everything else keeps
// its own name.
class RecycledNames {
public:
    // Reads the "$I" records among `files` (UTF-8 paths, as collected from the bins) before they are
    // shredded. A record that cannot be read or parsed leaves its item with its own name.
    void ReadRecords(os::Os& system, const StringList& files);

    // A "$R" item, or anything inside a "$R" folder, with a record: the original path, then where it
    // lay: "C:\Users\a\Bericht.txt (im Papierkorb: C:\$Recycle.Bin\S-1-...\$RK3J9X1.txt)". A "$I"
    // record with a readable content: its own path and the item it describes. Anything else: `path`.
    std::string Shown(const std::string& path) const;

    bool Empty() const { return originals_.empty(); }

private:
    std::unordered_map<std::string, std::string> originals_;  // UpperName of the "$R" path -> original path
    std::unordered_map<std::string, std::string> records_;    // UpperName of the "$I" path -> original path
};

}  // namespace zelvar
