// FilePool: one lock over the line of files in flight; file work runs outside it, the folder flushes too.
#include "wipeengine/FilePool.h"

#include "wipeengine/Paths.h"

namespace wipe {

FilePool::FilePool(WipeEnv& env, const PassPlan& plan, uint32_t options, const std::vector<std::u16string>& items,
                   unsigned workers)
    : env_(env), items_(items), here_(env, plan, options, ledger_), outcomes_(items.size(), ItemOutcome::NotReached) {
    if (workers < 2) return;
    workers_.resize(workers);
    for (Worker& w : workers_) {
        w.buffers = std::make_unique<PassBuffers>(env.buffers.Random().Fork());
        w.env = std::make_unique<WipeEnv>(WipeEnv{env.fs, *w.buffers, env.progress, env.stop});
        w.shredder = std::make_unique<FileShredder>(*w.env, plan, options, ledger_);
    }
    try {
        for (Worker& w : workers_) threads_.emplace_back([this, &w] { Work(w); });
    } catch (...) {
        // Fewer workers then; the files still get done, on those that started or on the caller's thread.
    }
    // A few files waiting beyond those in work, so that no worker idles while the next is handed over.
    limit_ = threads_.size() * 2;
}

FilePool::~FilePool() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
}

std::u16string FilePool::Enter(const std::u16string& path) {
    const std::u16string folder = ParentWithSeparator(path);
    std::u16string flushNow;
    if (folder != lastFolder_) {
        auto it = folders_.find(lastFolder_);
        if (it != folders_.end()) {
            it->second.left = true;
            // Its files may all be done already: the flush is owed now.
            if (it->second.outstanding == 0) {
                if (it->second.scrubbed) flushNow = lastFolder_;
                folders_.erase(it);
            }
        }
    }
    lastFolder_ = folder;
    Folder& f = folders_[folder];
    f.left = false;  // back in a folder it had left: the flush waits for these files too
    ++f.outstanding;
    return flushNow;
}

std::u16string FilePool::Complete(Task& task, ItemOutcome outcome, bool scrubbed) {
    outcomes_[task.index] = outcome;
    task.done = true;
    const std::u16string folder = ParentWithSeparator(items_[task.index]);
    std::u16string flushNow;
    auto it = folders_.find(folder);
    if (it != folders_.end()) {
        it->second.scrubbed = it->second.scrubbed || scrubbed;
        if (--it->second.outstanding == 0 && it->second.left) {
            if (it->second.scrubbed) flushNow = folder;
            folders_.erase(it);
        }
    }
    const bool frontDone = !inFlight_.empty() && inFlight_.front().done;
    while (!inFlight_.empty() && inFlight_.front().done) {
        inFlight_.pop_front();
        --nextToStart_;
    }
    if (frontDone) ShowFront();
    changed_.notify_all();
    return flushNow;
}

void FilePool::ShowFront() {
    if (inFlight_.empty()) return;
    // Until a worker takes it, nobody's steps show for it: they belong to the files behind it.
    env_.progress.SetItem(items_[inFlight_.front().index], inFlight_.front().owner);
}

void FilePool::Flush(const std::u16string& folder) {
    if (!folder.empty()) (void)env_.fs.FlushFolder(folder);
}

void FilePool::Work(Worker& worker) {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return quit_ || nextToStart_ < inFlight_.size(); });
        if (nextToStart_ >= inFlight_.size()) return;  // quit with nothing left in line
        Task& task = inFlight_[nextToStart_++];
        task.owner = std::this_thread::get_id();
        if (&task == &inFlight_.front()) env_.progress.SetOwner(task.owner);
        lock.unlock();
        ItemOutcome outcome = ItemOutcome::NotReached;
        bool scrubbed = false;
        if (!env_.Stopping()) {
            try {
                outcome = worker.shredder->Shred(items_[task.index], task.expectedSize, scrubbed);
            } catch (...) {
                outcome = ItemOutcome::Failed;  // out of memory: this file cannot be vouched for
            }
        }
        lock.lock();
        const std::u16string flushNow = Complete(task, outcome, scrubbed);
        if (!flushNow.empty()) {
            lock.unlock();
            Flush(flushNow);
            lock.lock();
        }
    }
}

void FilePool::Submit(size_t index, uint64_t expectedSize) {
    if (threads_.empty()) {
        RunHere(index, expectedSize);
        return;
    }
    std::u16string flushNow;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return inFlight_.size() < limit_; });
        flushNow = Enter(items_[index]);
        inFlight_.push_back(Task{index, expectedSize, std::thread::id(), false});
        if (inFlight_.size() == 1) ShowFront();
    }
    changed_.notify_all();
    Flush(flushNow);
}

void FilePool::RunHere(size_t index, uint64_t expectedSize) {
    const std::u16string& path = items_[index];
    std::u16string flushNow;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return inFlight_.empty(); });
        flushNow = Enter(path);
    }
    Flush(flushNow);
    env_.progress.SetItem(path);
    bool scrubbed = false;
    ItemOutcome outcome = ItemOutcome::Failed;
    try {
        outcome = here_.Shred(path, expectedSize, scrubbed);
    } catch (...) {
        // As on a worker: out of memory leaves this file unvouched for, and the job goes on with the next.
    }
    std::lock_guard lock(mutex_);
    outcomes_[index] = outcome;
    Folder& f = folders_[ParentWithSeparator(path)];
    f.scrubbed = f.scrubbed || scrubbed;
    --f.outstanding;
}

void FilePool::Finish() {
    std::vector<std::u16string> owed;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return inFlight_.empty(); });
        for (const auto& [folder, state] : folders_) {
            if (state.scrubbed) owed.push_back(folder);
        }
        folders_.clear();
        lastFolder_.clear();
    }
    for (const std::u16string& folder : owed) Flush(folder);
}

}  // namespace wipe
