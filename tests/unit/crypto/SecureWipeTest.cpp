// SecureWipe clears exactly the bytes it is given.
#include "platform/crypto/SecureWipe.h"

#include <gtest/gtest.h>

#include <vector>

// Only bytes 8 to 47 become zero and the rest keep 0xA5. A null pointer with a nonzero size, or a
// size of 0, writes nothing.
TEST(SecureWipeTest, ZeroesExactlyTheGivenRangeAndIgnoresAnEmptyOne) {
    std::vector<unsigned char> buffer(64, 0xA5);
    crypto::SecureWipe(buffer.data() + 8, 40);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        EXPECT_EQ(buffer[i], (i >= 8 && i < 48) ? 0 : 0xA5) << "byte " << i;
    }
    crypto::SecureWipe(nullptr, 16);
    crypto::SecureWipe(buffer.data(), 0);
    EXPECT_EQ(buffer[0], 0xA5);
}
