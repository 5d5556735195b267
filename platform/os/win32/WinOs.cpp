// WinOs: process, registry, clipboard, message boxes, desktop windows, power, time and libraries.
#include "platform/os/win32/WinOs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>

#include "platform/os/SystemOs.h"
#include "platform/os/win32/WinText.h"
#include "platform/win32/ShutdownPrivilege.h"

namespace os {

// On this platform the system services are always a WinOs, owned by the caller.
std::unique_ptr<Os> CreateSystemOs() { return std::make_unique<win::WinOs>(); }

namespace win {
namespace {

// Maps each RegRoot to its predefined HKEY.
HKEY RootKey(RegRoot root) {
    switch (root) {
        case RegRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
        case RegRoot::CurrentUser: return HKEY_CURRENT_USER;
        case RegRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
        case RegRoot::Users: return HKEY_USERS;
        case RegRoot::CurrentConfig: return HKEY_CURRENT_CONFIG;
        case RegRoot::DynData: return HKEY_DYN_DATA;
    }
    // A value outside the enumerators falls back to the current user's hive.
    return HKEY_CURRENT_USER;
}

// Registry calls return their error instead of setting it; keep it where LastError looks.
bool Registry(LSTATUS status) {
    // The status is stored even on success, so a successful registry call leaves the last error at
    // 0 rather than at some older code.
    SetLastError(static_cast<DWORD>(status));
    return status == ERROR_SUCCESS;
}

// On failure the returned RegKey is not Valid and the open's error is in the last error. An empty
// key opens a new handle to the root itself.
RegKey OpenKey(RegRoot root, const std::string& key, REGSAM access) {
    RegKey opened;
    Registry(RegOpenKeyExA(RootKey(root), key.c_str(), 0, access, opened.Receive()));
    return opened;
}

// FindWindowA treats a null class or title as "any", so an empty string here means no filter on
// that part.
const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// Each field is cut to 16 bits for SYSTEMTIME.
SYSTEMTIME ToSystemTime(const LocalTime& time) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(time.year);
    st.wMonth = static_cast<WORD>(time.month);
    st.wDayOfWeek = static_cast<WORD>(time.weekday);
    st.wDay = static_cast<WORD>(time.day);
    st.wHour = static_cast<WORD>(time.hour);
    st.wMinute = static_cast<WORD>(time.minute);
    st.wSecond = static_cast<WORD>(time.second);
    st.wMilliseconds = static_cast<WORD>(time.millisecond);
    return st;
}

}  // namespace

// Makes up to 10 attempts and sleeps 10 ms after each failure, so an opener busy for the whole
// time costs about 100 ms before IsOpen reports false. A null owner ties the clipboard to the
// current task.
ClipboardSession::ClipboardSession(HWND owner) {
    // Another program may hold the clipboard for a moment; give it a few chances.
    for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
        open_ = OpenClipboard(owner) != FALSE;
        if (!open_) ::Sleep(10);
    }
}

ClipboardSession::~ClipboardSession() {
    if (open_) {
        // CloseClipboard may overwrite the last error. Restoring it keeps the code of the work
        // done inside the session for LastError.
        const DWORD error = GetLastError();
        CloseClipboard();
        SetLastError(error);
    }
}

// --- Process ---

std::string WinOs::CommandLine() {
    // The wide command line is converted to UTF-8, so arguments outside the ANSI code page
    // survive. The null check gives an empty string instead.
    const wchar_t* line = GetCommandLineW();
    return line ? Utf8(line) : "";
}

void WinOs::ExitProcess(std::uint32_t exitCode) { ::ExitProcess(exitCode); }

std::string WinOs::ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        // When the buffer is too small, GetModuleFileNameW truncates and returns the buffer size.
        // A length equal to the size therefore means "try larger", and only a shorter length is
        // complete.
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return "";
        if (length < path.size()) {
            path.resize(length);
            return Utf8Path(path);
        }
        // The buffer doubles each round: 260, then 520, then 1040 characters, until the path fits.
        path.resize(path.size() * 2);
    }
}

std::uint32_t WinOs::LastError() { return GetLastError(); }

// --- Registry ---

std::optional<RegValue> WinOs::RegRead(RegRoot root, const std::string& key, const std::string& name) {
    // A key that cannot be opened gives nullopt, with the open's error already in the last error.
    const RegKey opened = OpenKey(root, key, KEY_READ);
    if (!opened.Valid()) return std::nullopt;
    RegValue value;
    DWORD type = 0;
    DWORD size = 0;
    // The first call passes no buffer and only learns the type and the size in bytes.
    LSTATUS status = RegQueryValueExA(opened.Get(), name.c_str(), nullptr, &type, nullptr, &size);
    // The value may grow between the two calls; ask again until the buffer holds it.
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        // Reached on the size query's success or on ERROR_MORE_DATA, which updates size to what is
        // needed now. Any other status, such as a missing value, leaves the loop and is stored at
        // the end.
        value.data.resize(size);
        status = RegQueryValueExA(opened.Get(), name.c_str(), nullptr, &type, value.data.data(), &size);
        if (status == ERROR_SUCCESS) {
            value.data.resize(size);
            value.type = static_cast<RegType>(type);
            return value;
        }
    }
    Registry(status);
    return std::nullopt;
}

// The value name goes through WideFromAnsi, the same as MessageBox's text, while the returned text
// is UTF-8. The wide call is what lets a value of any Unicode text come back unchanged.
std::optional<std::string> WinOs::RegReadText(RegRoot root, const std::string& key, const std::string& name) {
    const RegKey opened = OpenKey(root, key, KEY_READ);
    if (!opened.Valid()) return std::nullopt;
    const std::wstring wideName = WideFromAnsi(name);
    std::vector<wchar_t> data;
    DWORD type = 0;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(opened.Get(), wideName.c_str(), nullptr, &type, nullptr, &size);
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        // Checked on every round. REG_DWORD, REG_MULTI_SZ and other types fail with
        // ERROR_UNSUPPORTED_TYPE instead of being read as text.
        if (type != REG_SZ && type != REG_EXPAND_SZ) {
            SetLastError(ERROR_UNSUPPORTED_TYPE);
            return std::nullopt;
        }
        // Room for every byte the value holds, an odd count included, and a terminator.
        data.resize((size + sizeof(wchar_t) - 1) / sizeof(wchar_t) + 1);
        // The last element is kept out of the capacity, so a slot stays free past the data.
        // Example: 7 bytes gives (7+1)/2+1 = 5 elements and a capacity of 8 bytes.
        DWORD capacity = static_cast<DWORD>((data.size() - 1) * sizeof(wchar_t));
        status = RegQueryValueExW(opened.Get(), wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                                  &capacity);
        // The type is checked again because the value may have been rewritten between the calls. A
        // success with another type loops back to the check above and fails there.
        if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ)) {
            // The stored text need not end with its NUL, and may hold one before its end.
            data.resize(capacity / sizeof(wchar_t));
            const auto end = std::find(data.begin(), data.end(), L'\0');
            return Utf8(std::wstring(data.begin(), end));
        }
        // On ERROR_MORE_DATA, capacity holds the size the value has now, and the next round sizes
        // the buffer from it.
        size = capacity;
    }
    Registry(status);
    return std::nullopt;
}

// RegCreateKeyExA opens the key or creates it, along with any missing keys on its path. The bytes
// are stored exactly as given, under the caller's type.
bool WinOs::RegWrite(RegRoot root, const std::string& key, const std::string& name, const RegValue& value) {
    RegKey created;
    if (!Registry(RegCreateKeyExA(RootKey(root), key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                  created.Receive(), nullptr))) {
        return false;
    }
    return Registry(RegSetValueExA(created.Get(), name.c_str(), 0, static_cast<DWORD>(value.type), value.data.data(),
                                   static_cast<DWORD>(value.data.size())));
}

// The text is stored as REG_SZ through the wide call, so RegReadText returns it unchanged. The
// value name goes through WideFromAnsi, the same as on reading.
bool WinOs::RegWriteText(RegRoot root, const std::string& key, const std::string& name, const std::string& utf8) {
    RegKey created;
    if (!Registry(RegCreateKeyExA(RootKey(root), key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                                  created.Receive(), nullptr))) {
        return false;
    }
    // Example: "abc" becomes 3 wide characters plus the NUL, which is 8 bytes.
    const std::wstring text = Wide(utf8);
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));  // with its NUL
    return Registry(RegSetValueExW(created.Get(), WideFromAnsi(name).c_str(), 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(text.c_str()), bytes));
}

// A key counts as existing only when it opens for reading, so one that refuses read access reports
// false.
bool WinOs::RegKeyExists(RegRoot root, const std::string& key) { return OpenKey(root, key, KEY_READ).Valid(); }

bool WinOs::RegDeleteValue(RegRoot root, const std::string& key, const std::string& name) {
    const RegKey opened = OpenKey(root, key, KEY_SET_VALUE);
    // KEY_SET_VALUE is the access that deleting a value needs. If the open fails, its error stays
    // in the last error.
    return opened.Valid() && Registry(RegDeleteValueA(opened.Get(), name.c_str()));
}

bool WinOs::RegDeleteSubkey(RegRoot root, const std::string& key, const std::string& subkey) {
    // RegDeleteKeyA removes only a subkey that has no subkeys of its own; a deeper tree makes this
    // call fail.
    const RegKey opened = OpenKey(root, key, KEY_READ);
    return opened.Valid() && Registry(RegDeleteKeyA(opened.Get(), subkey.c_str()));
}

std::optional<std::vector<std::string>> WinOs::RegSubkeys(RegRoot root, const std::string& key) {
    const RegKey opened = OpenKey(root, key, KEY_READ);
    if (!opened.Valid()) return std::nullopt;
    std::vector<std::string> names;
    char name[256];  // key names are at most 255 characters
    for (DWORD index = 0;; ++index) {
        // Reset on every round: it goes in as the buffer size, including the NUL, and comes back
        // as the name's length without it.
        DWORD length = sizeof name;
        const LSTATUS status = RegEnumKeyExA(opened.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        // The end of the enumeration is the normal way out of the loop, not a failure.
        if (status == ERROR_NO_MORE_ITEMS) break;
        if (!Registry(status)) return std::nullopt;
        // The name is built from its returned length, so no terminator search is needed.
        names.emplace_back(name, length);
    }
    // The list comes back with the last error at 0, as every registry success leaves it through
    // Registry.
    SetLastError(ERROR_SUCCESS);
    return names;
}

// --- Clipboard ---

std::optional<std::string> WinOs::ClipboardText() {
    // A null owner is enough for reading. If the clipboard stays busy through every attempt, the
    // result is nullopt.
    const ClipboardSession clipboard(nullptr);
    if (!clipboard.IsOpen()) return std::nullopt;
    // Windows offers text in both forms; only the Unicode one holds every name.
    if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        const GlobalView view(GetClipboardData(CF_UNICODETEXT));
        if (view.Data() == nullptr) return std::nullopt;
        const auto* text = static_cast<const wchar_t*>(view.Data());
        // The length is bounded by the block's size, so text without a terminator is not read past
        // the block.
        return Utf8(std::wstring_view(text, wcsnlen(text, view.Size() / sizeof(wchar_t))));
    }
    if (!IsClipboardFormatAvailable(CF_TEXT)) return std::nullopt;
    const GlobalView view(GetClipboardData(CF_TEXT));
    if (view.Data() == nullptr) return std::nullopt;
    const char* text = static_cast<const char*>(view.Data());
    // The narrow form is read as Windows-1252, whatever the system's code page, to match how the
    // rest of the program treats ANSI text.
    return text::Windows1252ToUtf8(std::string_view(text, strnlen(text, view.Size())));
}

void WinOs::ClipboardEmpty() {
    const ClipboardSession clipboard(nullptr);
    if (clipboard.IsOpen()) EmptyClipboard();
}

bool WinOs::ClipboardSetText(const std::string& text) {
    // Set as Unicode text; Windows makes the CF_TEXT form for programs that ask for it.
    const std::wstring wide = Wide(text);
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    // SetClipboardData takes only movable global memory. Example: "hi" needs (2+1)*2 = 6 bytes,
    // the NUL included.
    GlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory.Valid()) return false;
    {
        // The view unlocks the block when this scope ends, before the block is handed to the
        // clipboard. A failed lock returns false, and GlobalMemory then frees the block.
        const GlobalView view(memory.Get());
        if (view.Data() == nullptr) return false;
        std::memcpy(view.Data(), wide.c_str(), bytes);
    }
    // EmptyClipboard makes the opener's window the owner, and SetClipboardData wants one. It goes again at
    // once: an owner that pumps no messages would hold up every later EmptyClipboard of other programs.
    const WindowHandle owner(
        CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr));
    if (!owner.Valid()) return false;
    // Declared after the owner window, so the session closes the clipboard before the window is
    // destroyed.
    const ClipboardSession clipboard(owner.Get());
    if (!clipboard.IsOpen() || !EmptyClipboard()) return false;
    if (SetClipboardData(CF_UNICODETEXT, memory.Get()) == nullptr) return false;
    // On any earlier return the block is still owned here and is freed. After a successful
    // SetClipboardData it must not be freed.
    memory.Release();  // the clipboard owns it now
    return true;
}

// --- Message boxes ---

int WinOs::MessageBoxEx(WindowId owner, const std::string& text, const std::string& caption, std::uint32_t style,
                        std::uint16_t languageId) {
    // Text and caption both go through WideFromAnsi; languageId is passed through unchanged.
    return MessageBoxExW(reinterpret_cast<HWND>(owner), WideFromAnsi(text).c_str(), WideFromAnsi(caption).c_str(),
                         style, languageId);
}

int WinOs::MessageBox(WindowId owner, const std::string& text, const std::string& caption, std::uint32_t style) {
    return MessageBoxW(reinterpret_cast<HWND>(owner), WideFromAnsi(text).c_str(), WideFromAnsi(caption).c_str(), style);
}

int WinOs::MessageBoxExUtf8(WindowId owner, const std::string& textUtf8, const std::string& caption,
                            std::uint32_t style, std::uint16_t languageId) {
    // Only the text is taken as UTF-8; the caption is converted as it is in MessageBoxEx.
    return MessageBoxExW(reinterpret_cast<HWND>(owner), Wide(textUtf8).c_str(), WideFromAnsi(caption).c_str(), style,
                         languageId);
}

// --- Desktop windows ---

WindowId WinOs::ForegroundWindow() { return reinterpret_cast<WindowId>(GetForegroundWindow()); }

Point WinOs::CursorPos() {
    POINT point{};
    // If the position cannot be read, a default Point comes back instead.
    if (!GetCursorPos(&point)) return {};
    return {static_cast<int>(point.x), static_cast<int>(point.y)};
}

// SM_CXSCREEN and SM_CYSCREEN give the primary display's size in pixels.
Size WinOs::ScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

WindowId WinOs::FindWindow(const std::string& className, const std::string& title) {
    return reinterpret_cast<WindowId>(FindWindowA(OrNull(className), OrNull(title)));
}

std::intptr_t WinOs::SendMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    // SendMessageA waits until the target window has handled the message, and returns its result.
    return SendMessageA(reinterpret_cast<HWND>(window), message, wParam, lParam);
}

// --- Power ---

bool WinOs::EnableShutdownPrivilege() { return handles::EnableShutdownPrivilege(); }

// A shutdown or restart is refused without the shutdown privilege, so EnableShutdownPrivilege must
// succeed first.
bool WinOs::ExitWindows(std::uint32_t flags, std::uint32_t reason) { return ExitWindowsEx(flags, reason) != FALSE; }

OsVersion WinOs::Version() {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    // On failure the result is a default OsVersion.
    if (!GetVersionExA(&info)) return {};
    return {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber, info.dwPlatformId};
}

// --- Time and locale ---

std::uint32_t WinOs::TickCount() { return GetTickCount(); }

// The :: prefix calls the system's Sleep, not this member of the same name. ExitProcess above and
// the Sleep in ClipboardSession do the same.
void WinOs::Sleep(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

// Returns true when input arrived within the time. A timeout or a failed wait gives false.
bool WinOs::WaitForMessages(std::uint32_t milliseconds) {
    // MWMO_INPUTAVAILABLE: a message that a peek has seen but left in the queue wakes the wait too.
    return MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds, QS_ALLINPUT | QS_POSTMESSAGE, MWMO_INPUTAVAILABLE) ==
           WAIT_OBJECT_0;
}

LocalTime WinOs::Now() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    // The braces fill LocalTime in its member order: year, month, day, weekday, hour, minute,
    // second, millisecond.
    return {st.wYear, st.wMonth, st.wDay, st.wDayOfWeek, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

std::string WinOs::DateTimeText(const LocalTime& time) {
    const SYSTEMTIME st = ToSystemTime(time);
    char date[128];
    // Uses the user's short date form. The fallback has a two-digit day and month and a four-digit
    // year, each zero-padded.
    if (GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, sizeof date) == 0) {
        // A date the locale cannot format still gets written, in the German form.
        std::snprintf(date, sizeof date, "%02d.%02d.%04d", time.day, time.month, time.year);
    }
    std::string text = date;
    // A time of exactly midnight, to the millisecond, prints as the date alone. Any later time
    // adds the clock, and the clock shows no milliseconds.
    if (time.hour == 0 && time.minute == 0 && time.second == 0 && time.millisecond == 0) return text;
    char clock[128];
    if (GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, nullptr, clock, sizeof clock) == 0) {
        // The fallback clock is 24-hour hh:mm:ss.
        std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", time.hour, time.minute, time.second);
    }
    return text + " " + clock;
}

char WinOs::DecimalSeparator() {
    char separator[8] = {};
    // Only the first character of the locale's separator is returned. A failed query or an empty
    // answer gives '.'.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) == 0 || separator[0] == 0) {
        return '.';
    }
    return separator[0];
}

// --- Libraries ---

LibHandle WinOs::LoadLibrary(const std::string& path) {
    // The wide call would stop at a NUL and load the shorter name before it, so such a path is
    // refused.
    if (HasNul(path)) {
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    // Unprefixed: a bare module name ("HHCTRL.OCX") must still go through the system's search order.
    return reinterpret_cast<LibHandle>(LoadLibraryW(Wide(path).c_str()));
}

void* WinOs::BindFunction(LibHandle library, const std::string& name) {
    // A null library fails here with ERROR_INVALID_HANDLE instead of being passed on to
    // GetProcAddress.
    if (library == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // GetProcAddress takes only narrow names, so the name goes through unconverted.
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name.c_str()));
}

}  // namespace win
}  // namespace os
