// The system's file-open dialog: filter conversion and the GetOpenFileNameW call.
#include "platform/ui/win32/FileDialog_win.h"

#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/os/win32/WinText.h"

namespace ui::win32 {

namespace {

// Room for long paths; the dialog reports a longer choice as a failure.
constexpr std::size_t kPathBufferSize = 4096;

using GetOpenFileNameFn = BOOL(WINAPI*)(OPENFILENAMEW*);

// Bound when a dialog is first asked for, from the system folder: linked into the program, the dialog
// library and the printing libraries it brings were loaded and set up at every start, and most runs never
// show the dialog.
GetOpenFileNameFn OpenFileNameFunction() {
    static const GetOpenFileNameFn function = []() -> GetOpenFileNameFn {
        wchar_t folder[MAX_PATH] = {};
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return nullptr;
        const HMODULE library = LoadLibraryW((std::wstring(folder, length) + L"\\comdlg32.dll").c_str());
        if (!library) return nullptr;
        return reinterpret_cast<GetOpenFileNameFn>(
            reinterpret_cast<void*>(GetProcAddress(library, "GetOpenFileNameW")));
    }();
    return function;
}

}  // namespace

std::string DialogFilter(const std::string& filter) {
    if (filter.empty()) return std::string(2, '\0');
    std::string converted = filter;
    std::replace(converted.begin(), converted.end(), '|', '\0');
    // A description without its pattern would shift every pair after it; the dialog then shows nothing useful.
    const auto parts = std::count(filter.begin(), filter.end(), '|') + 1;
    if (parts % 2 != 0) converted.push_back('\0');
    converted.push_back('\0');
    converted.push_back('\0');
    return converted;
}

std::optional<std::string> ShowOpenFileDialog(HWND owner, const std::string& title, const std::string& filter,
                                              const std::string& initialDir, const std::string& fileName) {
    using os::win::Wide;
    std::vector<wchar_t> path(kPathBufferSize, L'\0');
    const std::wstring proposed = Wide(fileName);
    proposed.copy(path.data(), std::min(proposed.size(), path.size() - 1));
    const std::wstring filterText = Wide(DialogFilter(filter));
    const std::wstring folder = Wide(initialDir);
    const std::wstring caption = Wide(title);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter.empty() ? nullptr : filterText.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path.data();
    dialog.nMaxFile = static_cast<DWORD>(path.size());
    dialog.lpstrInitialDir = initialDir.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = title.empty() ? nullptr : caption.c_str();
    // The current folder stays where it was: the program works with full paths, but a changed
    // folder would still surprise whoever relies on it.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    const GetOpenFileNameFn getOpenFileName = OpenFileNameFunction();
    if (!getOpenFileName || !getOpenFileName(&dialog)) return std::nullopt;
    return os::win::Utf8(path.data());
}

}  // namespace ui::win32
