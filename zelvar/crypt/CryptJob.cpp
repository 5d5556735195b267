// The encryption and decryption job: chunks side by side, the tail, temporary names and the outcome.
#include "zelvar/crypt/CryptJob.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "zelvar/crypt/CryptPassword.h"
#include "zelvar/crypto/CRijndael.h"
#include "zelvar/crypto/ContentHash.h"
#include "platform/crypto/SecureWipe.h"

namespace zelvar::crypt {

namespace {

// Queued messages are processed this often while a file is in work: a click is answered at once,
// and the window is not asked to repaint after every 12000 bytes, which would cost more than the
// cipher itself.
constexpr std::uint32_t kPumpIntervalMs = 10;
constexpr int kTemporaryAttempts = 100;

}  // namespace

// Everything of a job that holds plaintext or key material; wiped when the job ends.
struct CryptJob::Buffers {
    CryptKeys keys;
    std::uint8_t keystream[kChunkBytes] = {};
    std::vector<std::uint8_t> group;
    std::vector<crypto::CbcBuffer> chains;
    crypto::CRijndael dataCipher;
    crypto::CRijndael proofCipher;  // decrypts a target read back for its proof
    // The source's plaintext as it was encrypted, for the proof of its target.
    std::optional<crypto::ContentHash> sourceHash;

    explicit Buffers(std::size_t groupChunks) : group(groupChunks * kChunkBytes), chains(groupChunks) {
        for (std::size_t i = 0; i < groupChunks; ++i) {
            chains[i] = crypto::CbcBuffer{group.data() + i * kChunkBytes, group.data() + i * kChunkBytes};
        }
    }
    ~Buffers() {
        crypto::SecureWipe(keystream, sizeof keystream);
        crypto::SecureWipe(group.data(), group.size());
    }
    Buffers(const Buffers&) = delete;
    Buffers& operator=(const Buffers&) = delete;
};

std::string TemporaryPath(const std::string& target, int attempt) {
    const std::size_t slash = target.find_last_of('\\');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    return folder + "~zvcrypt" + std::to_string(attempt) + ".tmp";
}

CryptJob::CryptJob(os::Os& system, JobView& view, const bool& cancelRequested, CryptJobInput input)
    : system_(system), view_(view), cancelRequested_(cancelRequested), input_(std::move(input)) {
    input_.groupChunks = std::max<std::size_t>(input_.groupChunks, 1);
}

CryptOutcome CryptJob::Run(std::string_view password) {
    CryptOutcome outcome;
    const std::optional<KeyPassword> key = MakeKeyPassword(password, input_.direction);
    if (!key) {
        // The password page refuses such a password already; nothing is ever encrypted under one.
        outcome.passwordRefused = true;
        outcome.notStarted = input_.files.size();
        return outcome;
    }
    outcome.passwordConverted = key->Converted();
    Buffers buffers(input_.groupChunks);
    DeriveKeys(key->Bytes(), buffers.keys);
    if (!MakeTailKeystream(buffers.keys, buffers.keystream) ||
        buffers.dataCipher.Setup(crypto::CRijndael::kCbc, static_cast<std::int32_t>(input_.direction),
                                 buffers.keys.dataKey, crypto::CRijndael::kKey256, nullptr) != 0 ||
        (Proving() && buffers.proofCipher.Setup(crypto::CRijndael::kCbc, static_cast<std::int32_t>(Direction::Decrypt),
                                                buffers.keys.dataKey, crypto::CRijndael::kKey256, nullptr) != 0)) {
        // Without a working cipher no file is touched: nothing is written, so no source counts as done.
        outcome.notStarted = input_.files.size();
        return outcome;
    }
    view_.SetOverallRange(static_cast<int>(input_.files.size()));
    view_.SetOverallPosition(0);
    lastPump_ = system_.TickCount();
    for (std::size_t i = 0; i < input_.files.size(); ++i) {
        view_.ShowItem(input_.files[i]);
        view_.ShowItemPercent(0);
        KeepResponsive(0, 1, true);
        if (cancelRequested_) {
            outcome.notStarted = input_.files.size() - i;
            break;
        }
        ProcessFile(input_.files[i], buffers, outcome);
    }
    outcome.cancelled = cancelRequested_;
    return outcome;
}

void CryptJob::ProcessFile(const std::string& source, Buffers& buffers, CryptOutcome& outcome) {
    const std::optional<std::string> target = TargetPath(source, input_.direction);
    if (!target) {
        outcome.skipped.push_back({source, Problem::NoTargetName});
        return;
    }
    std::unique_ptr<os::File> input = system_.OpenFile(source, os::FileMode::Read);
    if (!input) {
        outcome.skipped.push_back({source, Problem::SourceNotOpened});
        return;
    }
    if (system_.GetAttributes(*target) != os::kInvalidAttributes) {
        outcome.skipped.push_back({source, Problem::TargetExists});
        return;
    }
    const std::int64_t size = input->Size();
    const std::optional<Problem> problem = WriteTarget(*input, *target, buffers);
    if (!problem && Proving() && !ProveTarget(*target, size, buffers)) {
        // The target stays for the user to look at; the source is all that is sure to hold the data.
        outcome.unproven.push_back({source, Problem::CopyNotProven});
    } else if (problem == Problem::TargetNotCreated) {
        outcome.skipped.push_back({source, *problem});
    } else if (problem) {
        outcome.failed.push_back({source, *problem});
    } else {
        outcome.completed.push_back(source);
    }
}

// Writes the target under a temporary name and gives it the target's name only when it is complete;
// whatever goes wrong, the temporary file is removed again.
std::optional<Problem> CryptJob::WriteTarget(os::File& source, const std::string& target, Buffers& buffers) {
    std::string temporary;
    std::unique_ptr<os::File> output = CreateTemporary(target, temporary);
    if (!output) return Problem::TargetNotCreated;
    view_.StepOverall();
    const std::int64_t size = source.Size();
    if (Proving()) buffers.sourceHash.emplace();
    std::optional<Problem> problem = size < 0 ? Problem::ReadError : Transform(source, *output, size, buffers);
    view_.ShowItemPercent(100);
    if (!problem && cancelRequested_) problem = Problem::Cancelled;
    if (!problem && source.Size() != size) problem = Problem::SourceChanged;
    if (!problem && input_.flushTargets && !output->Flush()) problem = Problem::WriteError;
    output.reset();
    if (!problem && !system_.MoveFile(temporary, target)) problem = Problem::RenameFailed;
    if (problem) (void)system_.DeleteFile(temporary);
    return problem;
}

std::optional<Problem> CryptJob::Transform(os::File& source, os::File& target, std::int64_t size, Buffers& buffers) {
    const auto chunkSize = static_cast<std::int64_t>(kChunkBytes);
    const std::int64_t chunks = size / chunkSize;
    const auto groupChunks = static_cast<std::int64_t>(input_.groupChunks);
    const bool encrypt = input_.direction == Direction::Encrypt;
    for (std::int64_t done = 0; done < chunks;) {
        // The flag changes only inside ProcessMessages, which runs between groups: testing it here
        // is testing it before every chunk that could see it change.
        if (cancelRequested_) return std::nullopt;
        const std::int64_t count = std::min(groupChunks, chunks - done);
        const auto bytes = static_cast<std::size_t>(count) * kChunkBytes;
        if (source.Read(buffers.group.data(), bytes).status != os::ReadStatus::Ok) return Problem::ReadError;
        if (buffers.sourceHash) buffers.sourceHash->Add(buffers.group.data(), bytes);
        const std::span<const crypto::CbcBuffer> chains(buffers.chains.data(), static_cast<std::size_t>(count));
        (void)(encrypt ? crypto::EncryptBuffers(buffers.dataCipher, chains, kChunkBits)
                       : crypto::DecryptBuffers(buffers.dataCipher, chains, kChunkBits));
        if (target.Write(buffers.group.data(), bytes) != bytes) return Problem::WriteError;
        done += count;
        KeepResponsive(done, chunks, false);
    }
    if (cancelRequested_) return std::nullopt;
    const auto tail = static_cast<std::size_t>(size % chunkSize);
    if (tail == 0) return std::nullopt;
    if (source.Read(buffers.group.data(), tail).status != os::ReadStatus::Ok) return Problem::ReadError;
    if (buffers.sourceHash) buffers.sourceHash->Add(buffers.group.data(), tail);
    XorBlock8(buffers.group.data(), buffers.keystream, tail);
    if (target.Write(buffers.group.data(), tail) != tail) return Problem::WriteError;
    return std::nullopt;
}

bool CryptJob::Proving() const { return input_.proveTargets && input_.direction == Direction::Encrypt; }

// Reads the target back as it lies on the drive now, decrypts it chunk by chunk into the job's
// buffers and compares the digest of what comes out with the one taken of the source. A target that
// cannot be opened or read to its end, or that has another length, is not proven.
bool CryptJob::ProveTarget(const std::string& target, std::int64_t size, Buffers& buffers) {
    if (!buffers.sourceHash) return false;
    const crypto::ContentHash::Digest expected = buffers.sourceHash->Finish();
    buffers.sourceHash.reset();
    view_.ShowItemPercent(0);
    KeepResponsive(0, 1, true);
    std::unique_ptr<os::File> file = system_.OpenFile(target, os::FileMode::Read);
    if (!file || file->Size() != size) return false;
    crypto::ContentHash hash;
    const auto chunkSize = static_cast<std::int64_t>(kChunkBytes);
    const std::int64_t chunks = size / chunkSize;
    const auto groupChunks = static_cast<std::int64_t>(input_.groupChunks);
    for (std::int64_t done = 0; done < chunks;) {
        const std::int64_t count = std::min(groupChunks, chunks - done);
        const auto bytes = static_cast<std::size_t>(count) * kChunkBytes;
        if (file->Read(buffers.group.data(), bytes).status != os::ReadStatus::Ok) return false;
        const std::span<const crypto::CbcBuffer> chains(buffers.chains.data(), static_cast<std::size_t>(count));
        (void)crypto::DecryptBuffers(buffers.proofCipher, chains, kChunkBits);
        hash.Add(buffers.group.data(), bytes);
        done += count;
        KeepResponsive(done, chunks, false);
    }
    const auto tail = static_cast<std::size_t>(size % chunkSize);
    if (file->Read(buffers.group.data(), tail).status != os::ReadStatus::Ok) return false;
    XorBlock8(buffers.group.data(), buffers.keystream, tail);
    hash.Add(buffers.group.data(), tail);
    std::uint8_t extra = 0;
    const os::ReadResult after = file->Read(&extra, 1);
    if (after.bytes != 0 || after.status != os::ReadStatus::EndOfFile) return false;
    return hash.Finish() == expected;
}

std::unique_ptr<os::File> CryptJob::CreateTemporary(const std::string& target, std::string& pathOut) {
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        pathOut = TemporaryPath(target, attempt);
        if (system_.GetAttributes(pathOut) != os::kInvalidAttributes) continue;
        return system_.OpenFile(pathOut, os::FileMode::CreateAlways);
    }
    return nullptr;
}

void CryptJob::KeepResponsive(std::int64_t chunksDone, std::int64_t chunks, bool force) {
    const std::uint32_t now = system_.TickCount();
    if (!force && now - lastPump_ < kPumpIntervalMs) return;
    lastPump_ = now;
    if (chunks > 0) view_.ShowItemPercent(static_cast<int>(chunksDone * 100 / chunks));
    view_.ProcessMessages();
}

}  // namespace zelvar::crypt
