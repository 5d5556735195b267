// Enabling the shutdown privilege, shared by Zelvar's after-work actions and Kestrun's restart.
#pragma once

#include <windows.h>

#include "platform/win32/UniqueHandle.h"

namespace handles {

// Opens the process token, enables SeShutdownPrivilege on it and closes it again. False when the
// token cannot be opened, the privilege is unknown, or the token does not hold it: the adjusting
// call succeeds even then and says so only through ERROR_NOT_ALL_ASSIGNED.
[[nodiscard]] inline bool EnableShutdownPrivilege() {
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Receive())) {
        return false;
    }
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid)) {
        return false;
    }
    const BOOL adjusted = AdjustTokenPrivileges(token.Get(), FALSE, &privileges, 0, nullptr, nullptr);
    return adjusted && GetLastError() == ERROR_SUCCESS;
}

}  // namespace handles
