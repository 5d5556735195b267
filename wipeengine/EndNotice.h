// The message that tells a window its job has ended, posted by the job's worker.
#pragma once

#include <cstdint>

namespace wipe {

// Posts `message` to `window` with wParam = `context` and lParam = 0, and returns at once (PostMessageW).
void PostJobEnd(std::uintptr_t window, std::uint32_t message, std::uintptr_t context);

#ifndef _WIN32
// Native builds have no windows: a post goes to this hook (none set: nowhere). Tests set it.
using JobEndHook = void (*)(std::uintptr_t window, std::uint32_t message, std::uintptr_t context);
void SetJobEndHook(JobEndHook hook);
#endif

}  // namespace wipe
