// Stands in for the AES-NI path on processors that have no such instructions.
#include "zelvar/crypto/AesPath.h"

namespace crypto {

const AesPath* AesNiAesPath() { return nullptr; }

}  // namespace crypto
