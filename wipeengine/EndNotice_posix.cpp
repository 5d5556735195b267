// The end of a job handed to the hook the tests set.
#include <atomic>

#include "wipeengine/EndNotice.h"

namespace wipe {

namespace {
std::atomic<JobEndHook> hook{nullptr};
}  // namespace

void SetJobEndHook(JobEndHook newHook) { hook.store(newHook); }

void PostJobEnd(std::uintptr_t window, std::uint32_t message, std::uintptr_t context) {
    if (const JobEndHook current = hook.load()) current(window, message, context);
}

}  // namespace wipe
