// ContextRegistry: handles count up from 1 and are never reused within a process.
#include "wipeengine/ContextRegistry.h"

namespace wipe {

// Each handle is taken from nextHandle_ under the lock, so concurrent adds get distinct handles,
// starting at 1.
uint32_t ContextRegistry::Add(std::shared_ptr<EngineContext> context) {
    std::lock_guard lock(mutex_);
    const uint32_t handle = nextHandle_++;
    contexts_.emplace(handle, std::move(context));
    return handle;
}

std::shared_ptr<EngineContext> ContextRegistry::Find(uint32_t handle) const {
    std::lock_guard lock(mutex_);
    const auto it = contexts_.find(handle);
    // Returns a copy of the shared pointer, so the context stays alive for the caller even if it
    // is removed in the meantime.
    return it == contexts_.end() ? nullptr : it->second;
}

std::shared_ptr<EngineContext> ContextRegistry::Remove(uint32_t handle) {
    std::lock_guard lock(mutex_);
    const auto it = contexts_.find(handle);
    if (it == contexts_.end()) return nullptr;
    std::shared_ptr<EngineContext> context = std::move(it->second);
    contexts_.erase(it);
    // A removed handle no longer counts as last started; zero means none.
    if (lastStarted_ == handle) lastStarted_ = 0;
    return context;
}

std::vector<std::shared_ptr<EngineContext>> ContextRegistry::All() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<EngineContext>> all;
    // The copies are taken under the lock, so the caller can walk them without holding it.
    for (const auto& [handle, context] : contexts_) all.push_back(context);
    return all;
}

void ContextRegistry::MarkStarted(uint32_t handle) {
    std::lock_guard lock(mutex_);
    lastStarted_ = handle;
}

uint32_t ContextRegistry::LastStarted() const {
    std::lock_guard lock(mutex_);
    return lastStarted_;
}

ContextRegistry& Registry() {
    // Allocated once and never deleted, so no static destructor runs for it at exit.
    static ContextRegistry* registry = new ContextRegistry();
    return *registry;
}

}  // namespace wipe
