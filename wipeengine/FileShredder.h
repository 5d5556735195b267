// Shredding one file in place: every pass over its data (its cluster tip and streams on request), then truncate, scrub the name, delete.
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

  // `expectedSize` is what the job counted for this file when it started.
  [[nodiscard]] ItemOutcome Shred(const std::string& path, uint64_t expectedSize);

 private:
  struct Target {
    std::unique_ptr<WipeFile> file;
    uint64_t dataLength = 0;   // restored after the passes, before the truncation
    uint64_t wipeLength = 0;   // what each pass writes: the data, and the cluster tip on request
  };

  [[nodiscard]] ItemOutcome RemoveAsLink(const std::string& path, bool directory);
  [[nodiscard]] bool OpenTarget(const std::string& path, uint32_t cluster, Target& target);
  [[nodiscard]] bool OpenStreams(const std::string& path, uint32_t cluster, std::vector<Target>& targets);
  [[nodiscard]] ItemOutcome RunPasses(std::vector<Target>& targets);
  [[nodiscard]] bool TruncateAll(std::vector<Target>& targets);

  WipeEnv& env_;
  const PassPlan& plan_;
  uint32_t options_;
};

}  // namespace wipe
