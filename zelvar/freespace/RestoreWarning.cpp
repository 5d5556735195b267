// The restore-point warning before a free-space wipe and the setting that silences it.
#include "zelvar/freespace/RestoreWarning.h"

#include "zelvar/settings/ShredderOptions.h"

namespace zelvar {

namespace {

constexpr const char* kWarningText =
    "ACHTUNG: Dies wird auf dem Systemlaufwerk die Systemwiederherstellungspunkte löschen!.\n"
    "Soll dieser Hinweis wieder angezeigt werden?\n\n"
    "Um den Vorgang abzubrechen, klicken Sie 'Abbrechen',\num den Hinweis nicht mehr anzuzeigen, klicken sie auf "
    "'Nein'\nund um den Vorgang fortzusetzen, klicken Sie auf 'Ja'";
}  // namespace

RestoreWarningAnswer AskRestoreWarning(os::Os& system) {
    if (ReadOption(system, kShowRestoreWarning) == "0") {
        return RestoreWarningAnswer::GoOn;
    }
    switch (system.MessageBoxEx(0, kWarningText, "Orvanta", kRestoreWarningStyle, 0)) {
        case os::kIdNo: WriteOption(system, kShowRestoreWarning, "0"); break;
        case os::kIdYes: break;
        default: return RestoreWarningAnswer::Cancel;  // "Abbrechen", or a box that could not be shown
    }
    return RestoreWarningAnswer::GoOn;
}

}  // namespace zelvar
