// The warning before a free-space wipe that the system's restore points go with the free space.
#pragma once

#include "platform/os/Os.h"

namespace zelvar {

enum class RestoreWarningAnswer { GoOn, Cancel };

inline constexpr const char* kShowRestoreWarning = "showrestorewarning";
inline constexpr std::uint32_t kRestoreWarningStyle =
    os::kMbYesNoCancel | os::kMbIconInformation | os::kMbSystemModal | os::kMbTaskModal | os::kMbTopmost;

// Shows the warning unless the setting holds exactly "0". "Nein" stores "0", so it is not shown
// again, and goes on like "Ja"; "Abbrechen" leaves the setting as it is.
RestoreWarningAnswer AskRestoreWarning(os::Os& system);

}  // namespace zelvar
