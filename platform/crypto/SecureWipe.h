// The one way secrets (keys, round keys, digests, keystream) are erased from memory.
#pragma once

#include <cstddef>

namespace crypto {

// Sets size bytes at data to zero. Unlike memset before a buffer dies, the compiler may not drop
// these stores: the function lives in its own translation unit and tells the compiler that the
// memory is read afterwards. A null pointer or a size of 0 does nothing.
void SecureWipe(void* data, std::size_t size) noexcept;

}  // namespace crypto
