// Names that Windows reads as devices in any folder: a file "CON" is the console, not a file.
#pragma once

#include <string_view>

namespace kestrun {

// Whether one part of a path names a device: CON, PRN, AUX, NUL, COM1-9, LPT1-9 (also with the
// superscript digits ¹ ² ³), CONIN$ and CONOUT$, in any case, also followed by an extension or by
// blanks and dots ("nul.txt", "Con .x", "COM1. ").
[[nodiscard]] bool IsDeviceName(std::string_view part);

// Whether any part of a path (between separators of either kind) names a device.
[[nodiscard]] bool NamesDevice(std::string_view path);

}  // namespace kestrun
