// The end of a job posted to the window's queue.
#include <windows.h>

#include "wipeengine/EndNotice.h"

namespace wipe {

void PostJobEnd(std::uintptr_t window, std::uint32_t message, std::uintptr_t context) {
    // A window closed in the meantime refuses the post; nobody is left to tell.
    (void)PostMessageW(reinterpret_cast<HWND>(window), message, static_cast<WPARAM>(context), 0);
}

}  // namespace wipe
