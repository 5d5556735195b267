// Names and control identifiers of e2e_sample_app.exe, shared by the program and the driver's tests.
#pragma once

namespace sample {

inline constexpr char kWindowClass[] = "ZelvarE2eSample";
inline constexpr char kTitle[] = "Zelvar E2E Beispiel";
inline constexpr char kPanelClass[] = "ZelvarE2eSamplePanel";
inline constexpr char kMessageCaption[] = "Hinweis  ";
inline constexpr char kQuestionText[] = "Sind Sie sicher, dass Sie die Objekte löschen wollen?";
inline constexpr char kNoticeText[] = "Löschvorgang kann nicht initialisert werden! Programm wird beendet.";
inline constexpr char kEnvironmentName[] = "E2E_SAMPLE_VALUE";

// Arguments: "/late" creates the controls a moment after the window; "/hidden" never shows the window;
// "/exit=N" makes "Beenden" exit with N.
inline constexpr char kLateArgument[] = "/late";
inline constexpr char kHiddenArgument[] = "/hidden";
inline constexpr char kExitArgument[] = "/exit=";

enum ControlId : int {
    kOuterPanel = 100,
    kStatus = 101,
    kCommandLine = 102,
    kWorkingDir = 103,
    kEnvironmentValue = 104,
    kInnerPanel = 105,
    kNextButton = 110,      // progress +10
    kQuestionButton = 111,  // yes/no message box
    kNoticeButton = 112,    // one-button message box, as the program's start-up notices
    kCopyButton = 113,      // puts the edit's text on the clipboard
    kPasteButton = 114,     // takes the clipboard's text into the edit and empties the clipboard
    kDisabledButton = 115,
    kHiddenButton = 116,
    kExitButton = 117,
    kEdit = 120,
    kCombo = 121,     // in the outer panel
    kComboEx = 122,   // in the outer panel
    kCheckBox = 123,  // in the outer panel
    kProgress = 124,
    kListView = 125,  // in the inner panel, itself in the outer one
};

}  // namespace sample
