// Pass plans of the four method codes and the fill of fixed patterns.
#include "wipeengine/PassPlan.h"

#include <algorithm>
#include <cstring>

namespace wipe {

// Built once, on the first call, as a function-local static and returned by reference, so every
// caller shares one table. MakePassPlan copies all 27 entries between two runs of four random
// passes, giving 35 passes.
const std::vector<PassPattern>& GutmannFixedPatterns() {
    static const std::vector<PassPattern> table = {
        PassPattern::Byte(0x55),
        PassPattern::Byte(0xAA),
        PassPattern::Triple(0x92, 0x49, 0x24),
        PassPattern::Triple(0x49, 0x24, 0x92),
        PassPattern::Triple(0x24, 0x92, 0x49),
        PassPattern::Byte(0x00),
        PassPattern::Byte(0x11),
        PassPattern::Byte(0x22),
        PassPattern::Byte(0x33),
        PassPattern::Byte(0x44),
        PassPattern::Byte(0x55),
        PassPattern::Byte(0x66),
        PassPattern::Byte(0x77),
        PassPattern::Byte(0x88),
        PassPattern::Byte(0x99),
        PassPattern::Byte(0xAA),
        PassPattern::Byte(0xBB),
        PassPattern::Byte(0xCC),
        PassPattern::Byte(0xDD),
        PassPattern::Byte(0xEE),
        PassPattern::Byte(0xFF),
        PassPattern::Triple(0x92, 0x49, 0x24),
        PassPattern::Triple(0x49, 0x24, 0x92),
        PassPattern::Triple(0x24, 0x92, 0x49),
        PassPattern::Triple(0x6D, 0xB6, 0xDB),
        PassPattern::Triple(0xB6, 0xDB, 0x6D),
        PassPattern::Triple(0xDB, 0x6D, 0xB6),
    };
    return table;
}

namespace {

void AppendRandom(PassPlan& plan, int count) {
    for (int i = 0; i < count; ++i) plan.push_back(PassPattern::Random());
}

// Adds three passes: the character, its bitwise complement, then random bytes. For example, 0x3C
// is followed by 0xC3.
void AppendDodE(PassPlan& plan, uint8_t character) {
    plan.push_back(PassPattern::Byte(character));
    plan.push_back(PassPattern::Byte(static_cast<uint8_t>(~character)));
    plan.push_back(PassPattern::Random());
}

}  // namespace

PassPlan MakePassPlan(int methodCode, int passCount, const DodCharacters& chars) {
    PassPlan plan;
    switch (methodCode) {
        case kMethodGutmann: {
            AppendRandom(plan, 4);
            const auto& fixed = GutmannFixedPatterns();
            plan.insert(plan.end(), fixed.begin(), fixed.end());
            AppendRandom(plan, 4);
            break;
        }
        // Adds seven passes: an (E) block of `first`, the single (C) pass of `single`, then an (E)
        // block of `second`.
        case kMethodDodEce:
            AppendDodE(plan, chars.first);
            plan.push_back(PassPattern::Byte(chars.single));
            AppendDodE(plan, chars.second);
            break;
        case kMethodDodE: AppendDodE(plan, chars.first); break;
        case kMethodRandom:
            if (passCount >= 1 && passCount <= kMaxRandomPasses) AppendRandom(plan, passCount);
            break;
        default: break;
    }
    return plan;
}

void FillPattern(const PassPattern& pattern, uint8_t* buffer, size_t length) {
    // A one-byte pattern holds its byte in all three slots, so the same three-byte seed serves
    // both kinds. When length is below 3, only that many bytes are written and the loop never
    // runs.
    size_t filled = std::min<size_t>(3, length);
    for (size_t i = 0; i < filled; ++i) buffer[i] = pattern.bytes[i];
    // Doubling copies keep every copied block a multiple of 3 long, so the phase never slips.
    while (filled < length) {
        // Each copy reads from offset 0 and writes at `filled`, which is a multiple of 3 before
        // every copy. For length 10: 3 bytes are copied to reach 6, then 4 to reach 10, and byte 9
        // repeats byte 0.
        const size_t n = std::min(filled, length - filled);
        std::memcpy(buffer + filled, buffer, n);
        filled += n;
    }
}

}  // namespace wipe
