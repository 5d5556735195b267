// The process token: who the program runs as.
#include <windows.h>

#include <sddl.h>

#include "platform/os/win32/WinHandles.h"
#include "platform/os/win32/WinOs.h"

namespace os::win {

std::optional<std::string> WinOs::ProcessUserSid() {
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive())) return std::nullopt;
    DWORD size = 0;
    (void)GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> buffer(size);
    if (!GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return std::nullopt;
    const TOKEN_USER* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
    char* text = nullptr;
    if (!ConvertSidToStringSidA(user->User.Sid, &text) || !text) return std::nullopt;
    std::string sid = text;
    // The SID text comes back in memory the call allocated, so it is copied into `sid` before
    // LocalFree releases it.
    LocalFree(text);
    return sid;
}

}  // namespace os::win
