// The system random source on Linux: getrandom.
#include "wipeengine/RandomSource.h"

#include <sys/random.h>

#include <cerrno>

namespace wipe {

bool SystemRandomBytes(uint8_t* out, size_t length) {
    while (length > 0) {
        const ssize_t got = getrandom(out, length, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += got;
        length -= static_cast<size_t>(got);
    }
    return true;
}

}  // namespace wipe
