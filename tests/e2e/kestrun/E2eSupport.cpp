// Helpers of the Kestrun end-to-end tests, on the Win32 API.
#include "tests/e2e/kestrun/E2eSupport.h"

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kestrun::e2e {
namespace {

// The value under this key is the list of moves the system carries out at its next start; both
// helpers below read or rewrite it as a whole.
constexpr const wchar_t* kSessionManagerKey = L"System\\CurrentControlSet\\Control\\Session Manager";
constexpr const wchar_t* kPendingRenamesValue = L"PendingFileRenameOperations";

// Converts in two calls: the first only measures the wide length, the second fills a string of
// exactly that size, so no terminator is stored. Empty input returns early because a zero input
// length is not accepted by the conversion call.
std::wstring Widen(std::string_view text, UINT codePage) {
    if (text.empty()) {
        return {};
    }
    const int size = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

using RecordedPair = std::pair<std::wstring, std::wstring>;

// Lower case, one backslash where there were several, no "\??\" or "!\??\" in front.
std::wstring Comparable(std::wstring path) {
    for (const std::wstring_view prefix : {std::wstring_view(L"!\\??\\"), std::wstring_view(L"\\??\\")}) {
        if (path.compare(0, prefix.size(), prefix) == 0) {
            path.erase(0, prefix.size());
            break;
        }
    }
    std::wstring result;
    for (const wchar_t c : path) {
        // Drops a backslash that directly follows another. For example, "C:\\A\\\b" gives
        // "c:\a\b".
        if (c == L'\\' && !result.empty() && result.back() == L'\\') {
            continue;
        }
        result.push_back(static_cast<wchar_t>(std::towlower(c)));
    }
    return result;
}

// The trailing backslash makes "c:\w\case\x" match the folder "c:\w\case" but not "c:\w\case2\x"
// or the folder itself. The folder is widened with the ANSI code page, as narrow paths given to
// the ...A calls are.
bool IsBelow(const std::wstring& recordedSource, const std::string& folder) {
    const std::wstring prefix = Comparable(Widen(folder, CP_ACP)) + L"\\";
    return Comparable(recordedSource).compare(0, prefix.size(), prefix) == 0;
}

// Replaces the whole value with the given pairs, and an empty list deletes the value instead of
// writing an empty one. If the key cannot be opened for writing, nothing changes and nothing is
// reported.
void WritePendingRenames(const std::vector<RecordedPair>& renames) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
        return;
    }
    if (renames.empty()) {
        RegDeleteValueW(key, kPendingRenamesValue);
    } else {
        std::wstring list;
        for (const RecordedPair& rename : renames) {
            // Each path gets its own zero, so a deletion with an empty destination is a lone zero.
            // The final zero closes the list, so the pair ("a", "") becomes "a\0\0\0".
            list.append(rename.first).push_back(L'\0');
            list.append(rename.second).push_back(L'\0');
        }
        list.push_back(L'\0');
        // The size is in bytes and counts every terminator.
        RegSetValueExW(key, kPendingRenamesValue, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(list.data()),
                       static_cast<DWORD>(list.size() * sizeof(wchar_t)));
    }
    RegCloseKey(key);
}

bool TokenPrivilegesContain(HANDLE token, const LUID& wanted) {
    DWORD size = 0;
    // This call only asks for the needed size; it fails on the empty buffer but fills size.
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    if (size == 0 || !GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size)) {
        return true;  // unknown counts as held: the caller must not rely on its absence
    }
    const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
        const LUID& luid = privileges->Privileges[i].Luid;
        // Compares the two parts of the LUID one by one. Attributes are not checked, so a listed
        // privilege counts whether it is enabled or not.
        if (luid.LowPart == wanted.LowPart && luid.HighPart == wanted.HighPart) {
            return true;
        }
    }
    return false;
}

// A failed lookup yields nothing. TokenHoldsShutdownPrivilege treats that as held, and the other
// callers treat it as failure.
std::optional<LUID> ShutdownPrivilege() {
    LUID luid{};
    if (!LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &luid)) {
        return std::nullopt;
    }
    return luid;
}

std::vector<RecordedPair> RecordedRenames() {
    DWORD size = 0;
    // The first read only asks the size in bytes. A missing value gives an empty list, the same as
    // no scheduled moves.
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kSessionManagerKey, kPendingRenamesValue, RRF_RT_REG_MULTI_SZ, nullptr,
                     nullptr, &size) != ERROR_SUCCESS) {
        return {};
    }
    // One spare character of room; afterwards the string is trimmed to the byte count the second
    // read reports.
    std::wstring list(size / sizeof(wchar_t) + 1, L'\0');
    if (RegGetValueW(HKEY_LOCAL_MACHINE, kSessionManagerKey, kPendingRenamesValue, RRF_RT_REG_MULTI_SZ, nullptr,
                     list.data(), &size) != ERROR_SUCCESS) {
        return {};
    }
    list.resize(size / sizeof(wchar_t));
    // Pairs of strings, each ended by a zero; an empty destination (a deletion) is a string too.
    std::vector<std::wstring> strings;
    size_t start = 0;
    // Splits at each zero, so "a\0b\0\0" gives "a", "b" and "". Characters after the last zero end
    // no string and are dropped.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == L'\0') {
            strings.push_back(list.substr(start, i - start));
            start = i + 1;
        }
    }
    std::vector<RecordedPair> renames;
    // Reads the strings two by two; an odd string left at the end is ignored.
    for (size_t i = 0; i + 1 < strings.size(); i += 2) {
        if (!strings[i].empty()) {  // what follows the last pair is terminators only
            renames.emplace_back(strings[i], strings[i + 1]);
        }
    }
    return renames;
}

}  // namespace

std::string WindowsPathOf(std::string_view unixPath) {
    // The test prefix has no drive on the host's root: Wine itself names the drive holding the path.
    using DosFileNameFn = wchar_t*(CDECL*)(const char* unixPath);
    // Outside Wine the export is missing, so the path comes back unchanged.
    const HMODULE kernel = GetModuleHandleA("kernel32.dll");
    const auto toDos = kernel == nullptr ? nullptr
                                         : reinterpret_cast<DosFileNameFn>(reinterpret_cast<void*>(
                                               GetProcAddress(kernel, "wine_get_dos_file_name")));
    const std::string unix(unixPath);
    wchar_t* dos = toDos == nullptr ? nullptr : toDos(unix.c_str());
    if (dos == nullptr) {
        return unix;
    }
    // Length -1 includes the terminating zero in the count, and the resize below removes it. The
    // buffer Wine returned is freed on the process heap.
    const int size = WideCharToMultiByte(1252, 0, dos, -1, nullptr, 0, nullptr, nullptr);
    std::string path(size > 0 ? size : 1, '\0');
    WideCharToMultiByte(1252, 0, dos, -1, path.data(), size, nullptr, nullptr);
    path.resize(path.size() - 1);
    HeapFree(GetProcessHeap(), 0, dos);
    return path;
}

// Binary mode and truncation replace the whole content; failures are not reported.
void WriteFileText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Nothing only when the file cannot be opened; an empty file gives "".
std::optional<std::string> ReadFileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Files and folders both count.
bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// This overload throws on failure, unlike RemoveTree, which ignores errors.
void CreateFolders(const std::string& path) { std::filesystem::create_directories(path); }

// A missing path is not an error here.
void RemoveTree(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

// FALSE lets the copy overwrite an existing target.
void CopyFileOver(const std::string& from, const std::string& to) { CopyFileA(from.c_str(), to.c_str(), FALSE); }

OwnedHandle LockFile(const std::string& path) {
    return OwnedHandle(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
}

std::optional<ChildProcess> ChildProcess::Start(const std::string& commandLine, HANDLE token) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Copied because both create calls may write into the command-line buffer.
    std::string mutableLine = commandLine;
    const BOOL started = token != nullptr ? CreateProcessAsUserA(token, nullptr, mutableLine.data(), nullptr, nullptr,
                                                                 FALSE, 0, nullptr, nullptr, &startup, &info)
                                          : CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0,
                                                           nullptr, nullptr, &startup, &info);
    if (!started) {
        return std::nullopt;
    }
    // Only the process handle is kept, so the thread handle is closed at once.
    CloseHandle(info.hThread);
    return ChildProcess(info.hProcess, info.dwProcessId);
}

std::optional<DWORD> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    // A timeout or a failed wait both give nothing.
    if (WaitForSingleObject(process_.Get(), static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.Get(), &code);
    return code;
}

// A zero timeout only polls and never blocks.
bool ChildProcess::HasExited() const { return WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; }

ChildProcess::~ChildProcess() {
    // A child still running is ended with a fixed code and awaited up to five seconds, so it is
    // gone before its handle closes.
    if (process_.Valid() && !HasExited()) {
        TerminateProcess(process_.Get(), 99);
        WaitForSingleObject(process_.Get(), 5000);
    }
}

HWND FindMessageBoxOf(DWORD processId) {
    struct Search {
        DWORD processId;
        HWND found;
    } search{processId, nullptr};
    // The callback captures nothing, as it must to become a plain function pointer, so its state
    // travels through LPARAM. Returning FALSE stops at the first match.
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            // Longer class names are cut to fit and can then never equal "#32770".
            char className[16] = {};
            GetClassNameA(window, className, sizeof className);
            if (owner == s->processId && std::string_view(className) == "#32770" && IsWindowVisible(window)) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring WindowTextOf(HWND window) {
    // One extra character for the terminator. The resize keeps only what was copied, which also
    // covers text that got shorter meanwhile.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring FromWindows1252(std::string_view text) { return Widen(text, 1252); }

// Posting returns at once, so the test keeps running while the other process handles the click.
void PressButton(HWND dialog, int buttonId) { PostMessageW(GetDlgItem(dialog, buttonId), BM_CLICK, 0, 0); }

OwnedHandle TokenWithoutShutdownPrivilege() {
    const std::optional<LUID> luid = ShutdownPrivilege();
    HANDLE own = nullptr;
    if (!luid || !OpenProcessToken(GetCurrentProcess(), TOKEN_ALL_ACCESS, &own)) {
        return {};
    }
    const OwnedHandle ownToken(own);
    LUID_AND_ATTRIBUTES removed{*luid, 0};
    HANDLE restricted = nullptr;
    // Deletes just the one privilege and keeps the rest of the token. The own token handle closes
    // when ownToken goes out of scope.
    if (!CreateRestrictedToken(ownToken.Get(), 0, 0, nullptr, 1, &removed, 0, nullptr, &restricted)) {
        return {};
    }
    return OwnedHandle(restricted);
}

bool TokenHoldsShutdownPrivilege(HANDLE token) {
    const std::optional<LUID> luid = ShutdownPrivilege();
    return !luid || TokenPrivilegesContain(token, *luid);
}

bool EnablingShutdownPrivilegeIsRefused(HANDLE token) {
    const std::optional<LUID> luid = ShutdownPrivilege();
    HANDLE duplicate = nullptr;
    // Works on a duplicate, so the token passed in keeps its privileges.
    if (!luid || !DuplicateTokenEx(token, TOKEN_ALL_ACCESS, nullptr, SecurityImpersonation, TokenPrimary, &duplicate)) {
        return false;
    }
    const OwnedHandle owned(duplicate);
    TOKEN_PRIVILEGES privileges{};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0] = {*luid, SE_PRIVILEGE_ENABLED};
    const BOOL adjusted = AdjustTokenPrivileges(owned.Get(), FALSE, &privileges, 0, nullptr, nullptr);
    // AdjustTokenPrivileges reports success even when the privilege is absent and signals that
    // only through the last error, so both checks are needed.
    return adjusted && GetLastError() == ERROR_NOT_ALL_ASSIGNED;
}

std::wstring ComparablePath(std::string_view path) { return Comparable(Widen(path, CP_ACP)); }

std::vector<PendingRename> PendingRenamesUnder(const std::string& folder) {
    std::vector<PendingRename> renames;
    for (const RecordedPair& recorded : RecordedRenames()) {
        if (IsBelow(recorded.first, folder)) {
            renames.push_back(
                {Comparable(recorded.first), Comparable(recorded.second), recorded.second.compare(0, 1, L"!") == 0});
        }
    }
    return renames;
}

void RemovePendingRenamesUnder(const std::string& folder) {
    std::vector<RecordedPair> renames = RecordedRenames();
    const size_t before = renames.size();
    std::erase_if(renames, [&folder](const RecordedPair& rename) { return IsBelow(rename.first, folder); });
    // The registry is rewritten only when something was removed; an empty remainder deletes the
    // value.
    if (renames.size() != before) {
        WritePendingRenames(renames);
    }
}

}  // namespace kestrun::e2e
