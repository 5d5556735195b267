// Checks ZelvarSend's arguments and builds the clipboard text; no system calls, so it is tested natively.
#include "tools/send/SendRequest.h"

#include <algorithm>
#include <array>

namespace zelvar_send {
namespace {

// Only the tasks that take their objects from the clipboard: the recycle-bin and free-space tasks
// need no selection, and anything else on Zelvar's command line would become text behind its switch.
constexpr std::array<const wchar_t*, 4> kSwitches = {L"/TweakShredder/", L"/decrypt/", L"/encrypt/", L"/split/"};

bool HasControlCharacter(const std::wstring& text) {
    return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; });
}

}  // namespace

SendRequest ParseSendArguments(const std::vector<std::wstring>& arguments) {
    SendRequest request;
    if (arguments.empty()) return request;
    const std::wstring& first = arguments.front();
    if (std::none_of(kSwitches.begin(), kSwitches.end(), [&](const wchar_t* known) { return first == known; })) {
        request.status = SendStatus::UnknownSwitch;
        return request;
    }
    request.switchText = first;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::wstring& path = arguments[i];
        if (path.empty()) continue;
        if (HasControlCharacter(path)) {
            request.status = SendStatus::BadPath;
            request.paths.clear();
            return request;
        }
        request.paths.push_back(path);
    }
    request.status = request.paths.empty() ? SendStatus::NoPaths : SendStatus::Ok;
    return request;
}

std::wstring ClipboardText(const std::vector<std::wstring>& paths) {
    std::size_t length = 0;
    for (const std::wstring& path : paths) length += path.size() + 2;
    std::wstring text;
    text.reserve(length);
    for (const std::wstring& path : paths) {
        text += path;
        text += L"\r\n";
    }
    return text;
}

bool IsVerbatimPath(const std::wstring& path) {
    return path.rfind(L"\\\\?\\", 0) == 0 || path.rfind(L"\\\\.\\", 0) == 0;
}

}  // namespace zelvar_send
