// Reading the bins' "$I" records and naming the bins' items by them.
#include "zelvar/shredding/RecycleRecord.h"

#include <vector>

#include "platform/text/Encoding.h"

namespace zelvar {

namespace {

constexpr std::size_t kHeaderBytes = 24;         // version, size, deletion time
constexpr std::size_t kVersion1PathUnits = 260;  // MAX_PATH, terminator included
constexpr std::size_t kMaxPathUnits = 32768;     // the longest path Windows knows, terminator included

std::uint64_t LittleEndian(const unsigned char* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

// The path of `units` UTF-16 units at `bytes`, ended by the first terminator. nullopt when there is
// none among them, or the text before it is no path a record can hold.
std::optional<std::string> TerminatedPath(const unsigned char* bytes, std::size_t units) {
    std::u16string path;
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        const bool afterHigh = !path.empty() && path.back() >= 0xD800 && path.back() <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (low != afterHigh) return std::nullopt;  // a surrogate without its partner
        if (unit == 0) {
            // A drive path ("X:\...") or a share ("\\server\..."): what the shell records.
            const bool drive = path.size() >= 3 && path[1] == u':' && path[2] == u'\\' &&
                               ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
            const bool share = path.size() >= 3 && path[0] == u'\\' && path[1] == u'\\';
            if (!drive && !share) return std::nullopt;
            return text::Utf16ToUtf8(path);
        }
        if (unit < 0x20) return std::nullopt;  // no name holds a control character; a report line must not
        path.push_back(unit);
    }
    return std::nullopt;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::size_t NameStart(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? 0 : slash + 1;
}

// True when `path` lies directly in a user's bin: "...\$Recycle.Bin\<sid>\<name>".
bool InUsersBin(const std::string& path) {
    const std::size_t name = NameStart(path);
    if (name < 2) return false;
    const std::size_t sid = path.find_last_of("\\/", name - 2);
    if (sid == std::string::npos || sid == 0) return false;
    const std::size_t bin = path.find_last_of("\\/", sid - 1);
    const std::size_t binStart = bin == std::string::npos ? 0 : bin + 1;
    return UpperAnsi(path.substr(binStart, sid - binStart)) == "$RECYCLE.BIN";
}

}  // namespace

std::optional<RecycleRecord> ParseRecycleRecord(const unsigned char* data, std::size_t sizeBytes) {
    if (!data || sizeBytes < kHeaderBytes || sizeBytes > kRecycleRecordMaxBytes) return std::nullopt;
    RecycleRecord record;
    const std::uint64_t version = LittleEndian(data, 8);
    record.sizeBytes = LittleEndian(data + 8, 8);
    record.deletedAt = LittleEndian(data + 16, 8);
    std::optional<std::string> path;
    if (version == 1) {
        // The path field is 260 units; what is present of it must hold the terminator.
        const std::size_t present = (sizeBytes - kHeaderBytes) / 2;
        if (sizeBytes > kHeaderBytes + 2 * kVersion1PathUnits) return std::nullopt;
        path = TerminatedPath(data + kHeaderBytes, present < kVersion1PathUnits ? present : kVersion1PathUnits);
    } else if (version == 2) {
        if (sizeBytes < kHeaderBytes + 4) return std::nullopt;
        const std::uint64_t units = LittleEndian(data + kHeaderBytes, 4);
        // The length must describe exactly the bytes that follow, and its last unit is the terminator.
        if (units == 0 || units > kMaxPathUnits || sizeBytes != kHeaderBytes + 4 + 2 * units) return std::nullopt;
        const unsigned char* text = data + kHeaderBytes + 4;
        path = TerminatedPath(text, units);
        if (path && text::Utf8ToUtf16(*path).size() + 1 != units) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!path) return std::nullopt;
    record.version = static_cast<int>(version);
    record.originalPath = std::move(*path);
    return record;
}

void RecycledNames::ReadRecords(os::Os& system, const StringList& files) {
    for (const std::string& file : files) {
        const std::size_t name = NameStart(file);
        if (file.size() < name + 3 || file[name] != '$' || (file[name + 1] != 'I' && file[name + 1] != 'i')) continue;
        if (!InUsersBin(file)) continue;
        std::unique_ptr<os::File> stream = system.OpenFile(file, os::FileMode::Read);
        if (!stream) continue;
        // One byte more than a record can hold tells a longer file from a record.
        std::vector<unsigned char> bytes(kRecycleRecordMaxBytes + 1);
        const os::ReadResult read = stream->Read(bytes.data(), bytes.size());
        // A record that cannot be read whole gives no name: the item keeps its own.
        if (read.status == os::ReadStatus::Failed) continue;
        const std::optional<RecycleRecord> record = ParseRecycleRecord(bytes.data(), read.bytes);
        if (!record) continue;
        std::string item = file;
        item[name + 1] = file[name + 1] == 'I' ? 'R' : 'r';
        originals_[UpperName(item)] = record->originalPath;
        records_[UpperName(file)] = record->originalPath;
    }
}

std::string RecycledNames::Shown(const std::string& path) const {
    if (originals_.empty()) return path;
    if (const auto record = records_.find(UpperName(path)); record != records_.end()) {
        return path + " (Papierkorb-Eintrag zu " + record->second + ")";
    }
    // The item itself, or a file or folder inside a deleted folder: the nearest "$R" above it.
    for (std::size_t end = path.size(); end > 0;) {
        const auto item = originals_.find(UpperName(path.substr(0, end)));
        if (item != originals_.end()) {
            std::string original = item->second;
            if (end < path.size()) {
                if (!original.empty() && IsSeparator(original.back())) original.pop_back();
                original += path.substr(end);
            }
            return original + " (im Papierkorb: " + path + ")";
        }
        const std::size_t slash = path.find_last_of("\\/", end - 1);
        if (slash == std::string::npos || slash == 0) break;
        end = slash;
    }
    return path;
}

}  // namespace zelvar
