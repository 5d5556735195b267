// The engine alone on a folder tree, as the program drives it: one job over every file, then each folder removed
// deepest first; driven by compare.sh.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "wipeengine/AnsiText.h"
#include "wipeengine/FastRandom.h"
#include "wipeengine/NameScrubber.h"
#include "wipeengine/Paths.h"
#include "wipeengine/Progress.h"
#include "wipeengine/WipeEnv.h"
#include "wipeengine/WipeFs.h"
#include "wipeengine/WipeJob.h"

namespace {

// Files and folders below `folder`, folders parent first, as the program collects its targets.
bool Collect(wipe::WipeFs& fs, const std::u16string& folder, std::vector<std::u16string>& files,
             std::vector<std::u16string>& folders) {
    // A folder is recorded before anything below it, so the list is parent first and reversing it
    // yields deepest first.
    folders.push_back(folder);
    std::vector<wipe::FolderEntry> entries;
    // A listing failure at any depth makes the whole collection fail.
    if (fs.ListFolder(folder, entries) != wipe::FsStatus::Ok) return false;
    for (const wipe::FolderEntry& e : entries) {
        const std::u16string path = wipe::JoinPath(folder, e.name);
        // A directory that is a link is not descended into; it is handed to the job as an item
        // like a file.
        if (e.info.directory && !e.info.link) {
            if (!Collect(fs, path, files, folders)) return false;
        } else {
            files.push_back(path);
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: smallfiles_bench FOLDER [method passes options files-in-flight]\n");
        return 2;
    }
    wipe::JobOrder order;
    order.action = wipe::kActionFiles;
    // atoi yields 0 for non-numeric text, and absent arguments fall back to the defaults given
    // here.
    order.methodCode = argc > 2 ? std::atoi(argv[2]) : 4;
    order.passCount = argc > 3 ? std::atoi(argv[3]) : 1;
    order.options = argc > 4 ? static_cast<uint32_t>(std::atoi(argv[4])) : 7;
    // filesInFlight is set only when given; otherwise JobOrder's own value stands.
    if (argc > 5) order.filesInFlight = static_cast<unsigned>(std::atoi(argv[5]));
    wipe::WipeFs& fs = wipe::SystemWipeFs();
    // Timing starts before the tree is listed, so the listing is part of the reported seconds.
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::u16string> folders;
    if (!Collect(fs, wipe::AnsiToUtf16(argv[1]), order.items, folders)) {
        std::fprintf(stderr, "cannot list the folder\n");
        return 1;
    }
    wipe::Progress progress;
    std::atomic<bool> stop{false};
    const wipe::JobReport report = wipe::RunJob(fs, order, progress, stop, *wipe::FastRandom::FromSystem());
    // Folder removal uses its own generator, separate from the one given to the job.
    wipe::FastRandom rng = *wipe::FastRandom::FromSystem();
    size_t foldersLeft = 0;
    const bool scrub = (order.options & wipe::kOptionScrubNames) != 0;
    // Folders are removed deepest first after the job has run, so each one should already be empty
    // when it is removed. Any failure counts toward folders_left.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        if (wipe::RemoveEmptyFolder(fs, rng, *it, scrub) != wipe::FsStatus::Ok) ++foldersLeft;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("files=%zu not_destroyed=%zu folders_left=%zu seconds=%.3f\n", order.items.size(),
                report.notDestroyed.size(), foldersLeft, seconds);
    // The exit code is 0 only when every file was destroyed and every folder removed.
    return report.notDestroyed.empty() && foldersLeft == 0 ? 0 : 1;
}
