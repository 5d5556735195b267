// Builds the sample program's controls; the handlers live in SampleApp.cpp.
#pragma once

#include <windows.h>

namespace sample {

void RegisterPanelClass(HINSTANCE instance);
void CreateControls(HWND mainWindow);

}  // namespace sample
