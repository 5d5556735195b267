// The system's random source, used only to seed the fast generator.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wipe {

// Fills `out` with `length` bytes from the operating system's cryptographic source; false if it failed.
[[nodiscard]] bool SystemRandomBytes(uint8_t* out, size_t length);

}  // namespace wipe
