// Zeroing that dead-store elimination cannot remove.
#include "platform/crypto/SecureWipe.h"

#include <cstring>

namespace crypto {

void SecureWipe(void* data, std::size_t size) noexcept {
    if (data == nullptr || size == 0) {
        return;
    }
    std::memset(data, 0, size);
    // The empty statement claims to read the memory behind data, so the stores above must happen.
    __asm__ __volatile__("" : : "r"(data) : "memory");
}

}  // namespace crypto
