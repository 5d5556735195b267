// Gathers the ZelvarSend processes of one Explorer selection: the first of a switch owns a named mutex and
// a message-only window; those started after it find the window and send their paths with WM_COPYDATA (the
// sender's process id in wParam). The first closes the window when none has come for a moment and no other
// ZelvarSend of the same starter is still running without having sent.
#include <windows.h>
#include <tlhelp32.h>

#include <set>
#include <utility>

#include "platform/win32/UniqueHandle.h"
#include "tools/send/Gather.h"

namespace zelvar_send {
namespace {

constexpr wchar_t kGatherClass[] = L"ZelvarSendGather";
constexpr ULONG_PTR kGatherMagic = 0x5A534731;  // "ZSG1": a message of ours, not any WM_COPYDATA
// Explorer starts the processes of one selection one after another; a pause this long ends the selection
// once no other ZelvarSend of the same starter is still on its way.
constexpr DWORD kQuietMs = 500;
constexpr DWORD kPollMs = 50;
constexpr DWORD kLongestGatherMs = 20000;
constexpr DWORD kSendTimeoutMs = 3000;
constexpr DWORD kFindCollectorMs = 5000;

struct Collector {
    std::vector<std::wstring> paths;
    std::set<DWORD> senders;  // the process ids whose paths were taken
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
    collector->senders.insert(static_cast<DWORD>(wParam));  // the sender passes its process id
    collector->lastArrival = GetTickCount();
    return TRUE;
}

// Other ZelvarSend processes of the same starter (Explorer) that have not handed their paths over yet: on a
// busy machine a process of the selection can take longer than the pause to reach its first line.
bool SiblingsOnTheirWay(const std::set<DWORD>& senders) {
    handles::KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    std::vector<PROCESSENTRY32W> processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        processes.push_back(entry);
    }
    const DWORD self = GetCurrentProcessId();
    const PROCESSENTRY32W* own = nullptr;
    for (const PROCESSENTRY32W& process : processes) {
        if (process.th32ProcessID == self) own = &process;
    }
    if (own == nullptr) return false;
    for (const PROCESSENTRY32W& process : processes) {
        if (process.th32ProcessID != self && process.th32ParentProcessID == own->th32ParentProcessID &&
            _wcsicmp(process.szExeFile, own->szExeFile) == 0 && senders.count(process.th32ProcessID) == 0) {
            return true;
        }
    }
    return false;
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
        if (now - start >= kLongestGatherMs) break;
        if (now - state.lastArrival >= kQuietMs && !SiblingsOnTheirWay(state.senders)) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMs, QS_ALLINPUT);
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
    const LRESULT sent =
        SendMessageTimeoutW(window, WM_COPYDATA, GetCurrentProcessId(), reinterpret_cast<LPARAM>(&data),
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
