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

// The medium's bytes of each chunk of a record, in order. A record of more than one chunk is read by a
// thread of its own into a few buffers ahead of the comparison, so the next block comes off the
// medium while this one is compared; a single chunk is read in place (a thread would only cost time).
class ReadAhead {
public:
    ReadAhead(WipeFile& file, const PassRecord& record, size_t largest) : file_(file), cursor_(record) {
        // A chunk's span grows by less than one alignment unit at either end.
        const size_t span = largest + 2 * kReadAlignment;
        if (record.Bytes() <= largest) {
            slots_.emplace_back(span);
            return;
        }
        for (size_t i = 0; i < kSlots; ++i) slots_.emplace_back(span);
        thread_ = std::thread([this] { Run(); });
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
        if (!thread_.joinable()) {
            if (!cursor_.Next(chunk)) return false;
            bytes = ReadChunk(file_, chunk, slots_[0].buffer);
            return true;
        }
        const MonitorLock lock(monitor_);
        if (taken_ > 0) {
            ++released_;  // the slot handed out last goes back to the reader
            monitor_.NotifyAll();
        }
        monitor_.WaitUntil([&] { return filled_ > taken_ || finished_; });
        if (filled_ == taken_) return false;
        const Slot& slot = slots_[taken_++ % kSlots];
        chunk = slot.chunk;
        bytes = slot.bytes;
        return true;
    }

private:
    static constexpr size_t kSlots = 3;

    struct Slot {
        explicit Slot(size_t size) : buffer(size) {}
        AlignedBuffer buffer;
        Chunk chunk;
        const uint8_t* bytes = nullptr;
    };

    void Run() {
        for (uint64_t n = 0;; ++n) {
            Chunk chunk;
            {
                const MonitorLock lock(monitor_);
                // A slot is free once the comparison has moved past it.
                monitor_.WaitUntil([&] { return quit_ || n < released_ + kSlots; });
                if (quit_) return;
            }
            const bool more = cursor_.Next(chunk);
            Slot& slot = slots_[n % kSlots];
            if (more) {
                slot.chunk = chunk;
                slot.bytes = ReadChunk(file_, chunk, slot.buffer);
            }
            // Past the end, or past a failed read, which ends the check: nothing more to read.
            const bool last = !more || slot.bytes == nullptr;
            {
                const MonitorLock lock(monitor_);
                if (more) ++filled_;
                finished_ = last;
                monitor_.NotifyAll();
            }
            if (last) return;
        }
    }

    WipeFile& file_;
    ChunkCursor cursor_;
    std::vector<Slot> slots_;
    uint64_t filled_ = 0;    // chunks read into their slots
    uint64_t taken_ = 0;     // chunks handed to the comparison
    uint64_t released_ = 0;  // chunks the comparison is done with
    bool finished_ = false;
    bool quit_ = false;
    Monitor monitor_;
    std::thread thread_;
};

// The expected bytes of each buffer of a pass, in rising buffer order: a fixed pattern filled once;
// a random pass made again from its key, by the generator threads ahead of the reads when the pass
// spans more than one buffer, so the check runs at the speed of the reads.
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
