// Our best-fit table against the system's own conversion to Windows-1252, unit by unit.
#include "platform/text/BestFit1252.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/text/Encoding.h"

namespace {

// What WideCharToMultiByte(1252, 0, ...) makes of the units: best fit on, '?' for the rest.
std::string SystemSpelling(const std::u16string& units) {
    std::string bytes(units.size() * 2 + 1, '\0');
    const int written =
        WideCharToMultiByte(1252, 0, reinterpret_cast<const wchar_t*>(units.data()), static_cast<int>(units.size()),
                            bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return bytes;
}

TEST(BestFit1252WinTest, MatchesTheSystemForEveryUnitOfTheBasicMultilingualPlane) {
    int differences = 0;
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;  // halves of pairs: below
        const std::u16string units(1, static_cast<char16_t>(unit));
        const std::string ours = text::Utf8ToWindows1252BestFit(text::Utf16ToUtf8(units));
        const std::string system = SystemSpelling(units);
        if (ours != system && ++differences <= 20) {
            // In the form of the table's entries, so a difference can be taken over after checking it.
            char entry[32];
            std::snprintf(entry, sizeof entry, "{0x%04X, 0x%02X}", static_cast<unsigned>(unit),
                          system.empty() ? 0u : static_cast<unsigned char>(system[0]));
            ADD_FAILURE() << "system: " << entry
                          << ", ours: " << (ours.empty() ? -1 : static_cast<unsigned char>(ours[0]));
        }
    }
    EXPECT_EQ(differences, 0);
}

TEST(BestFit1252WinTest, MatchesTheSystemForWholePasswords) {
    const std::u16string passwords[] = {
        u"\u043F\u0430\u0440\u043E\u043B\u044C",
        u"\u65E5\u672C\u8A9E\u3067",
        u"\u0100bcd",
        u"Schl\u00FCssel \u00C4\u00DF \u20AC5 \u00AB\u0152\u00BB \u2013 Pa\u00DF",
        u"\xD83D\xDE00x\u00E4",
    };
    for (const std::u16string& password : passwords) {
        EXPECT_EQ(text::Utf8ToWindows1252BestFit(text::Utf16ToUtf8(password)), SystemSpelling(password));
    }
}

}  // namespace
