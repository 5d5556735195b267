// The engine's contexts by handle, shared by every exported entry point.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "wipeengine/EngineContext.h"

namespace wipe {

class ContextRegistry {
public:
    [[nodiscard]] uint32_t Add(std::shared_ptr<EngineContext> context);
    [[nodiscard]] std::shared_ptr<EngineContext> Find(uint32_t handle) const;
    // Takes the context out; the caller stops it and lets it go.
    [[nodiscard]] std::shared_ptr<EngineContext> Remove(uint32_t handle);
    [[nodiscard]] std::vector<std::shared_ptr<EngineContext>> All() const;
    void MarkStarted(uint32_t handle);
    [[nodiscard]] uint32_t LastStarted() const;

private:
    mutable std::mutex mutex_;
    std::map<uint32_t, std::shared_ptr<EngineContext>> contexts_;
    uint32_t nextHandle_ = 1;
    uint32_t lastStarted_ = 0;
};

// The process's registry. It is never destroyed: at process exit the worker threads are already
// gone, and joining them from a static destructor would hang.
[[nodiscard]] ContextRegistry& Registry();

}  // namespace wipe
