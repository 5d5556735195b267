// PassVerifier: one chunk at a time, the expected bytes made again and the medium's bytes read in aligned blocks.
#include "wipeengine/PassVerifier.h"

#include <algorithm>
#include <cstring>
#include <memory>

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

// The expected bytes of each buffer of a pass, in rising buffer order: a fixed pattern filled once;
// a random pass made again from its key, by the generator threads ahead of the reads when the pass
// spans more than one buffer, so the check runs at the speed of the reads.
class ExpectedBuffers {
public:
    ExpectedBuffers(const PassRecord& record, size_t largest) : record_(record), buffer_(largest) {
        if (!record.Pattern().random) {
            FillPattern(record.Pattern(), buffer_.data(), largest);
        } else if (record.Bytes() > largest) {
            pipe_ = std::make_unique<RandomPipe>(record.Key(), largest, RandomPipe::DefaultProducers());
        }
    }

    // The first `length` bytes of buffer `number`; numbers come in rising order.
    const uint8_t* Get(uint64_t number, size_t length) {
        if (!record_.Pattern().random) return buffer_.data();
        if (pipe_ && number >= piped_) {
            const uint8_t* bytes = nullptr;
            while (piped_ <= number) {
                bytes = pipe_->Next();
                ++piped_;
            }
            return bytes;
        }
        FillSeededBuffer(record_.Key(), number, buffer_.data(), length);
        return buffer_.data();
    }

private:
    const PassRecord& record_;
    AlignedBuffer buffer_;
    std::unique_ptr<RandomPipe> pipe_;
    uint64_t piped_ = 0;  // the number of the next buffer the pipe hands out
};

}  // namespace

bool VerifyPass(WipeEnv& env, WipeFile& file, const PassRecord& record, const std::function<void(uint64_t)>& onBytes) {
    uint64_t largest = 0;
    for (const WrittenRun& run : record.Runs()) largest = std::max(largest, std::min(run.chunk, run.length));
    if (largest == 0) return true;
    ExpectedBuffers expected(record, static_cast<size_t>(largest));
    AlignedBuffer scratch(static_cast<size_t>(largest + 2 * kReadAlignment));
    uint64_t checked = 0;
    for (const WrittenRun& run : record.Runs()) {
        for (uint64_t done = 0; done < run.length;) {
            if (env.Stopping()) return false;
            const uint64_t number = run.firstBuffer + done / run.chunk;
            const size_t length = static_cast<size_t>(std::min(run.chunk, run.length - done));
            if (!ReadAndCompare(file, run.offset + done, expected.Get(number, length), length, scratch)) return false;
            done += length;
            checked += length;
            if (onBytes) onBytes(checked);
        }
    }
    return true;
}

}  // namespace wipe
