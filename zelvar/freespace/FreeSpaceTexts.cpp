// The texts and numbers the free-space dialog shows.
#include "zelvar/freespace/FreeSpaceTexts.h"

#include <algorithm>
#include <limits>

#include "zelvar/shredding/Report.h"

namespace zelvar {

// Only the first character counts: "d:\temp" and "D" both give "D:\", while an empty text or "1:"
// give nothing.
std::optional<std::string> DriveRoot(const std::string& drive) {
    if (drive.empty()) return std::nullopt;
    char letter = drive.front();
    // Lower case is mapped by its offset from 'a', so only the ASCII letters a to z change.
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    return std::string(1, letter) + ":\\";
}

int FreeSpacePercent(std::int64_t initialFreeBytes, std::int64_t currentFreeBytes) {
    // An initial free space of 0, or -1 when it could not be read, counts as done.
    if (initialFreeBytes <= 0) return 100;
    // A current value of -1 (unreadable) makes used one more than the initial space, so the share
    // clamps to 100; example: 1000 at the start, 250 now gives used 750 and 75 %.
    const std::int64_t used = initialFreeBytes - currentFreeBytes;  // current is -1 at the lowest
    constexpr std::int64_t kNoOverflow = std::numeric_limits<std::int64_t>::max() / 100;
    std::int64_t percent = 0;
    // Within this bound 100 * used cannot overflow an int64, so the exact integer division is
    // used.
    if (used > -kNoOverflow && used < kNoOverflow) {
        percent = 100 * used / initialFreeBytes;
    } else {
        // Only drives beyond 90 petabytes get here; the share is the same to the whole percent.
        percent = static_cast<std::int64_t>(100.0L * static_cast<long double>(used) /
                                            static_cast<long double>(initialFreeBytes));
    }
    // Free space that grew makes used negative, which clamps to 0.
    return static_cast<int>(std::clamp<std::int64_t>(percent, 0, 100));
}

std::string FreeSpaceTitle(const std::string& drive, int percent) {
    return "Zelvar- " + drive + " " + std::to_string(percent) + " %";
}

std::string FreeSpacePassLine(std::uint32_t pass, std::uint32_t passes, std::uint32_t elapsedSeconds,
                              std::uint32_t secondsLeft) {
    return "Durchgang " + std::to_string(pass) + " von " + std::to_string(passes) +
           ", Dauer: " + GetLengthString(elapsedSeconds) + ", Restdauer: " + GetLengthString(secondsLeft);
}

// Example: start 1999, now 3001 gives 3 - 1 = 2. After a wrap the raw millisecond difference is
// used: start 4294966296, now 1000 gives 2000 ms, so 2.
std::uint32_t ElapsedSeconds(std::uint32_t startTicks, std::uint32_t nowTicks) {
    if (nowTicks >= startTicks) return nowTicks / 1000 - startTicks / 1000;
    return static_cast<std::uint32_t>(nowTicks - startTicks) / 1000;
}

std::string FreeSpaceCaption(const std::string& drive) {
    return "Freien Speicher auf Laufwerk " + drive + " überschreiben";
}

}  // namespace zelvar
