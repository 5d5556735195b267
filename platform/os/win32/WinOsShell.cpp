// WinOs: the shell's recycle bin, file operations, execution, change notices and folder browser.
#include "platform/os/win32/WinOs.h"
#include "platform/os/win32/WinText.h"

namespace os::win {
namespace {

// BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE.
constexpr UINT kBrowseFlags = 0x59;

// The longest path the wide calls take.
constexpr DWORD kMaxWidePath = 32768;

// SHChangeNotify's item types: the path forms differ only in their character width.
constexpr std::uint32_t kShcnfTypeMask = 0xFF;
constexpr std::uint32_t kShcnfPathA = 0x1;
constexpr std::uint32_t kShcnfPathW = 0x5;

const wchar_t* OrNull(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

// Opens the folder browser at the process's current folder.
int CALLBACK BrowseCallback(HWND dialog, UINT message, LPARAM, LPARAM startFolder) {
    if (message == BFFM_INITIALIZED) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, startFolder);
    return 0;
}

bool RefusedNul(const std::string& text) {
    if (!HasNul(text)) return false;
    SetLastError(ERROR_INVALID_NAME);
    return true;
}

}  // namespace

std::optional<RecycleBinInfo> WinOs::RecycleBinQuery(const std::string& root) {
    if (RefusedNul(root)) return std::nullopt;
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    const std::wstring wideRoot = Wide(root);
    const HRESULT result = SHQueryRecycleBinW(OrNull(wideRoot), &info);
    if (FAILED(result)) {
        SetLastError(static_cast<DWORD>(result));
        return std::nullopt;
    }
    return RecycleBinInfo{info.i64NumItems, info.i64Size};
}

bool WinOs::RecycleBinEmpty(WindowId owner, const std::string& root, std::uint32_t flags) {
    if (RefusedNul(root)) return false;
    const std::wstring wideRoot = Wide(root);
    const HRESULT result = SHEmptyRecycleBinW(reinterpret_cast<HWND>(owner), OrNull(wideRoot), flags);
    if (FAILED(result)) SetLastError(static_cast<DWORD>(result));
    return SUCCEEDED(result);
}

// The shell calls take no extended paths: their paths go over as the caller spells them.

int WinOs::ShellDelete(const std::vector<std::string>& paths, std::uint16_t flags) {
    // SHFileOperation takes the paths one after the other, each ended by a NUL, the list by a second NUL.
    // A path holding a NUL would split into two: the whole call is refused instead.
    std::wstring list;
    for (const auto& path : paths) {
        if (RefusedNul(path)) return ERROR_INVALID_NAME;
        list += Wide(path);
        list += L'\0';
    }
    list += L'\0';
    SHFILEOPSTRUCTW operation{};
    operation.hwnd = GetForegroundWindow();
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = flags;
    return SHFileOperationW(&operation);
}

bool WinOs::ShellExecute(WindowId owner, const std::string& verb, const std::string& file,
                         const std::string& parameters, const std::string& directory, int showCommand) {
    if (RefusedNul(verb) || RefusedNul(file) || RefusedNul(parameters) || RefusedNul(directory)) return false;
    const std::wstring wideVerb = Wide(verb);
    const std::wstring wideParameters = Wide(parameters);
    const std::wstring wideDirectory = Wide(directory);
    const HINSTANCE result = ShellExecuteW(reinterpret_cast<HWND>(owner), OrNull(wideVerb), Wide(file).c_str(),
                                           OrNull(wideParameters), OrNull(wideDirectory), showCommand);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

void WinOs::ShellChangeNotify(std::int32_t eventId, std::uint32_t flags, const std::string& path) {
    if (path.empty() || RefusedNul(path)) {
        SHChangeNotify(eventId, flags, nullptr, nullptr);
        return;
    }
    // The path goes over wide; a caller's ANSI path type becomes the wide one.
    if ((flags & kShcnfTypeMask) == kShcnfPathA) flags = (flags & ~kShcnfTypeMask) | kShcnfPathW;
    if ((flags & kShcnfTypeMask) == kShcnfPathW) {
        const std::wstring wide = Wide(path);
        SHChangeNotify(eventId, flags, wide.c_str(), nullptr);
        return;
    }
    SHChangeNotify(eventId, flags, path.c_str(), nullptr);
}

std::optional<std::string> WinOs::BrowseForFolder(WindowId owner, const std::string& title) {
    const OleScope ole;
    std::wstring start(kMaxWidePath, L'\0');
    const DWORD startLength = GetCurrentDirectoryW(kMaxWidePath, start.data());
    start.resize(startLength < kMaxWidePath ? startLength : 0);
    wchar_t display[MAX_PATH + 1] = {};
    const std::wstring wideTitle = WideFromAnsi(title);
    BROWSEINFOW info{};
    info.hwndOwner = reinterpret_cast<HWND>(owner);
    info.pszDisplayName = display;
    info.lpszTitle = wideTitle.c_str();
    info.ulFlags = kBrowseFlags;
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    const Pidl chosen(SHBrowseForFolderW(&info));
    if (!chosen.Valid()) return std::nullopt;
    std::wstring path(kMaxWidePath, L'\0');
    if (!SHGetPathFromIDListEx(chosen.Get(), path.data(), kMaxWidePath, GPFIDL_DEFAULT)) return std::nullopt;
    path.resize(path.find(L'\0'));
    return Utf8Path(path);
}

}  // namespace os::win
