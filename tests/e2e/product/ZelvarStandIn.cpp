// Stands in for Zelvar.exe beside ZelvarSend.exe: writes what it was handed (its command line, its working
// folder and the clipboard's Unicode text) into received.txt in its folder as UTF-16, then empties the
// clipboard as Zelvar does.
#include <windows.h>

#include <string>

namespace {

std::wstring OwnFolder() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring CurrentFolder() {
    std::wstring folder(32768, L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

// The clipboard text, and empties it; "<none>" when it holds no Unicode text.
std::wstring TakeClipboard() {
    std::wstring text = L"<none>";
    if (!OpenClipboard(nullptr)) return L"<not open>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    EmptyClipboard();
    CloseClipboard();
    return text;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::wstring report = std::wstring(GetCommandLineW()) + L"\n" + CurrentFolder() + L"\n" + TakeClipboard();
    const std::wstring path = OwnFolder() + L"\\received.tmp";
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, report.data(), static_cast<DWORD>(report.size() * sizeof(wchar_t)), &written, nullptr);
    CloseHandle(file);
    // Renamed when complete, so the test never reads half a report.
    MoveFileExW(path.c_str(), (OwnFolder() + L"\\received.txt").c_str(), MOVEFILE_REPLACE_EXISTING);
    return 0;
}
