// The system random source on Windows: BCryptGenRandom with the system's preferred generator.
#include "wipeengine/RandomSource.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>

namespace wipe {

bool SystemRandomBytes(uint8_t* out, size_t length) {
    while (length > 0) {
        const ULONG chunk = static_cast<ULONG>(std::min<size_t>(length, 1u << 20));
        if (BCryptGenRandom(nullptr, out, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) return false;
        out += chunk;
        length -= chunk;
    }
    return true;
}

}  // namespace wipe
