// Contents for the encryption tests: deterministic bytes of any length.
#pragma once

#include <cstdint>
#include <string>

namespace crypt_test {

// Deterministic bytes of any length; `seed` makes different contents.
inline std::string Pattern(std::size_t size, unsigned seed = 1) {
    std::string bytes(size, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

}  // namespace crypt_test
