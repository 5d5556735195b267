// The encryption and decryption job: every listed file into a new file of the same size.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/Os.h"
#include "zelvar/crypt/CryptFormat.h"
#include "zelvar/job/JobView.h"

namespace zelvar::crypt {

// Why a file was not completed.
enum class Problem {
    NoTargetName,      // decrypting a file name without an extension
    SourceNotOpened,   // the source cannot be opened for reading
    TargetExists,      // a file of the target's name is there already: it is never replaced
    TargetNotCreated,  // the new file cannot be created in the target folder
    ReadError,         // the source could not be read to its end
    WriteError,        // the new file could not be written in full (a full disk, for example)
    SourceChanged,     // the source changed its size while it was read
    RenameFailed,      // the finished file could not take the target's name
    Cancelled,         // the user cancelled while this file was in work
    CopyNotProven,     // the finished target, read back and decrypted, did not give the source's bytes
};

struct FileProblem {
    std::string path;  // the source, UTF-8
    Problem problem;
};

struct CryptOutcome {
    std::vector<std::string> completed;  // sources whose target was written in full, in job order
    std::vector<FileProblem> skipped;    // never started: nothing was written for them
    std::vector<FileProblem> failed;     // started, but no target came of them
    // Encrypting with proveTargets: the target was written and stays, but reading it back did not prove
    // it holds the source (CopyNotProven); the source must be kept. Not among `completed`.
    std::vector<FileProblem> unproven;
    std::size_t notStarted = 0;  // files left when the job was cancelled or never began
    bool cancelled = false;
    // Encrypting: the password holds a character Windows-1252 cannot spell; nothing was touched.
    bool passwordRefused = false;
    // Decrypting: characters of the password were replaced as an ANSI field replaced them.
    bool passwordConverted = false;
};

struct CryptJobInput {
    Direction direction = Direction::Encrypt;
    std::vector<std::string> files;  // UTF-8 paths, in job order
    // Forces every finished target to the device before it takes its name; wanted when the sources
    // are shredded afterwards, so a crash cannot leave neither copy.
    bool flushTargets = false;
    // Chunks read, transformed and written at a time (the chains of one group run side by side).
    std::size_t groupChunks = 32;
    // Encrypting: every finished target is read back from the drive, decrypted in memory and compared
    // with the source's content by a digest taken while the source was encrypted; only a proven target
    // counts as completed. Wanted when the sources are shredded afterwards.
    bool proveTargets = false;
};

// The temporary name of a target while it is written: in the target's folder, so the final rename
// stays on one drive; `attempt` counts names already taken.
std::string TemporaryPath(const std::string& target, int attempt);

// Runs on the user-interface thread. Each target is written under a temporary name and renamed
// when complete, so a cancel or an error never leaves a half-written file under a target name and
// never replaces an existing file. Sources are only read. Keys, keystream and buffers are wiped
// when Run returns.
class CryptJob {
public:
    // `cancelRequested` is set from inside view.ProcessMessages().
    CryptJob(os::Os& system, JobView& view, const bool& cancelRequested, CryptJobInput input);

    // `password` is UTF-8, as typed; the keys are made of its Windows-1252 bytes (MakeKeyPassword).
    [[nodiscard]] CryptOutcome Run(std::string_view password);

private:
    struct Buffers;
    void ProcessFile(const std::string& source, Buffers& buffers, CryptOutcome& outcome);
    [[nodiscard]] std::optional<Problem> WriteTarget(os::File& source, const std::string& target, Buffers& buffers);
    [[nodiscard]] std::optional<Problem> Transform(os::File& source, os::File& target, std::int64_t size,
                                                   Buffers& buffers);
    [[nodiscard]] bool Proving() const;
    [[nodiscard]] bool ProveTarget(const std::string& target, std::int64_t size, Buffers& buffers);
    std::unique_ptr<os::File> CreateTemporary(const std::string& target, std::string& pathOut);
    void KeepResponsive(std::int64_t chunksDone, std::int64_t chunks, bool force);

    os::Os& system_;
    JobView& view_;
    const bool& cancelRequested_;
    CryptJobInput input_;
    std::uint32_t lastPump_ = 0;
};

}  // namespace zelvar::crypt
