// Several files of a job in flight at once: a disk and its journal take many flushes together far better than one after
// another.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "wipeengine/FileShredder.h"
#include "wipeengine/PassBuffers.h"
#include "wipeengine/PassPlan.h"
#include "wipeengine/WipeEnv.h"

namespace wipe {

// Files each written, flushed, truncated, renamed and deleted by one worker, exactly as alone; the
// item shown and the outcomes keep the job's order, and the folder of scrubbed names is flushed
// once, when its last file is done and the job has moved on to another folder.
class FilePool {
public:
    // `workers` threads beside the caller's (fewer when the system refuses more, none for 0 or 1). `items`
    // is the job's list, kept unchanged by the caller while the pool lives; the pool names them by index.
    FilePool(WipeEnv& env, const PassPlan& plan, uint32_t options, const std::vector<std::u16string>& items,
             unsigned workers);
    ~FilePool();
    FilePool(const FilePool&) = delete;
    FilePool& operator=(const FilePool&) = delete;

    // Hands item `index` (given in rising order) to a worker; waits while enough files are in flight.
    void Submit(size_t index, uint64_t expectedSize);
    // Shreds the item on the caller's thread once every file in flight is done (a large file, which
    // gains nothing from company and would make a stop wait for the others).
    void RunHere(size_t index, uint64_t expectedSize);
    // Waits for every file in flight and flushes the folders still owed a flush.
    void Finish();

    // Per item; NotReached for those never handed over.
    [[nodiscard]] const std::vector<ItemOutcome>& Outcomes() const { return outcomes_; }
    [[nodiscard]] unsigned Workers() const { return static_cast<unsigned>(threads_.size()); }

private:
    struct Task {
        size_t index = 0;
        uint64_t expectedSize = 0;
        std::thread::id owner;  // none while it waits in line
        bool done = false;
    };
    struct Folder {
        size_t outstanding = 0;
        bool left = false;      // the job has gone on to another folder
        bool scrubbed = false;  // a name in it was scrubbed: it owes a flush
    };
    struct Worker {
        std::unique_ptr<PassBuffers> buffers;
        std::unique_ptr<WipeEnv> env;
        std::unique_ptr<FileShredder> shredder;
    };

    void Work(Worker& worker);
    // Counts a file into its folder; returns the folder left behind when it owes a flush now. Under the lock.
    std::u16string Enter(const std::u16string& path);
    // Records an outcome; returns the folder to flush now, if any. Under the lock.
    std::u16string Complete(Task& task, ItemOutcome outcome, bool scrubbed);
    void ShowFront();  // under the lock
    void Flush(const std::u16string& folder);

    WipeEnv& env_;
    const std::vector<std::u16string>& items_;
    SpaceLedger ledger_;  // before the shredders that share it
    FileShredder here_;
    std::vector<ItemOutcome> outcomes_;
    std::vector<Worker> workers_;
    std::vector<std::thread> threads_;
    size_t limit_ = 1;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Task> inFlight_;  // in the job's order; the front is the item shown
    size_t nextToStart_ = 0;     // the first task of inFlight_ not yet taken by a worker
    std::map<std::u16string, Folder> folders_;
    std::u16string lastFolder_;
    bool quit_ = false;
};

}  // namespace wipe
