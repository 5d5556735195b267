// Forced into every C++ file of the fuzz build: the GCC vector built-in the engine's ChaCha20 lanes
// use, spelt out for clang (slow and plain, which is all a fuzz build needs of it).
#pragma once
#if defined(__clang__) && defined(__cplusplus)
template <class Vector, class Mask>
inline Vector ZelvarFuzzShuffle(Vector v, Mask mask) {
    constexpr int kLanes = sizeof(Vector) / sizeof(v[0]);
    Vector result = v;
    for (int i = 0; i < kLanes; ++i) result[i] = v[mask[i] & (kLanes - 1)];
    return result;
}
#define __builtin_shuffle ZelvarFuzzShuffle
#endif
