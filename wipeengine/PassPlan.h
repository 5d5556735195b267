// The overwrite plan of each method: which pattern every pass writes, as data apart from the write loop.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "wipeengine/WipeEngineApi.h"

namespace wipe {

// One pass: random bytes, or a fixed pattern of one to three bytes repeated from offset 0 on.
struct PassPattern {
    bool random = false;
    uint8_t length = 0;
    std::array<uint8_t, 3> bytes{};

    static PassPattern Random() { return {true, 0, {}}; }
    static PassPattern Byte(uint8_t b) { return {false, 1, {b, b, b}}; }
    static PassPattern Triple(uint8_t a, uint8_t b, uint8_t c) { return {false, 3, {a, b, c}}; }
    friend bool operator==(const PassPattern&, const PassPattern&) = default;
};

using PassPlan = std::vector<PassPattern>;

inline constexpr int kMethodGutmann = 1;
inline constexpr int kMethodDodEce = 2;
inline constexpr int kMethodDodE = 3;
inline constexpr int kMethodRandom = 4;
inline constexpr int kMaxRandomPasses = ZV_MAX_PASSES;

// The characters the DoD schemes write: the (E) character (its complement follows it), the single
// character of (C), and the (E) character of the second (E) block of the 7-pass scheme. Chosen at
// random per job so that no pass writes a predictable byte.
struct DodCharacters {
    uint8_t first = 0;
    uint8_t single = 0;
    uint8_t second = 0;
};

// The plan of a method code; empty for an unknown code or a random pass count outside 1..kMaxRandomPasses. The
// pass count is used by the random method only: the named schemes always have their own count.
[[nodiscard]] PassPlan MakePassPlan(int methodCode, int passCount, const DodCharacters& chars);

// The 27 fixed patterns of Gutmann's table, passes 5 to 31.
[[nodiscard]] const std::vector<PassPattern>& GutmannFixedPatterns();

// Fills `buffer` with a fixed pattern as it lies at file offset 0 (callers keep every write offset a
// multiple of 3 so the same buffer serves each chunk).
void FillPattern(const PassPattern& pattern, uint8_t* buffer, size_t length);

}  // namespace wipe
