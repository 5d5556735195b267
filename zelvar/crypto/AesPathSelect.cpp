// Chooses once per run which AES implementation the cipher classes use.
#include "zelvar/crypto/AesPath.h"

namespace crypto {

const AesPath& ActiveAesPath() {
    static const AesPath& chosen = AesNiAesPath() != nullptr ? *AesNiAesPath() : TableAesPath();
    return chosen;
}

}  // namespace crypto
