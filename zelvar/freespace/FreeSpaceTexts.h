// The texts and numbers the free-space dialog shows: drive, progress share, title and pass line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zelvar {

// The dialog's after-work list, in the order of its indexes.
inline constexpr std::array<const char*, 4> kFreeSpaceAfterWorkItems = {"Programm beenden", "PC neu starten",
                                                                        "PC ausschalten", "Abmelden"};

// The root ("D:\") of the drive that the drive text's first character names, taken in upper case;
// nothing when that character is no letter.
std::optional<std::string> DriveRoot(const std::string& drive);

// The share of the free space at the start that is used up now, 0 to 100. A start without a known
// free space (below 1) counts as done; free space that grew counts as 0.
int FreeSpacePercent(std::int64_t initialFreeBytes, std::int64_t currentFreeBytes);

// "Zelvar- D:\ 10 %": the task-bar button's text.
std::string FreeSpaceTitle(const std::string& drive, int percent);

// "Durchgang 1 von 3, Dauer: 00:00:05, Restdauer: 01:00:00".
std::string FreeSpacePassLine(std::uint32_t pass, std::uint32_t passes, std::uint32_t elapsedSeconds,
                              std::uint32_t secondsLeft);

// Whole seconds since `startTicks`, counted as the difference of whole seconds of the tick count;
// a tick count that wrapped around in between is still counted forward.
std::uint32_t ElapsedSeconds(std::uint32_t startTicks, std::uint32_t nowTicks);

std::string FreeSpaceCaption(const std::string& drive);

}  // namespace zelvar
