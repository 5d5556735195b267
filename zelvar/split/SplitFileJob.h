// Splitting one file into numbered pieces with a description file or a join batch file beside them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/Os.h"
#include "zelvar/split/SplitView.h"

namespace zelvar::split {

// CopyNotProven: the new files were written completely and stay, but read back they did not give the
// bytes the job read from its source; the source must be kept (it is the only sure copy).
enum class JobStatus { Completed, Cancelled, Failed, CopyNotProven };

struct SplitRequest {
    std::string source;             // full path (UTF-8)
    std::string destinationFolder;  // ends with a backslash
    std::int64_t pieceSize = 0;     // at least 1
    std::int64_t fileSize = 0;      // as the directory entry gave it before the split
    bool batchMode = false;         // a join batch file instead of the description file
    std::string webAddress;         // the batch file's banner (Windows-1252)
    std::string mailAddress;
    // The pieces are read back after the split and proven to hold the source before it counts as
    // completed; wanted when the source is destroyed afterwards.
    bool proveCopy = false;
};

struct SplitOutcome {
    JobStatus status = JobStatus::Failed;
    std::int64_t pieces = 0;
    std::string problem;                      // why it failed, German, UTF-8 (names as they are)
    std::vector<os::ObjectIdentity> created;  // the pieces and the description or batch file it made (kept ones)
};

// Pieces hold consecutive stretches of the source; every piece ends at a multiple of the piece size.
// A cancel keeps the pieces written so far and still writes the description with their number. No file is
// written over: when a name the split would write exists already (the source itself under another spelling
// among them), the split is refused before anything is written. A piece, description or batch file that
// cannot be created or written completely fails the split and removes what it made, and only that.
class SplitFileJob {
public:
    static constexpr std::size_t kBufferBytes = 1 << 20;

    SplitFileJob(os::Os& system, const bool& cancelRequested, SplitView& view);
    SplitOutcome Run(const SplitRequest& request);

private:
    struct State;
    [[nodiscard]] bool CopyPieces(const SplitRequest& request, os::File& source, State& state);
    // The file that joins the pieces again: the batch file in batch mode, the description file otherwise.
    [[nodiscard]] bool WriteJoinFile(const SplitRequest& request, State& state);
    [[nodiscard]] bool WriteBatchFile(const SplitRequest& request, State& state);
    [[nodiscard]] bool WriteDescriptionFile(const SplitRequest& request, State& state);
    [[nodiscard]] bool WriteWhole(const std::string& path, const std::string& content, State& state);
    [[nodiscard]] bool ProvePieces(const SplitRequest& request, State& state);
    std::string Refusal(const SplitRequest& request) const;
    std::unique_ptr<os::File> Create(const std::string& path, State& state);

    os::Os& system_;
    const bool& cancelRequested_;
    SplitView& view_;
    std::vector<char> buffer_;
};

// The reason given when a name to be written is taken: "Die Zieldatei ... existiert bereits ...".
std::string ExistingTarget(const std::string& path);

// Writes all bytes; false when the file took fewer (a full disk, a write error).
[[nodiscard]] bool WriteAll(os::File& file, const void* data, std::size_t sizeBytes);

}  // namespace zelvar::split
