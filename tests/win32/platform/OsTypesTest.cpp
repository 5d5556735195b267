// The plain Os value types.
#include "platform/os/OsTypes.h"

#include <gtest/gtest.h>

// RegValue::String stores text as Windows-1252 bytes with the terminating NUL: "Lö" becomes three
// bytes, the umlaut as one byte.
TEST(RegValueTest, StringKeepsWindows1252BytesAndItsNul) {
    const os::RegValue value = os::RegValue::String("Lö");
    EXPECT_EQ(value.type, os::RegType::Sz);
    EXPECT_EQ(value.data, (std::vector<std::uint8_t>{'L', 0xF6, 0}));
}
