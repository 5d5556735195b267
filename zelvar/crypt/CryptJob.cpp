// The encryption and decryption job: chunks side by side, the tail, temporary names and the outcome.
#include "zelvar/crypt/CryptJob.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>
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
// Groups in memory at once: one being written, one being read and transformed, one ready between them.
constexpr std::size_t kSlots = 3;

// How long a thread that waits for the other one keeps looking before it sleeps. Sleeping and waking
// go through the Wine server, and on a busy machine each such round trip can cost milliseconds; the
// two threads usually meet again within this, and a longer wait (the drive) sleeps after it.
constexpr std::chrono::microseconds kLookBeforeSleeping{1000};

// Fills the groups of one file ahead of the job's thread: a worker thread reads each group from the
// source into a slot and transforms it there while the job's thread writes (or hashes) the groups
// before it, so reading, the cipher and writing overlap. `fill` touches nothing but the source, the
// cipher and its slot; the target, the view and the system stay with the job's thread, so a cancel or
// a write error stops the writing at once. The worker is stopped and joined before the feeder is
// gone: nothing touches the source or the buffers after that. Without a thread (one group, or none
// could be started) each group is filled when it is asked for, as the job did before.
class GroupFeeder {
public:
    // Reads group `index` into slot `slot` and transforms it there; false when the read failed.
    using Fill = std::function<bool(std::size_t slot, std::int64_t index)>;

    GroupFeeder(std::int64_t groups, Fill fill) : groups_(groups), fill_(std::move(fill)) {
        if (groups_ < 2) return;
        try {
            worker_ = std::thread([this] { Work(); });
        } catch (const std::system_error&) {
            // Filled on demand instead.
        }
    }
    ~GroupFeeder() { Stop(); }
    GroupFeeder(const GroupFeeder&) = delete;
    GroupFeeder& operator=(const GroupFeeder&) = delete;

    // Waits for the next group in file order and gives its slot; nullopt when its read failed (every
    // group before it has been handed out). The job's thread waits here no longer than it waited in
    // the read of one group before, and the window's messages keep their place between groups.
    std::optional<std::size_t> Next() {
        const std::int64_t next = consumed_.load();
        if (!worker_.joinable()) {
            if (filled_.load() == next) {
                if (failed_.load() || !fill_(static_cast<std::size_t>(next % kSlots), next)) {
                    failed_.store(true);
                    return std::nullopt;
                }
                filled_.store(next + 1);
            }
            return static_cast<std::size_t>(next % kSlots);
        }
        Await([&] { return filled_.load() > next || failed_.load(); });
        if (filled_.load() > next) return static_cast<std::size_t>(next % kSlots);
        return std::nullopt;
    }

    // The group handed out last is used up; its slot may take another.
    void Release() {
        consumed_.fetch_add(1);
        Wake();
    }

    void Stop() {
        stop_.store(true);
        Wake();
        if (worker_.joinable()) worker_.join();
    }

private:
    void Work() {
        for (std::int64_t index = 0; index < groups_; ++index) {
            Await([&] { return stop_.load() || index - consumed_.load() < static_cast<std::int64_t>(kSlots); });
            if (stop_.load()) return;
            const bool filled = fill_(static_cast<std::size_t>(index % kSlots), index);
            if (filled) {
                filled_.store(index + 1);
            } else {
                failed_.store(true);
            }
            Wake();
            if (!filled) return;
        }
    }

    // Looks for `ready` a while, then sleeps until it holds. A sleeper counts itself under the lock
    // before its last look, and Wake looks at the count after the change it announces (both in one
    // total order): either the sleeper sees the change, or Wake sees the sleeper and wakes it.
    template <typename Ready>
    void Await(Ready ready) {
        const auto until = std::chrono::steady_clock::now() + kLookBeforeSleeping;
        while (!ready()) {
            if (std::chrono::steady_clock::now() >= until) {
                std::unique_lock<std::mutex> lock(mutex_);
                sleepers_.fetch_add(1);
                changed_.wait(lock, ready);
                sleepers_.fetch_sub(1);
                return;
            }
            std::this_thread::yield();
        }
    }

    void Wake() {
        if (sleepers_.load() == 0) return;
        { const std::lock_guard<std::mutex> lock(mutex_); }
        changed_.notify_all();
    }

    const std::int64_t groups_;
    const Fill fill_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<int> sleepers_{0};
    std::atomic<std::int64_t> filled_{0};    // groups read and transformed
    std::atomic<std::int64_t> consumed_{0};  // groups released by the job's thread
    std::atomic<bool> failed_{false};        // the read of group filled_ failed; the worker has ended
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace

// Everything of a job that holds plaintext or key material; wiped when the job ends.
struct CryptJob::Buffers {
    CryptKeys keys;
    std::uint8_t keystream[kChunkBytes] = {};
    std::size_t groupChunks;
    std::vector<std::uint8_t> group;  // kSlots groups of groupChunks chunks
    std::vector<crypto::CbcBuffer> chains;
    crypto::CRijndael dataCipher;
    crypto::CRijndael proofCipher;  // decrypts a target read back for its proof
    // The source's plaintext as it was encrypted, for the proof of its target.
    std::optional<crypto::ContentHash> sourceHash;

    explicit Buffers(std::size_t chunks)
        : groupChunks(chunks), group(kSlots * chunks * kChunkBytes), chains(kSlots * chunks) {
        for (std::size_t i = 0; i < chains.size(); ++i) {
            chains[i] = crypto::CbcBuffer{group.data() + i * kChunkBytes, group.data() + i * kChunkBytes};
        }
    }
    std::uint8_t* Slot(std::size_t slot) { return group.data() + slot * groupChunks * kChunkBytes; }
    std::span<const crypto::CbcBuffer> Chains(std::size_t slot, std::int64_t count) const {
        return {chains.data() + slot * groupChunks, static_cast<std::size_t>(count)};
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
    const auto groupChunksAt = [&](std::int64_t index) { return std::min(groupChunks, chunks - index * groupChunks); };
    {
        // Runs on the feeder's worker: the source, the cipher and the slot alone.
        GroupFeeder feeder((chunks + groupChunks - 1) / groupChunks, [&](std::size_t slot, std::int64_t index) {
            const std::int64_t count = groupChunksAt(index);
            const auto bytes = static_cast<std::size_t>(count) * kChunkBytes;
            std::uint8_t* data = buffers.Slot(slot);
            if (source.Read(data, bytes).status != os::ReadStatus::Ok) return false;
            if (buffers.sourceHash) buffers.sourceHash->Add(data, bytes);
            (void)(encrypt ? crypto::EncryptBuffers(buffers.dataCipher, buffers.Chains(slot, count), kChunkBits)
                           : crypto::DecryptBuffers(buffers.dataCipher, buffers.Chains(slot, count), kChunkBits));
            return true;
        });
        for (std::int64_t done = 0, index = 0; done < chunks; ++index) {
            // The flag changes only inside ProcessMessages, which runs between groups: testing it here
            // is testing it before every chunk that could see it change.
            if (cancelRequested_) return std::nullopt;
            const std::optional<std::size_t> slot = feeder.Next();
            if (!slot) return Problem::ReadError;
            const std::int64_t count = groupChunksAt(index);
            const auto bytes = static_cast<std::size_t>(count) * kChunkBytes;
            if (target.Write(buffers.Slot(*slot), bytes) != bytes) return Problem::WriteError;
            feeder.Release();
            done += count;
            KeepResponsive(done, chunks, false);
        }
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
    const auto groupChunksAt = [&](std::int64_t index) { return std::min(groupChunks, chunks - index * groupChunks); };
    {
        // Reading and decrypting on the feeder's worker, hashing here.
        GroupFeeder feeder((chunks + groupChunks - 1) / groupChunks, [&](std::size_t slot, std::int64_t index) {
            const std::int64_t count = groupChunksAt(index);
            std::uint8_t* data = buffers.Slot(slot);
            if (file->Read(data, static_cast<std::size_t>(count) * kChunkBytes).status != os::ReadStatus::Ok) {
                return false;
            }
            (void)crypto::DecryptBuffers(buffers.proofCipher, buffers.Chains(slot, count), kChunkBits);
            return true;
        });
        for (std::int64_t done = 0, index = 0; done < chunks; ++index) {
            const std::optional<std::size_t> slot = feeder.Next();
            if (!slot) return false;
            const std::int64_t count = groupChunksAt(index);
            hash.Add(buffers.Slot(*slot), static_cast<std::size_t>(count) * kChunkBytes);
            feeder.Release();
            done += count;
            KeepResponsive(done, chunks, false);
        }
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
