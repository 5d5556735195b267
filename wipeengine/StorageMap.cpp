// MapStorage: the system's list where it gives one, else a read of a file with holes, else the whole file.
#include "wipeengine/StorageMap.h"

#include <algorithm>
#include <cstring>

namespace wipe {

namespace {

constexpr size_t kScanBytes = 1u << 20;

uint64_t RoundUp(uint64_t value, uint32_t unit) { return value % unit == 0 ? value : value + (unit - value % unit); }

bool AllZero(const uint8_t* data, size_t length) {
    return length == 0 || (data[0] == 0 && std::memcmp(data, data + 1, length - 1) == 0);
}

// Appends [offset, end) to the ordered ranges, joined with the last one when they touch.
void Append(std::vector<ByteRange>& ranges, uint64_t offset, uint64_t end) {
    if (end <= offset) return;
    if (!ranges.empty() && ranges.back().offset + ranges.back().length >= offset) {
        ranges.back().length = std::max(ranges.back().offset + ranges.back().length, end) - ranges.back().offset;
        return;
    }
    ranges.push_back({offset, end - offset});
}

enum class ScanResult { Found, Stopped, Unreadable };

// The units that hold anything but zeros. Any read that does not return what was asked for (no
// read access, an error) ends the scan: the file is then written whole.
ScanResult ScanForData(WipeEnv& env, WipeFile& file, uint64_t dataLength, uint64_t limit, uint32_t unit,
                       std::vector<ByteRange>& ranges) {
    const size_t chunk = static_cast<size_t>(
        std::min<uint64_t>(std::max<size_t>(kScanBytes / unit * unit, unit), RoundUp(dataLength, unit)));
    std::vector<uint8_t> buffer(chunk);
    for (uint64_t at = 0; at < dataLength;) {
        if (env.Stopping()) return ScanResult::Stopped;
        const size_t want = static_cast<size_t>(std::min<uint64_t>(chunk, dataLength - at));
        size_t got = 0;
        if (file.Read(at, buffer.data(), want, got) != FsStatus::Ok || got != want) return ScanResult::Unreadable;
        for (size_t u = 0; u < got; u += unit) {
            if (!AllZero(buffer.data() + u, std::min<size_t>(unit, got - u))) {
                Append(ranges, at + u, std::min(at + u + unit, limit));
            }
        }
        at += got;
    }
    return ScanResult::Found;
}

}  // namespace

MapResult MapStorage(WipeEnv& env, WipeFile& file, uint64_t dataLength, uint64_t limit, uint32_t unit, bool sparse,
                     StorageMap& map) {
    map = StorageMap{};
    if (limit == 0) return MapResult::Mapped;
    uint64_t allocation = 0;
    const bool allocationKnown = file.Allocation(allocation) == FsStatus::Ok;
    // A file with storage for all its length has no holes to find (a sparse one is asked all the
    // same: what the system counts as its storage may not tell).
    const bool whole = allocationKnown && allocation >= dataLength && !sparse;
    std::vector<ByteRange> listed;
    if (whole) {
        map.ranges = {ByteRange{0, limit}};
    } else if (file.AllocatedRanges(dataLength, listed) == FsStatus::Ok) {
        for (const ByteRange& range : listed) {
            if (range.offset >= limit) break;
            Append(map.ranges, range.offset, std::min(RoundUp(range.offset + range.length, unit), limit));
        }
    } else if (allocationKnown && allocation < dataLength) {
        env.progress.SetStatus(status::kFindData);
        const ScanResult scan = ScanForData(env, file, dataLength, limit, unit, map.ranges);
        if (scan == ScanResult::Stopped) return MapResult::Stopped;
        if (scan == ScanResult::Unreadable) {
            map.ranges = {ByteRange{0, limit}};
            map.fillsHoles = true;
        }
    } else {
        map.ranges = {ByteRange{0, limit}};
        // Without its storage known a file may have holes all the same.
        map.fillsHoles = !allocationKnown;
    }
    // What the passes write past the end (the last cluster's tip) goes with the length after a
    // failure; what they write within it beyond its storage fills holes, or grows a compressed file.
    uint64_t withinData = 0;
    for (const ByteRange& range : map.ranges) {
        map.wipeLength += range.length;
        if (range.offset < dataLength) withinData += std::min(range.offset + range.length, dataLength) - range.offset;
    }
    if (allocationKnown && withinData > allocation) map.growth = withinData - allocation;
    return MapResult::Mapped;
}

}  // namespace wipe
