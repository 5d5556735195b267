// Gathers the ZelvarSend processes of one Explorer selection: the first of a switch owns a named mutex and
// a message-only window; those started after it find the window and send their paths with WM_COPYDATA.
#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/win32/UniqueHandle.h"
#include "tools/send/Gather.h"

namespace zelvar_send {
namespace {

constexpr wchar_t kGatherClass[] = L"ZelvarSendGather";
constexpr ULONG_PTR kGatherMagic = 0x5A534731;  // "ZSG1": a message of ours, not any WM_COPYDATA
// Explorer starts the processes of one selection one after another; a pause this long ends the selection.
constexpr DWORD kQuietMs = 700;
constexpr DWORD kLongestGatherMs = 20000;
constexpr DWORD kSendTimeoutMs = 3000;
constexpr DWORD kFindCollectorMs = 5000;

struct Collector {
    std::vector<std::wstring> paths;
    DWORD lastArrival = 0;
    bool closed = false;
};

Collector* collector = nullptr;

LRESULT CALLBACK GatherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA) return DefWindowProcW(window, message, wParam, lParam);
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (collector == nullptr || collector->closed || data == nullptr || data->dwData != kGatherMagic ||
        data->lpData == nullptr || data->cbData % sizeof(wchar_t) != 0) {
        return FALSE;
    }
    const std::wstring text(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
    const std::optional<std::vector<std::wstring>> paths = ReadGatheredPaths(text);
    if (!paths) return FALSE;
    collector->paths.insert(collector->paths.end(), paths->begin(), paths->end());
    collector->lastArrival = GetTickCount();
    return TRUE;
}

std::wstring MutexName(const std::wstring& switchText) {
    std::wstring name = L"Local\\ZelvarSendGather";
    for (wchar_t c : switchText) name += (c == L'/' || c == L'\\') ? L'-' : c;
    return name;
}

// Collects until no path has come for kQuietMs. The window refuses everything once `closed` is set, so a
// sender either was taken into this hand-over or learns that it was not and starts over.
std::vector<std::wstring> Collect(const std::wstring& switchText, std::vector<std::wstring> own) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = GatherProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kGatherClass;
    RegisterClassW(&windowClass);
    Collector state;
    state.paths = std::move(own);
    state.lastArrival = GetTickCount();
    collector = &state;
    HWND window = CreateWindowExW(0, kGatherClass, switchText.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    const DWORD start = GetTickCount();
    while (window != nullptr) {
        const DWORD now = GetTickCount();
        const DWORD quiet = now - state.lastArrival;
        if (quiet >= kQuietMs || now - start >= kLongestGatherMs) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kQuietMs - quiet, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    state.closed = true;
    if (window != nullptr) DestroyWindow(window);
    collector = nullptr;
    return std::move(state.paths);
}

bool SendToCollector(HWND window, const std::vector<std::wstring>& paths) {
    const std::wstring text = GatheredText(paths);
    COPYDATASTRUCT data{};
    data.dwData = kGatherMagic;
    data.cbData = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    data.lpData = const_cast<wchar_t*>(text.data());
    DWORD_PTR accepted = FALSE;
    const LRESULT sent = SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                                             SMTO_ABORTIFHUNG, kSendTimeoutMs, &accepted);
    return sent != 0 && accepted == TRUE;
}

}  // namespace

std::optional<std::vector<std::wstring>> GatherSelection(const std::wstring& switchText,
                                                         const std::vector<std::wstring>& paths) {
    const std::wstring name = MutexName(switchText);
    const DWORD start = GetTickCount();
    for (;;) {
        handles::KernelHandle mutex(CreateMutexW(nullptr, FALSE, name.c_str()));
        const bool first = mutex.Valid() && GetLastError() != ERROR_ALREADY_EXISTS;
        // Without the mutex nothing can be gathered safely: hand over this process's paths alone.
        if (first || !mutex.Valid()) return Collect(switchText, paths);
        mutex.Reset();
        HWND window = FindWindowExW(HWND_MESSAGE, nullptr, kGatherClass, switchText.c_str());
        if (window != nullptr && SendToCollector(window, paths)) return std::nullopt;
        // The collector is still starting or has just closed: try again, as collector if it is gone.
        if (GetTickCount() - start >= kFindCollectorMs) return Collect(switchText, paths);
        Sleep(10);
    }
}

}  // namespace zelvar_send
