// Shredding one file in place: every pass over its data (its cluster tip and streams on request), then truncate, scrub
// the name, delete.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wipeengine/PassPlan.h"
#include "wipeengine/PassVerifier.h"
#include "wipeengine/SpaceLedger.h"
#include "wipeengine/StorageMap.h"
#include "wipeengine/WipeEnv.h"

namespace wipe {

class FileShredder {
public:
    // `ledger` is shared by the shredders of one job.
    FileShredder(WipeEnv& env, const PassPlan& plan, uint32_t options, SpaceLedger& ledger)
        : env_(env), plan_(plan), options_(options), ledger_(ledger) {}

    // `expectedSize` is what the job counted for this file when it started. `scrubbed` tells that the
    // file's names were scrubbed and removed: its folder must be flushed before the job ends (the
    // caller does that once per folder, not once per file).
    [[nodiscard]] ItemOutcome Shred(const std::u16string& path, uint64_t expectedSize, bool& scrubbed);

private:
    struct Target {
        std::unique_ptr<WipeFile> file;
        uint64_t dataLength = 0;  // restored after the passes, before the truncation, and after a failure
        StorageMap map;           // where each pass writes
        bool sparse = false;
        // Where the passes fill holes: how far from the start they overwrote, all that a failure may
        // give back (beyond it the old bytes still need their storage).
        uint64_t reached = 0;
    };

    [[nodiscard]] ItemOutcome RemoveAsLink(const std::u16string& path, bool directory);
    [[nodiscard]] FsStatus OpenTarget(const std::u16string& path, bool sparse, Target& target);
    [[nodiscard]] bool MapTargets(std::vector<Target>& targets, uint32_t cluster);
    void ReleaseGrowth(std::vector<Target>& targets);
    [[nodiscard]] FsStatus OpenStreams(const std::u16string& path, std::vector<Target>& targets);
    [[nodiscard]] ItemOutcome RunPasses(std::vector<Target>& targets);
    [[nodiscard]] ItemOutcome VerifyTargets(std::vector<Target>& targets, const std::vector<PassRecord>& records);
    [[nodiscard]] ItemOutcome Overwrite(const std::u16string& path, uint64_t expectedSize,
                                        std::vector<Target>& targets);
    [[nodiscard]] FsStatus TruncateAll(std::vector<Target>& targets);
    void TrimOnFlash(const std::u16string& path, std::vector<Target>& targets);
    [[nodiscard]] uint32_t ClusterOf(const std::u16string& path);

    WipeEnv& env_;
    const PassPlan& plan_;
    uint32_t options_;
    SpaceLedger& ledger_;
    // The files of a job come folder by folder, and a folder lies on one volume: one query each.
    std::u16string clusterFolder_;
    uint32_t clusterSize_ = 0;
};

}  // namespace wipe
