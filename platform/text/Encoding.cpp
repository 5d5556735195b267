// UTF-8, UTF-16 and Windows-1252 conversions written out, so native tests and Windows agree.
#include "platform/text/Encoding.h"

#include <array>

#include "platform/os/WinPath.h"

namespace text {

namespace {

// U+FFFD, what every malformed UTF-8 sequence or lone surrogate decodes to.
constexpr char32_t kReplacement = 0xFFFD;

// The Windows-1252 characters of bytes 0x80 to 0x9F; undefined bytes keep their C1 value.
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes 0x80 to 0x9F go through the table, so 0x80 gives U+20AC; every other byte is the code
// point of the same value.
char32_t FromWindows1252(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte;
}

// The byte that spells `c`, or 0 when Windows-1252 has none (NUL itself is handled by the caller).
unsigned char ToWindows1252(char32_t c) {
    // ASCII and 0xA0 to 0xFF are the same values in both forms; anything else is searched in the
    // table, which holds only five C1 controls (0x81, 0x8D, 0x8F, 0x90, 0x9D).
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) return static_cast<unsigned char>(0x80 + i);
    }
    return 0;
}

// Decodes one code point at `pos` and advances it; malformed input gives U+FFFD and one byte.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos, bool& valid) {
    const unsigned char lead = static_cast<unsigned char>(s[pos]);
    valid = true;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    // The lead byte's pattern sets the length and keeps its payload bits: 0xE2 matches 1110xxxx,
    // giving length 3 and c = 0x2.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    }
    // A stray continuation byte or a lead of 0xF8 and above leaves length 0; that or a truncated
    // sequence consumes just the lead byte.
    if (length == 0 || pos + static_cast<std::size_t>(length) > s.size()) {
        ++pos;
        valid = false;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(s[pos + static_cast<std::size_t>(i)]);
        // Only the lead is skipped, so the offending byte is decoded again next time as a possible
        // lead of its own.
        if ((next & 0xC0) != 0x80) {
            ++pos;
            valid = false;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Rejects overlong forms (0xC0 0x80 spells 0, below the minimum 0x80), values past U+10FFFF
    // and surrogate halves.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        valid = false;
        return kReplacement;
    }
    pos += static_cast<std::size_t>(length);
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    // Only valid scalar values reach the shared encoder; anything else is written as U+FFFD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    winpath::detail::AppendUtf8(out, c);
}

}  // namespace

std::u32string Utf8ToUtf32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    bool valid = true;
    // The validity flag is not consulted; malformed input simply contributes U+FFFD.
    for (std::size_t pos = 0; pos < utf8.size();) out += DecodeUtf8(utf8, pos, valid);
    return out;
}

std::string Utf32ToUtf8(std::u32string_view utf32) {
    std::string out;
    out.reserve(utf32.size());
    for (char32_t c : utf32) AppendUtf8(out, c);
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    bool valid = true;
    for (std::size_t pos = 0; pos < bytes.size();) {
        // Stops at the first malformed sequence; an empty text counts as valid.
        DecodeUtf8(bytes, pos, valid);
        if (!valid) return false;
    }
    return true;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    bool valid = true;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = DecodeUtf8(utf8, pos, valid);
        if (c < 0x10000) {
            out += static_cast<char16_t>(c);
        } else {
            // Above the BMP the value is split into a surrogate pair: U+1F600 leaves 0xF600,
            // giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        // A high surrogate joins only with a low one right after it; any unpaired half becomes
        // U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string Windows1252ToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (char byte : ansi) AppendUtf8(out, FromWindows1252(static_cast<unsigned char>(byte)));
    return out;
}

std::string Utf8ToWindows1252(std::string_view utf8, bool* lossless) {
    std::string out;
    out.reserve(utf8.size());
    bool all = true;
    bool valid = true;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t c = DecodeUtf8(utf8, pos, valid);
        const unsigned char byte = ToWindows1252(c);
        // NUL legitimately maps to byte 0, so only a nonzero character without a byte counts as
        // lost; malformed input also gives '?'.
        if ((byte == 0 && c != 0) || !valid) {
            out += '?';
            all = false;
        } else {
            out += static_cast<char>(byte);
        }
    }
    if (lossless) *lossless = all;
    return out;
}

bool FitsWindows1252(std::string_view utf8) {
    bool lossless = true;
    (void)Utf8ToWindows1252(utf8, &lossless);
    return lossless;
}

char32_t UpperCodePoint(char32_t c) { return winpath::UpperCodePoint(c); }

std::string UpperUtf8(std::string_view utf8) {
    std::u32string points = Utf8ToUtf32(utf8);
    // Each code point is mapped on its own; malformed bytes have already become U+FFFD here.
    for (char32_t& c : points) c = UpperCodePoint(c);
    return Utf32ToUtf8(points);
}

std::string UpperUtf8KeepingMalformed(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    bool valid = true;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t start = pos;
        const char32_t c = DecodeUtf8(bytes, pos, valid);
        if (valid) {
            AppendUtf8(out, UpperCodePoint(c));
        } else {
            // Only the lead byte of a malformed run is copied: for 0xC3 0x28, 0xC3 is kept and '('
            // is then decoded and upper-cased as itself.
            out += bytes[start];
        }
    }
    return out;
}

}  // namespace text
