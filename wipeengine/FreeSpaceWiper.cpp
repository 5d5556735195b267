// FreeSpaceWiper: fill, records, directory entries and tips per pass; the temp area is cleaned after every pass and on
// every way out.
#include "wipeengine/FreeSpaceWiper.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "wipeengine/NameScrubber.h"
#include "wipeengine/PassVerifier.h"
#include "wipeengine/PassWriter.h"
#include "wipeengine/Paths.h"

namespace wipe {

namespace {

constexpr size_t kSmallestFillChunk = 512;
// While a fill file is written, what is written of it goes to the device every so many bytes.
constexpr uint64_t kFlushAlongBytes = 64ull << 20;

std::u16string Lower(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& c : lower) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return lower;
}

// Our temp files: "zv" (fill), "zr" (records) or "zd" (directory entries), then ".tmp".
bool IsOurTempName(std::u16string_view name) {
    if (!IsPlainName(name)) return false;
    const std::u16string lower = Lower(name);
    if (lower.size() < 7 || lower.compare(lower.size() - 4, 4, u".tmp") != 0) return false;
    return lower.rfind(u"zv", 0) == 0 || lower.rfind(u"zr", 0) == 0 || lower.rfind(u"zd", 0) == 0;
}

std::u16string NumberedName(const char* prefix, uint32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%08u.tmp", prefix, number);
    return U16(name);
}

uint64_t RoundUp(uint64_t value, uint32_t unit) { return value % unit == 0 ? value : value + (unit - value % unit); }

// Removes the temp area on every way out of a wipe, a thrown error included.
class TempAreaGuard {
public:
    TempAreaGuard(WipeFs& fs, std::u16string root) : fs_(fs), root_(std::move(root)) {}
    ~TempAreaGuard() {
        try {
            (void)RemoveFreeSpaceLeftovers(fs_, root_);
        } catch (...) {
        }
    }
    TempAreaGuard(const TempAreaGuard&) = delete;
    TempAreaGuard& operator=(const TempAreaGuard&) = delete;

private:
    WipeFs& fs_;
    std::u16string root_;
};

// Flushes one file on a thread of its own when asked, while it is still being written: the device
// takes the first part of a fill file while the rest is generated and written, instead of all of it
// after the last write. A request while a flush runs is folded into the next one; no flush runs once
// Finish returns (the destructor finishes too), so the file may then be flushed, handed on or closed.
class FlushAlong {
public:
    explicit FlushAlong(WipeFile& file) : file_(file) {}
    ~FlushAlong() { Finish(); }
    FlushAlong(const FlushAlong&) = delete;
    FlushAlong& operator=(const FlushAlong&) = delete;

    void Request() {
        const std::lock_guard<std::mutex> hold(lock_);
        if (closing_) return;
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                return;  // the final flush does it all
            }
        }
        requested_ = true;
        changed_.notify_one();
    }

    void Finish() {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            closing_ = true;
        }
        changed_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Run() {
        for (;;) {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [this] { return requested_ || closing_; });
            if (closing_) return;  // the file's own flush follows
            requested_ = false;
            hold.unlock();
            // Only a head start: what fails here fails the file's own flush after the last write too.
            (void)file_.Flush();
        }
    }

    WipeFile& file_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::thread thread_;
    bool requested_ = false;
    bool closing_ = false;
};

}  // namespace

// Flushes the temp files handed to it on threads of its own and closes them. A flush waits for the
// device, and the engine creates and writes the next files meanwhile: the data area is taken when a
// write lands, not when it is flushed, so the records are filled while the fill's last file still
// goes to the device, and the flushes of the small files overlap each other. Every file handed over
// is flushed and closed once Finish returns (the destructor finishes too), before any temp file is
// removed; a file is never flushed after it was closed.
class FileFlusher {
public:
    FileFlusher() = default;
    ~FileFlusher() { (void)Finish(); }
    FileFlusher(const FileFlusher&) = delete;
    FileFlusher& operator=(const FileFlusher&) = delete;

    // `counts`: a failed flush of this file fails the pass. Waits while many are queued already.
    void Hand(std::unique_ptr<WipeFile> file, bool counts) {
        std::unique_lock<std::mutex> hold(lock_);
        if (threads_.size() < kThreads) {
            try {
                threads_.emplace_back([this] { Run(); });
            } catch (const std::system_error&) {
                // No thread to be had: flushed here, as if there were no flusher.
            }
        }
        if (threads_.empty()) {
            hold.unlock();
            Flushed(*file, counts);
            return;
        }
        changed_.wait(hold, [this] { return queue_.size() < kMaxQueued; });
        queue_.emplace_back(std::move(file), counts);
        changed_.notify_all();
    }

    // True once a counted flush failed.
    [[nodiscard]] bool Failed() {
        const std::lock_guard<std::mutex> hold(lock_);
        return failed_;
    }

    // Waits until every file handed over is flushed and closed; false when a counted flush failed.
    [[nodiscard]] bool Finish() {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            closing_ = true;
        }
        changed_.notify_all();
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
        const std::lock_guard<std::mutex> hold(lock_);
        closing_ = false;
        return !failed_;
    }

private:
    static constexpr size_t kThreads = 4;
    static constexpr size_t kMaxQueued = 128;  // open handles waiting, however many records a drive has

    void Run() {
        for (;;) {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [this] { return !queue_.empty() || closing_; });
            if (queue_.empty()) return;
            auto [file, counts] = std::move(queue_.front());
            queue_.pop_front();
            changed_.notify_all();
            hold.unlock();
            Flushed(*file, counts);
            file.reset();  // closed here, off the engine's thread too
        }
    }

    void Flushed(WipeFile& file, bool counts) {
        if (file.Flush() == FsStatus::Ok || !counts) return;
        const std::lock_guard<std::mutex> hold(lock_);
        failed_ = true;
    }

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::pair<std::unique_ptr<WipeFile>, bool>> queue_;
    std::vector<std::thread> threads_;
    bool closing_ = false;
    bool failed_ = false;
};

bool RemoveFreeSpaceLeftovers(WipeFs& fs, const std::u16string& root) {
    const std::u16string folder = JoinPath(root, kFreeSpaceFolder);
    PathInfo info;
    if (fs.Inspect(folder, info) != FsStatus::Ok || !info.exists) return true;
    if (info.link || !info.directory) return true;  // not ours: never follow or delete it
    std::vector<FolderEntry> entries;
    if (fs.ListFolder(folder, entries) != FsStatus::Ok) return false;
    bool allGone = true;
    for (const FolderEntry& entry : entries) {
        if (entry.info.directory || entry.info.link || !IsOurTempName(entry.name)) continue;
        const std::u16string path = JoinPath(folder, entry.name);
        if (!LiesInside(folder, path)) continue;
        if (fs.RemoveFile(path) != FsStatus::Ok) {
            (void)fs.SetNormalAttributes(path);
            allGone = fs.RemoveFile(path) == FsStatus::Ok && allGone;
        }
    }
    (void)fs.SetNormalAttributes(folder);
    // A folder that still holds something of someone else's stays; our files are gone all the same.
    (void)fs.RemoveFolder(folder);
    return allGone;
}

ItemOutcome FreeSpaceWiper::Wipe(const std::u16string& item) {
    const std::u16string root = DriveRoot(item);
    if (root.empty()) return ItemOutcome::Failed;
    const std::u16string folder = JoinPath(root, kFreeSpaceFolder);
    TempAreaGuard guard(env_.fs, root);
    (void)RemoveFreeSpaceLeftovers(env_.fs, root);
    for (size_t pass = 0; pass < plan_.size(); ++pass) {
        env_.progress.SetPass(static_cast<uint32_t>(pass + 1));
        countTips_ = pass == 0;  // the statistic is of one pass
        const ItemOutcome outcome = RunPass(root, folder, plan_[pass], pass + 1 == plan_.size());
        env_.progress.SetStatus(status::kCleanUp);
        // The drive never stays full between passes.
        const bool cleaned = RemoveFreeSpaceLeftovers(env_.fs, root);
        if (outcome != ItemOutcome::Destroyed) return outcome;
        if (!cleaned) return ItemOutcome::Failed;
    }
    return ItemOutcome::Destroyed;
}

ItemOutcome FreeSpaceWiper::RunPass(const std::u16string& root, const std::u16string& folder,
                                    const PassPattern& pattern, bool last) {
    uint64_t freeAtStart = 0;
    if (env_.fs.FreeSpace(root, freeAtStart) != FsStatus::Ok) return ItemOutcome::Failed;
    const FsStatus created = env_.fs.CreateFolder(folder, true);
    if (created != FsStatus::Ok) return ItemOutcome::Failed;
    nextFile_ = 0;
    const bool verify = last && (options_ & kOptionVerify) != 0;
    // Finished (every handed file flushed and closed) on every way out of the pass, before the temp area goes.
    FileFlusher flusher;
    PassResult result = Fill(folder, pattern, freeAtStart, verify, flusher);
    if (result == PassResult::VerifyFailed) return ItemOutcome::VerifyFailed;
    if (result == PassResult::Done && (options_ & kOptionFreeRecords)) result = FillRecords(folder, pattern, flusher);
    if (result == PassResult::Done && (options_ & kOptionFreeDirEntries)) result = FillDirEntries(folder);
    if (result == PassResult::Done && (options_ & kOptionFreeTips)) result = WipeDriveTips(root, folder, pattern);
    if (!flusher.Finish() && result == PassResult::Done) result = PassResult::Failed;
    // The drive's free space is partly overwritten by then, nothing of its files touched.
    if (result == PassResult::Stopped) return ItemOutcome::Partial;
    if (result == PassResult::Done) return ItemOutcome::Destroyed;
    return result == PassResult::DiskFull ? ItemOutcome::DiskFull : ItemOutcome::Failed;
}

PassResult FreeSpaceWiper::Fill(const std::u16string& folder, const PassPattern& pattern, uint64_t freeAtStart,
                                bool verify, FileFlusher& flusher) {
    env_.progress.SetStatus(status::kFillFree);
    env_.progress.SetItemPercent(0, freeAtStart);
    uint64_t filled = 0;
    // The fill files of a pass to be read back stay open (nobody else may open them) with what was
    // written into each, until they are checked after the fill; on a flash drive, until they are trimmed.
    const bool flash = env_.fs.OnFlashDrive(folder);
    std::vector<std::pair<std::unique_ptr<WipeFile>, PassRecord>> written;
    // A file to be read back or trimmed is flushed here, before that; any other one by the flusher.
    const bool keep = verify || flash;
    for (bool full = false; !full;) {
        if (env_.Stopping()) return PassResult::Stopped;
        if (flusher.Failed()) return PassResult::Failed;
        std::unique_ptr<WipeFile> file;
        const FsStatus status = env_.fs.CreateTemp(JoinPath(folder, NumberedName("zv", nextFile_++)), file);
        if (status == FsStatus::DiskFull) break;
        if (status != FsStatus::Ok) return PassResult::Failed;
        const uint64_t before = filled;
        PassRecord record;
        PassOutcome outcome;
        {
            FlushAlong along(*file);
            uint64_t asked = 0;
            const RecordingScope recording(env_, verify ? &record : nullptr);
            outcome = FillUntilFull(
                env_, *file, kMaxTempFileBytes, pattern, kSmallestFillChunk,
                [&](uint64_t done) {
                    env_.progress.SetItemPercent(before + done, freeAtStart);
                    if (done - asked >= kFlushAlongBytes) {
                        asked = done;
                        along.Request();
                    }
                },
                false);
        }
        filled += outcome.written;
        if (outcome.result == PassResult::Stopped || outcome.result == PassResult::Failed) return outcome.result;
        // A fill file the device refused fails the pass, the one that ended at the full disk too.
        if (keep) {
            if (file->Flush() != FsStatus::Ok) return PassResult::Failed;
            written.emplace_back(std::move(file), std::move(record));
        } else {
            flusher.Hand(std::move(file), true);
        }
        if (outcome.result == PassResult::DiskFull) {
            env_.progress.SetItemPercent(1, 1);
            full = true;
        }
    }
    if (verify) {
        const PassResult checked = VerifyFill(written, filled);
        if (checked != PassResult::Done) return checked;
    }
    // What the fill wrote is of no worth: a flash drive told so can drop the blocks, old copies included.
    if (flash) {
        for (auto& [file, record] : written) {
            std::vector<ByteRange> ranges;
            uint64_t size = 0;
            if (file->Size(size) == FsStatus::Ok && size > 0) ranges.push_back({0, size});
            (void)file->Trim(ranges);
        }
    }
    return PassResult::Done;
}

PassResult FreeSpaceWiper::VerifyFill(std::vector<std::pair<std::unique_ptr<WipeFile>, PassRecord>>& written,
                                      uint64_t filled) {
    const auto passes = static_cast<uint32_t>(plan_.size());
    env_.progress.SetStatus(VerifyStatus(passes, passes));
    env_.progress.SetItemPercent(0, filled);
    uint64_t checked = 0;
    for (auto& [file, record] : written) {
        const uint64_t before = checked;
        if (!VerifyPass(env_, *file, record,
                        [&](uint64_t done) { env_.progress.SetItemPercent(before + done, filled); })) {
            return env_.Stopping() ? PassResult::Stopped : PassResult::VerifyFailed;
        }
        checked += record.Bytes();
    }
    return PassResult::Done;
}

PassResult FreeSpaceWiper::FillRecords(const std::u16string& folder, const PassPattern& pattern, FileFlusher& flusher) {
    env_.progress.SetStatus(status::kFreeRecords);
    for (uint32_t i = 0; i < kMaxSmallFiles; ++i) {
        if (env_.Stopping()) return PassResult::Stopped;
        std::unique_ptr<WipeFile> file;
        if (env_.fs.CreateTemp(JoinPath(folder, NumberedName("zr", i)), file) != FsStatus::Ok) break;
        // Once the data area is full a write may fail; the record itself is taken all the same, and
        // flushed whatever landed in it.
        env_.buffers.BeginPass(pattern, kSmallFileBytes);
        size_t written = 0;
        (void)file->Write(0, env_.buffers.Next(kSmallFileBytes), kSmallFileBytes, written);
        env_.buffers.EndPass();
        env_.progress.AddWritten(written);
        flusher.Hand(std::move(file), false);
    }
    return PassResult::Done;
}

PassResult FreeSpaceWiper::FillDirEntries(const std::u16string& folder) {
    env_.progress.SetStatus(status::kFreeDirEntries);
    std::vector<std::u16string> created;
    PassResult result = PassResult::Done;
    for (uint32_t i = 0; i < kDirEntryFiles; ++i) {
        if (env_.Stopping()) {
            result = PassResult::Stopped;
            break;
        }
        const std::u16string path =
            JoinPath(folder, U16("zd" + RandomName(env_.buffers.Random(), kLongNameLength) + ".tmp"));
        std::unique_ptr<WipeFile> file;
        if (env_.fs.CreateTemp(path, file) != FsStatus::Ok) break;
        created.push_back(path);
    }
    for (const std::u16string& path : created) (void)env_.fs.RemoveFile(path);
    return result;
}

PassResult FreeSpaceWiper::WipeDriveTips(const std::u16string& root, const std::u16string& folder,
                                         const PassPattern& pattern) {
    env_.progress.SetStatus(status::kFreeTips);
    const uint32_t cluster = env_.fs.ClusterSize(root);
    if (cluster == 0) return PassResult::Done;
    const std::u16string skip = Lower(folder);
    std::vector<std::u16string> pending = {root};
    while (!pending.empty()) {
        const std::u16string dir = std::move(pending.back());
        pending.pop_back();
        std::vector<FolderEntry> entries;
        if (env_.fs.ListFolder(dir, entries) != FsStatus::Ok) continue;
        for (const FolderEntry& entry : entries) {
            if (env_.Stopping()) return PassResult::Stopped;
            const std::u16string path = JoinPath(dir, entry.name);
            // A name that leads out of the folder it was listed in is not a file of this walk.
            if (!IsPlainName(entry.name) || !LiesInside(dir, path)) continue;
            if (entry.info.link || entry.info.special || Lower(path) == skip) continue;
            if (entry.info.directory) {
                pending.push_back(path);
            } else if (!entry.info.readOnly && entry.info.size % cluster != 0) {
                WipeTip(path, pattern, cluster);
            }
        }
    }
    return PassResult::Done;
}

void FreeSpaceWiper::WipeTip(const std::u16string& path, const PassPattern& pattern, uint32_t cluster) {
    std::unique_ptr<WipeFile> file;
    if (env_.fs.OpenForTip(path, file) != FsStatus::Ok || !file || file->ReachesElsewhere()) return;
    uint64_t size = 0;
    if (file->Size(size) != FsStatus::Ok || size % cluster == 0) return;
    const size_t tip = static_cast<size_t>(RoundUp(size, cluster) - size);
    env_.buffers.BeginPass(pattern, tip);
    // Patterns restart at the tip: the phase of a three-byte pattern matters nowhere here.
    size_t written = 0;
    const FsStatus wrote = file->Write(size, env_.buffers.Next(tip), tip, written);
    env_.buffers.EndPass();
    if (wrote == FsStatus::Ok) (void)file->Flush();
    // The file keeps its length whatever happened to the write.
    if (file->SetLength(size) == FsStatus::Ok && wrote == FsStatus::Ok && countTips_)
        env_.progress.AddTipBytes(written);
    (void)file->Flush();
}

}  // namespace wipe
