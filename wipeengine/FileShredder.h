// Shredding one file in place: every pass over its data (its cluster tip and streams on request), then truncate, scrub
// the name, delete.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "wipeengine/PassPlan.h"
#include "wipeengine/WipeEnv.h"

namespace wipe {

class FileShredder {
public:
    FileShredder(WipeEnv& env, const PassPlan& plan, uint32_t options) : env_(env), plan_(plan), options_(options) {}

    // `expectedSize` is what the job counted for this file when it started. `scrubbed` tells that the
    // file's names were scrubbed and removed: its folder must be flushed before the job ends (the
    // caller does that once per folder, not once per file).
    [[nodiscard]] ItemOutcome Shred(const std::u16string& path, uint64_t expectedSize, bool& scrubbed);

private:
    struct Target {
        std::unique_ptr<WipeFile> file;
        uint64_t dataLength = 0;        // restored after the passes, before the truncation
        uint64_t wipeLength = 0;        // what each pass writes: the data, and the cluster tip on request
        std::vector<ByteRange> ranges;  // where each pass writes: all of it, or a sparse file's allocated ranges
        bool sparse = false;
        bool rangesKnown = true;  // false when a sparse file would not tell its allocation
    };

    [[nodiscard]] ItemOutcome RemoveAsLink(const std::u16string& path, bool directory);
    [[nodiscard]] bool OpenTarget(const std::u16string& path, uint32_t cluster, bool sparse, Target& target);
    void ReleaseGrowth(std::vector<Target>& targets);
    [[nodiscard]] bool OpenStreams(const std::u16string& path, uint32_t cluster, std::vector<Target>& targets);
    [[nodiscard]] ItemOutcome RunPasses(std::vector<Target>& targets, bool& diskFull);
    [[nodiscard]] bool TruncateAll(std::vector<Target>& targets);
    [[nodiscard]] uint32_t ClusterOf(const std::u16string& path);

    WipeEnv& env_;
    const PassPlan& plan_;
    uint32_t options_;
    // The files of a job come folder by folder, and a folder lies on one volume: one query each.
    std::u16string clusterFolder_;
    uint32_t clusterSize_ = 0;
};

}  // namespace wipe
