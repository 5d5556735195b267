// WinOs: the shell's recycle bin, file operations, execution, change notices and folder browser.
#include "platform/os/win32/WinOs.h"

namespace os::win {
namespace {

// BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE.
constexpr UINT kBrowseFlags = 0x59;

const char* OrNull(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

// Opens the folder browser at the process's current folder.
int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM, LPARAM startFolder) {
    if (message == BFFM_INITIALIZED) SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, startFolder);
    return 0;
}

}  // namespace

std::optional<RecycleBinInfo> WinOs::RecycleBinQuery(const std::string& root) {
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    const HRESULT result = SHQueryRecycleBinA(OrNull(root), &info);
    if (FAILED(result)) {
        SetLastError(static_cast<DWORD>(result));
        return std::nullopt;
    }
    return RecycleBinInfo{info.i64NumItems, info.i64Size};
}

bool WinOs::RecycleBinEmpty(WindowId owner, const std::string& root, std::uint32_t flags) {
    const HRESULT result = SHEmptyRecycleBinA(reinterpret_cast<HWND>(owner), OrNull(root), flags);
    if (FAILED(result)) SetLastError(static_cast<DWORD>(result));
    return SUCCEEDED(result);
}

int WinOs::ShellDelete(const std::vector<std::string>& paths, std::uint16_t flags) {
    // SHFileOperation takes the paths one after the other, each ended by a NUL, the list by a second NUL.
    std::string list;
    for (const auto& path : paths) {
        list += path;
        list += '\0';
    }
    list += '\0';
    SHFILEOPSTRUCTA operation{};
    operation.hwnd = GetForegroundWindow();
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = flags;
    return SHFileOperationA(&operation);
}

bool WinOs::ShellExecute(WindowId owner, const std::string& verb, const std::string& file,
                         const std::string& parameters, const std::string& directory, int showCommand) {
    const HINSTANCE result = ShellExecuteA(reinterpret_cast<HWND>(owner), OrNull(verb), file.c_str(),
                                           OrNull(parameters), OrNull(directory), showCommand);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void WinOs::ShellChangeNotify(std::int32_t eventId, std::uint32_t flags, const std::string& path) {
    SHChangeNotify(eventId, flags, OrNull(path), nullptr);
}

std::optional<std::string> WinOs::BrowseForFolder(WindowId owner, const std::string& title) {
    const OleScope ole;
    char start[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof start, start);
    char display[MAX_PATH + 1] = {};
    BROWSEINFOA info{};
    info.hwndOwner = reinterpret_cast<HWND>(owner);
    info.pszDisplayName = display;
    info.lpszTitle = title.c_str();
    info.ulFlags = kBrowseFlags;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(start);
    const Pidl chosen(SHBrowseForFolderA(&info));
    if (!chosen.Valid()) return std::nullopt;
    char path[MAX_PATH + 1] = {};
    if (!SHGetPathFromIDListA(chosen.Get(), path)) return std::nullopt;
    return std::string(path);
}

}  // namespace os::win
