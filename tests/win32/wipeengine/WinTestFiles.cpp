// The Wine tests' helpers: plain Win32 calls, nothing of the engine's own code.
#include "tests/win32/wipeengine/WinTestFiles.h"

#include <algorithm>
#include <atomic>

namespace wipe::wintest {

namespace {

// Counts the folders made in this process; the suffix keeps two folders created within the same
// tick apart.
std::atomic<int> folderCounter{0};

template <typename Fn>
void Bind(HMODULE module, const char* name, Fn& fn) {
    // GetProcAddress gives a FARPROC; the cast through void* turns it into the slot's own pointer
    // type. An export that is missing leaves the slot null, which Bound then reports.
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

TempFolder::TempFolder(const std::string& under) {
    std::string base = under;
    // With no folder given, the system temp path is the base.
    if (base.empty()) {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        base = temp;
    }
    // The trailing separator is dropped so the join adds exactly one: "C:\Temp\" and "C:\Temp"
    // both give "C:\Temp\zvtest<pid>_<ticks>_<n>".
    if (!base.empty() && base.back() == '\\') base.pop_back();
    // Wine hands out the same small process ids run after run: the tick count keeps names apart.
    path_ = base + "\\zvtest" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(GetTickCount64()) + "_" +
            std::to_string(folderCounter++);
    RemoveTree(path_);
    CreateDirectoryA(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() { RemoveTree(path_); }

namespace {

// A test folder can hold names the ANSI calls cannot spell (look-alike separators among them, which
// they would turn into real ones): the tree is removed through the wide calls, with "\\?\".
void RemoveTreeWide(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    // Attributes are cleared first, since a read-only entry refuses deletion.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // A reparse point is removed as itself and never entered, so a link's target stays; a
    // directory link fails DeleteFileW and falls through to RemoveDirectoryW.
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY) || (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        if (!DeleteFileW(path.c_str())) RemoveDirectoryW(path.c_str());
        return;
    }
    // Names are gathered and the search handle closed before any recursion, so no handle stays
    // open on the folder while its entries are deleted.
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name != L"." && name != L"..") names.push_back(name);
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    for (const std::wstring& name : names) RemoveTreeWide(path + L"\\" + name);
    // The folder is empty by now only if every child went; otherwise this call fails and the
    // folder stays.
    RemoveDirectoryW(path.c_str());
}

}  // namespace

void RemoveTree(const std::string& path) {
    const int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    // The length counts the terminator: 0 is a failed conversion and 1 an empty path, and both are
    // left alone.
    if (length <= 1) return;
    std::wstring wide(static_cast<std::size_t>(length - 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), length);
    // Paths already starting with two backslashes (UNC or already "\\?\") are used as they are;
    // "C:\x" becomes "\\?\C:\x", which lifts the MAX_PATH limit for deep trees.
    RemoveTreeWide(wide.rfind(L"\\\\", 0) == 0 ? wide : L"\\\\?\\" + wide);
}

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // CREATE_ALWAYS truncates an existing file; nothing else may open it while it is written.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    if (!bytes.empty()) WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // On the device before the test goes on, so that what a test later looks for was really there.
    FlushFileBuffers(h);
    CloseHandle(h);
}

void FlushFolder(const std::string& path) {
    // FILE_FLAG_BACKUP_SEMANTICS lets CreateFileA open a folder, and write access is what
    // FlushFileBuffers needs.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    FlushFileBuffers(h);
    CloseHandle(h);
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    LARGE_INTEGER size{};
    GetFileSizeEx(h, &size);
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty()) ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    // Trimmed to the bytes actually read, so a short read yields a shorter vector rather than
    // trailing zeros.
    bytes.resize(read);
    CloseHandle(h);
    return bytes;
}

bool PathExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::string> ListNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data{};
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

uint64_t FileSizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // A path that cannot be queried reads as size 0, the same as an empty file.
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::vector<uint8_t> MarkedBytes(const std::string& marker, size_t length) {
    std::vector<uint8_t> bytes;
    bytes.reserve(length);
    while (bytes.size() < length) bytes.push_back(static_cast<uint8_t>(marker[bytes.size() % marker.size()]));
    return bytes;
}

bool ContainsBytes(const std::vector<uint8_t>& haystack, const std::string& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

Engine& Engine::Get() {
    // Loaded once, on the first call; if the library does not load, every slot stays null and
    // Bound is false.
    static Engine engine = [] {
        Engine e;
        e.module = LoadLibraryA("zelvar.dll");
        if (e.module == nullptr) return e;
// Expanded once per entry point, binding each slot to the export of the same name.
#define ZV_ENGINE_BIND(name, type, my) Bind(e.module, #name, e.name);
        ZV_ENGINE_ENTRY_POINTS(ZV_ENGINE_BIND)
#undef ZV_ENGINE_BIND
        return e;
    }();
    return engine;
}

bool Engine::Bound() const {
    bool all = module != nullptr;
#define ZV_ENGINE_BOUND(name, type, my) all = all && name != nullptr;
    ZV_ENGINE_ENTRY_POINTS(ZV_ENGINE_BOUND)
#undef ZV_ENGINE_BOUND
    return all;
}

// Each engine step returns 0 on success; the first nonzero one ends the attempt with context 0.
ZvContext Engine::Start(int method, int passes, int options, const std::vector<std::string>& items, int action) {
    ZvContext c = 0;
    if (build_Ex(&c, method, passes, options) != 0) return 0;
    if (setdataaction_(c, action) != 0 || ClearDelItemList_(c) != 0) return 0;
    for (const std::string& item : items) {
        if (AddDelItem_(c, item.c_str(), static_cast<int32_t>(item.size() + 1)) != 0) return 0;
    }
    return beginne_(c) == 0 ? c : 0;
}

bool Engine::Active(ZvContext c) {
    uint8_t active = 0;
    // The call's own result is ignored; if it does not set the flag, the context reads as idle.
    istaktiv_(c, &active);
    return active != 0;
}

void Engine::WaitIdle(ZvContext c) {
    while (Active(c)) Sleep(1);
}

std::vector<std::string> Engine::NotDestroyed(ZvContext c) {
    std::vector<std::string> items;
    uint32_t count = 0;
    nichterfolgreich_Count(c, &count);
    for (uint32_t i = 0; i < count; ++i) {
        char buffer[MAX_PATH * 2];
        int32_t capacity = sizeof buffer;
        // Only entries whose getter succeeds are kept, so the list can be shorter than the count
        // and its positions need not line up with Reasons.
        if (nichterfolgreich_String(c, i, buffer, &capacity) == 0) items.push_back(buffer);
    }
    return items;
}

std::vector<int32_t> Engine::Reasons(ZvContext c) {
    std::vector<int32_t> reasons;
    uint32_t count = 0;
    nichterfolgreich_Count(c, &count);
    for (uint32_t i = 0; i < count; ++i) {
        int32_t reason = 0;
        // A failed call still adds its 0, so this list has one entry per index.
        nichterfolgreich_Grund(c, i, &reason);
        reasons.push_back(reason);
    }
    return reasons;
}

std::string Engine::Text(ZvTextOutFn getter, ZvContext c) {
    char buffer[255];
    int32_t capacity = sizeof buffer;
    // The capacity is passed in bytes; the getter's status is not checked.
    getter(c, buffer, &capacity);
    return buffer;
}

}  // namespace wipe::wintest
