// PassVerifier: one chunk at a time, the expected bytes made again and the medium's bytes read in aligned blocks.
#include "wipeengine/PassVerifier.h"

#include <algorithm>
#include <cstring>

#include "wipeengine/AlignedBuffer.h"
#include "wipeengine/PassBuffers.h"

namespace wipe {

std::string VerifyStatus(uint32_t pass, uint32_t passes) {
    return "Prüfe Durchgang " + std::to_string(pass) + " von " + std::to_string(passes);
}

void PassRecord::Begin(const PassPattern& pattern, const FastRandom::Key& key) {
    pattern_ = pattern;
    key_ = key;
    runs_.clear();
}

void PassRecord::Add(uint64_t offset, uint64_t landed, uint64_t buffer, uint64_t length) {
    if (landed == 0) return;
    if (!runs_.empty()) {
        WrittenRun& last = runs_.back();
        const bool whole = last.length % last.chunk == 0;
        if (whole && last.offset + last.length == offset && last.chunk == length &&
            last.firstBuffer + last.length / last.chunk == buffer) {
            last.length += landed;
            return;
        }
    }
    runs_.push_back({offset, landed, buffer, length});
}

uint64_t PassRecord::Bytes() const {
    uint64_t bytes = 0;
    for (const WrittenRun& run : runs_) bytes += run.length;
    return bytes;
}

namespace {

// The first `length` bytes of buffer `number` of the pass, as the writer had them.
void Expected(const PassRecord& record, uint64_t number, uint8_t* out, size_t length) {
    if (record.Pattern().random) {
        FillSeededBuffer(record.Key(), number, out, length);
    } else {
        FillPattern(record.Pattern(), out, length);
    }
}

// Reads [offset, offset + length) of the file through aligned blocks into `scratch` and compares it
// with `expected`.
bool ReadAndCompare(WipeFile& file, uint64_t offset, const uint8_t* expected, size_t length, AlignedBuffer& scratch) {
    const uint64_t start = offset - offset % kReadAlignment;
    const uint64_t end = offset + length;
    const uint64_t alignedEnd = (end + kReadAlignment - 1) / kReadAlignment * kReadAlignment;
    const size_t span = static_cast<size_t>(alignedEnd - start);
    if (span > scratch.size()) return false;
    size_t read = 0;
    if (file.ReadUncached(start, scratch.data(), span, read) != FsStatus::Ok) return false;
    const size_t skip = static_cast<size_t>(offset - start);
    if (read < skip + length) return false;  // the file ends before what was written
    return std::memcmp(scratch.data() + skip, expected, length) == 0;
}

}  // namespace

bool VerifyPass(WipeEnv& env, WipeFile& file, const PassRecord& record, const std::function<void(uint64_t)>& onBytes) {
    uint64_t largest = 0;
    for (const WrittenRun& run : record.Runs()) largest = std::max(largest, std::min(run.chunk, run.length));
    if (largest == 0) return true;
    AlignedBuffer expected(static_cast<size_t>(largest));
    AlignedBuffer scratch(static_cast<size_t>(largest + 2 * kReadAlignment));
    uint64_t checked = 0;
    for (const WrittenRun& run : record.Runs()) {
        for (uint64_t done = 0; done < run.length;) {
            if (env.Stopping()) return false;
            const uint64_t number = run.firstBuffer + done / run.chunk;
            const size_t length = static_cast<size_t>(std::min(run.chunk, run.length - done));
            Expected(record, number, expected.data(), length);
            if (!ReadAndCompare(file, run.offset + done, expected.data(), length, scratch)) return false;
            done += length;
            checked += length;
            if (onBytes) onBytes(checked);
        }
    }
    return true;
}

}  // namespace wipe
