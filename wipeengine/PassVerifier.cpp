// PassVerifier: chunk by chunk, the expected bytes made again and the medium's bytes read ahead in aligned blocks.
#include "wipeengine/PassVerifier.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "wipeengine/AlignedBuffer.h"
#include "wipeengine/Monitor.h"
#include "wipeengine/PassBuffers.h"

namespace wipe {

std::string VerifyStatus(uint32_t pass, uint32_t passes) {
    return "Prüfe Durchgang " + std::to_string(pass) + " von " + std::to_string(passes);
}

void PassRecord::Begin(const PassPattern& pattern, const FastRandom::Key& key, FastRandom::Stream stream) {
    pattern_ = pattern;
    key_ = key;
    stream_ = stream;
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

// One write of the pass as the check meets it: `length` bytes at `offset`, from buffer `number`.
struct Chunk {
    uint64_t offset = 0;
    size_t length = 0;
    uint64_t number = 0;
};

// The record's writes chunk by chunk, in the order they were made.
class ChunkCursor {
public:
    explicit ChunkCursor(const PassRecord& record) : runs_(record.Runs()) {}

    [[nodiscard]] bool Next(Chunk& chunk) {
        while (run_ < runs_.size() && done_ >= runs_[run_].length) {
            ++run_;
            done_ = 0;
        }
        if (run_ == runs_.size()) return false;
        const WrittenRun& run = runs_[run_];
        chunk = {run.offset + done_, static_cast<size_t>(std::min(run.chunk, run.length - done_)),
                 run.firstBuffer + done_ / run.chunk};
        done_ += chunk.length;
        return true;
    }

private:
    const std::vector<WrittenRun>& runs_;
    size_t run_ = 0;
    uint64_t done_ = 0;
};

// Reads the aligned blocks that cover `chunk` into `buffer`; where its bytes begin there, or nothing
// when the read failed or the file ends before them.
const uint8_t* ReadChunk(WipeFile& file, const Chunk& chunk, AlignedBuffer& buffer) {
    const uint64_t start = chunk.offset - chunk.offset % kReadAlignment;
    const uint64_t end = chunk.offset + chunk.length;
    const uint64_t alignedEnd = (end + kReadAlignment - 1) / kReadAlignment * kReadAlignment;
    const size_t span = static_cast<size_t>(alignedEnd - start);
    if (span > buffer.size()) return nullptr;
    size_t read = 0;
    if (file.ReadUncached(start, buffer.data(), span, read) != FsStatus::Ok) return nullptr;
    const size_t skip = static_cast<size_t>(chunk.offset - start);
    if (read < skip + chunk.length) return nullptr;
    return buffer.data() + skip;
}

// The medium's bytes of each chunk of a record, in order. A record of more than one chunk has a thread
// of its own that reads a few chunks ahead into their buffers, so that on a slow medium the next
// block comes off it while this one is compared. A chunk that thread has not begun when the
// comparison wants it is read by the comparison itself: where reads are fast (the system's cache, as
// under Wine) or that thread gets no processor in time, waiting for it would cost more than the read,
// and bytes read on the comparing core are still in its cache. A single chunk is always read in place.
class ReadAhead {
public:
    ReadAhead(WipeFile& file, const PassRecord& record, size_t largest) : file_(file), cursor_(record) {
        // A chunk's span grows by less than one alignment unit at either end.
        const size_t span = largest + 2 * kReadAlignment;
        const bool single = record.Bytes() <= largest;
        for (size_t i = 0; i < (single ? 1 : kSlots); ++i) slots_.emplace_back(span);
        if (!single) thread_ = std::thread([this] { Run(); });
    }

    ~ReadAhead() {
        {
            const MonitorLock lock(monitor_);
            quit_ = true;
            monitor_.NotifyAll();
        }
        if (thread_.joinable()) thread_.join();
    }

    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next chunk and its bytes as read (null when the read failed); false after the last chunk.
    // The bytes stay valid until the next call.
    [[nodiscard]] bool Next(Chunk& chunk, const uint8_t*& bytes) {
        uint64_t n = 0;
        {
            const MonitorLock lock(monitor_);
            released_ = taken_;  // the chunk handed out last goes back to the reader
            monitor_.NotifyAll();
            n = taken_;
            if (n < claimed_) {
                Slot& slot = slots_[n % slots_.size()];
                monitor_.WaitUntil([&] { return slot.ready; });
                ++taken_;
                chunk = slot.chunk;
                bytes = slot.bytes;
                return true;
            }
            if (ended_ || !cursor_.Next(chunk)) {
                ended_ = true;
                return false;
            }
            ++claimed_;
            ++taken_;
        }
        // Claimed by the comparison: its slot's last chunk is released, and the reader never touches it.
        bytes = ReadChunk(file_, chunk, slots_[n % slots_.size()].buffer);
        return true;
    }

private:
    static constexpr size_t kSlots = 3;

    struct Slot {
        explicit Slot(size_t size) : buffer(size) {}
        AlignedBuffer buffer;
        Chunk chunk;
        const uint8_t* bytes = nullptr;
        bool ready = false;  // read by the reader thread
    };

    void Run() {
        for (;;) {
            uint64_t n = 0;
            Chunk chunk;
            {
                const MonitorLock lock(monitor_);
                // A slot is free once the comparison has moved past its chunk.
                monitor_.WaitUntil([&] { return quit_ || ended_ || claimed_ < released_ + kSlots; });
                if (quit_ || ended_) return;
                if (!cursor_.Next(chunk)) {
                    ended_ = true;
                    monitor_.NotifyAll();
                    return;
                }
                n = claimed_++;
                slots_[n % kSlots].ready = false;
            }
            Slot& slot = slots_[n % kSlots];
            const uint8_t* bytes = ReadChunk(file_, chunk, slot.buffer);
            {
                const MonitorLock lock(monitor_);
                slot.chunk = chunk;
                slot.bytes = bytes;
                slot.ready = true;
                // A failed read ends the check there: nothing after it is claimed.
                if (bytes == nullptr) ended_ = true;
                monitor_.NotifyAll();
            }
        }
    }

    WipeFile& file_;
    ChunkCursor cursor_;  // guarded by the monitor once the reader runs
    std::vector<Slot> slots_;
    uint64_t claimed_ = 0;   // chunks taken from the cursor, by the reader or the comparison
    uint64_t taken_ = 0;     // chunks handed to the comparison
    uint64_t released_ = 0;  // chunks the comparison is done with
    bool ended_ = false;     // nothing more to claim: past the last chunk or a failed read
    bool quit_ = false;
    Monitor monitor_;
    std::thread thread_;
};

// The expected bytes of each buffer of a pass, in rising buffer order: a fixed pattern filled once;
// a random pass made again from its key, by generator threads ahead of the reads where that pays
// (see RandomPipe::Pays), else in place.
class ExpectedBuffers {
public:
    ExpectedBuffers(const PassRecord& record, size_t largest) : record_(record), buffer_(largest) {
        if (!record.Pattern().random) {
            FillPattern(record.Pattern(), buffer_.data(), largest);
        } else if (RandomPipe::Pays(record.Stream(), record.Bytes(), largest)) {
            pipe_ =
                std::make_unique<RandomPipe>(record.Key(), largest, RandomPipe::DefaultProducers(), record.Stream());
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
        FillSeededBuffer(record_.Key(), number, buffer_.data(), length, record_.Stream());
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
    ReadAhead medium(file, record, static_cast<size_t>(largest));
    uint64_t checked = 0;
    Chunk chunk;
    const uint8_t* bytes = nullptr;
    while (medium.Next(chunk, bytes)) {
        if (env.Stopping() || bytes == nullptr) return false;
        if (std::memcmp(bytes, expected.Get(chunk.number, chunk.length), chunk.length) != 0) return false;
        checked += chunk.length;
        if (onBytes) onBytes(checked);
    }
    return true;
}

}  // namespace wipe
