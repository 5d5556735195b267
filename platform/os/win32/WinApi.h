// The Win32 headers for the system services, minus the A/W macros that would rename the Os methods.
#pragma once

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

// Os has methods of these names; the code below calls the ...A and ...W functions by their full names.
#undef CopyFile
#undef CreateDirectory
#undef DeleteFile
#undef ExitWindows
#undef FindWindow
#undef GetDriveType
#undef LoadLibrary
#undef MessageBox
#undef MessageBoxEx
#undef MoveFile
#undef RegDeleteValue
#undef RemoveDirectory
#undef SendMessage
#undef ShellExecute
