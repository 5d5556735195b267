// Reading back the last pass: what each write of a pass put where, and the check of the medium against it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "wipeengine/FastRandom.h"
#include "wipeengine/PassPlan.h"
#include "wipeengine/WipeEnv.h"

namespace wipe {

// Reads are aligned to this in offset, length and memory, as unbuffered reads must be on any sector size.
inline constexpr uint64_t kReadAlignment = 4096;

// A stretch of a file written by consecutive chunks of one pass: byte k of it came from buffer
// `firstBuffer + k / chunk`, at position `k % chunk` of that buffer.
struct WrittenRun {
    uint64_t offset = 0;
    uint64_t length = 0;
    uint64_t firstBuffer = 0;
    uint64_t chunk = 0;
};

// What one pass wrote into one file: the pattern, for a random pass its key and stream (every buffer
// regenerates from them, see FillSeededBuffer), and the runs in the order they were written. A few runs per file,
// whatever its size: chunks that follow one another join their run.
class PassRecord {
public:
    void Begin(const PassPattern& pattern, const FastRandom::Key& key, FastRandom::Stream stream);
    // A write of `length` bytes at `offset` from the first bytes of buffer `buffer`; `landed` of them arrived.
    void Add(uint64_t offset, uint64_t landed, uint64_t buffer, uint64_t length);

    [[nodiscard]] const PassPattern& Pattern() const { return pattern_; }
    [[nodiscard]] const FastRandom::Key& Key() const { return key_; }
    [[nodiscard]] FastRandom::Stream Stream() const { return stream_; }
    [[nodiscard]] const std::vector<WrittenRun>& Runs() const { return runs_; }
    [[nodiscard]] uint64_t Bytes() const;

private:
    PassPattern pattern_;
    FastRandom::Key key_{};
    FastRandom::Stream stream_ = FastRandom::Stream::ChaCha20;
    std::vector<WrittenRun> runs_;
};

// The status shown while the last pass is read back: "Prüfe Durchgang 3 von 3" (Windows-1252 at run time).
[[nodiscard]] std::string VerifyStatus(uint32_t pass, uint32_t passes);

// Points `env.record` at a record for the writes in its scope, and always back at nothing.
class RecordingScope {
public:
    RecordingScope(WipeEnv& env, PassRecord* record) : env_(env) { env_.record = record; }
    ~RecordingScope() { env_.record = nullptr; }
    RecordingScope(const RecordingScope&) = delete;
    RecordingScope& operator=(const RecordingScope&) = delete;

private:
    WipeEnv& env_;
};

// Reads back, past the system's cache, everything the record says was written into `file` and
// compares it with the bytes regenerated from the record. False on the first difference and when a
// read fails or ends early. `onBytes` gets the bytes checked so far; a stop request ends the check
// with false (the item is then not vouched for).
[[nodiscard]] bool VerifyPass(WipeEnv& env, WipeFile& file, const PassRecord& record,
                              const std::function<void(uint64_t)>& onBytes = {});

}  // namespace wipe
