// FakeOs: process, registry, clipboard, message boxes, desktop windows, power, time and libraries.
#include "platform/os/fake/FakeOs.h"

#include <cstdio>

#include "platform/os/fake/FakeFileSystem.h"
#include "platform/os/fake/FakePath.h"
#include "platform/os/fake/FakeRegistry.h"
#include "platform/text/Encoding.h"

namespace os {
namespace {

// Short names for log lines, such as "RegRead HKCU\Software\App Name". An enum value outside the
// switch logs as "HK?".
std::string RootName(RegRoot root) {
    switch (root) {
        case RegRoot::ClassesRoot: return "HKCR";
        case RegRoot::CurrentUser: return "HKCU";
        case RegRoot::LocalMachine: return "HKLM";
        case RegRoot::Users: return "HKU";
        case RegRoot::CurrentConfig: return "HKCC";
        case RegRoot::DynData: return "HKDD";
    }
    return "HK?";
}

// Lower-case hex with a 0x prefix: 255 gives "0xff". 24 chars hold the longest 64-bit value and
// its terminator.
std::string Hex(std::uint64_t number) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(number));
    return text;
}

// Only the low four bits of the style choose the answer. A style of 0x24 gives 4 and so kIdYes.
// Any set not listed answers kIdOk.
int DefaultAnswer(std::uint32_t style) {
    switch (style & 0xF) {
        case 2: return 3;  // Abort/Retry/Ignore: IDABORT
        case 3:
        case 4: return kIdYes;
        case 5: return 4;   // Retry/Cancel: IDRETRY
        case 6: return 11;  // Cancel/Try/Continue: IDCONTINUE
        default: return kIdOk;
    }
}

// Libraries are found by their normalised full path, or by their upper-case bare name.
std::string LibraryKey(const std::string& pathOrModule) {
    // A colon or slash means a path, keyed by ParsePath, so spellings it reduces to one path find
    // one library. Bare names, and paths it rejects, fall back to the upper-case name key.
    std::uint32_t error = 0;
    if (pathOrModule.find_first_of(":\\/") != std::string::npos) {
        if (const auto parsed = fake::ParsePath(pathOrModule, error)) return parsed->Key();
    }
    return fake::NameKey(pathOrModule);
}

}  // namespace

// fs_ receives journal_, so journal_ must be built first. Files opened through fs_ then share this
// log and last error.
FakeOs::FakeOs()
    : journal_(std::make_shared<fake::Journal>()),
      fs_(std::make_unique<fake::FileSystem>(journal_)),
      registry_(std::make_unique<fake::Registry>()) {}

FakeOs::~FakeOs() = default;

// Calls that stand for OS functions record a line before acting, so tests can check their order.
// Set-up methods record nothing.
void FakeOs::Record(const std::string& line) { journal_->log.push_back(line); }

const std::vector<std::string>& FakeOs::Log() const { return journal_->log; }

// compare fails on lines shorter than the prefix, so only full matches count. "Reg" picks out
// RegRead and RegWrite lines alike.
std::vector<std::string> FakeOs::LogStartingWith(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const auto& line : journal_->log) {
        if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
    }
    return lines;
}

void FakeOs::ClearLog() { journal_->log.clear(); }

void FakeOs::SetLastError(std::uint32_t error) { journal_->lastError = error; }

// --- Process ---

std::string FakeOs::CommandLine() {
    Record("CommandLine");
    return commandLine_;
}

// Throws FakeExit after keeping the code, so nothing after the call in the program runs. The test
// catches the exception to end the run.
void FakeOs::ExitProcess(std::uint32_t exitCode) {
    Record("ExitProcess " + std::to_string(exitCode));
    exitCode_ = exitCode;
    throw FakeExit{exitCode};
}

std::string FakeOs::ModulePath() {
    Record("ModulePath");
    return modulePath_;
}

// The value is in the shared journal, so it reflects failures from files as well as from this
// object.
std::uint32_t FakeOs::LastError() { return journal_->lastError; }

// --- Registry ---

void FakeOs::SetRegValue(RegRoot root, const std::string& key, const std::string& name, const RegValue& value) {
    // Set-up writes bypass the log and any failure injected with FailRegKey.
    registry_->Write(root, key, name, value);
}

void FakeOs::SetRegString(RegRoot root, const std::string& key, const std::string& name, const std::string& text) {
    registry_->Write(root, key, name, RegValue::String(text));
}

void FakeOs::SetRegText(RegRoot root, const std::string& key, const std::string& name, const std::string& utf8) {
    registry_->WriteText(root, key, name, utf8);
}

void FakeOs::SetRegDword(RegRoot root, const std::string& key, const std::string& name, std::uint32_t number) {
    registry_->Write(root, key, name, RegValue::Dword(number));
}

void FakeOs::AddRegKey(RegRoot root, const std::string& key) { registry_->Create(root, key); }

std::optional<RegValue> FakeOs::RegValueOf(RegRoot root, const std::string& key, const std::string& name) const {
    return registry_->Read(root, key, name);
}

std::optional<std::string> FakeOs::RegStringOf(RegRoot root, const std::string& key, const std::string& name) const {
    const auto value = registry_->Read(root, key, name);
    // Only string types qualify; other types and missing values give nullopt.
    if (!value || (value->type != RegType::Sz && value->type != RegType::ExpandSz)) return std::nullopt;
    std::string text(value->data.begin(), value->data.end());
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

bool FakeOs::HasRegKey(RegRoot root, const std::string& key) const { return registry_->Find(root, key) != nullptr; }

// Parts are stored upper-cased, so the failure matches the key in any case and every key below it.
void FakeOs::FailRegKey(RegRoot root, const std::string& key, std::uint32_t error) {
    std::vector<std::string> parts;
    for (const auto& part : fake::Registry::SplitPath(key)) parts.push_back(fake::UpperCase(part));
    failedRegKeys_.push_back({root, parts, error});
}

// The first injected failure whose parts prefix the key wins. Failing Software\App hits
// SOFTWARE\App\Sub, but not Software.
std::optional<std::uint32_t> FakeOs::RegKeyError(RegRoot root, const std::string& key) const {
    const auto parts = fake::Registry::SplitPath(key);
    for (const auto& failed : failedRegKeys_) {
        if (failed.root != root || failed.parts.size() > parts.size()) continue;
        bool below = true;
        for (std::size_t i = 0; below && i < failed.parts.size(); ++i)
            below = failed.parts[i] == fake::UpperCase(parts[i]);
        if (below) return failed.error;
    }
    return std::nullopt;
}

std::optional<RegValue> FakeOs::RegRead(RegRoot root, const std::string& key, const std::string& name) {
    // Logged before any check, so refused calls appear in the log too. An injected error wins over
    // the registry's contents.
    Record("RegRead " + RootName(root) + "\\" + key + " " + name);
    if (const auto error = RegKeyError(root, key)) {
        Fail(*error);
        return std::nullopt;
    }
    auto value = registry_->Read(root, key, name);
    // A missing value or key is reported as a missing file.
    if (!value) Fail(ErrorCode::kFileNotFound);
    return value;
}

std::optional<std::string> FakeOs::RegReadText(RegRoot root, const std::string& key, const std::string& name) {
    Record("RegReadText " + RootName(root) + "\\" + key + " " + name);
    if (const auto error = RegKeyError(root, key)) {
        Fail(*error);
        return std::nullopt;
    }
    auto text = registry_->ReadText(root, key, name);
    if (!text) Fail(ErrorCode::kFileNotFound);
    return text;
}

bool FakeOs::RegWrite(RegRoot root, const std::string& key, const std::string& name, const RegValue& value) {
    Record("RegWrite " + RootName(root) + "\\" + key + " " + name);
    if (const auto error = RegKeyError(root, key)) return Fail(*error);
    registry_->Write(root, key, name, value);
    return true;
}

bool FakeOs::RegWriteText(RegRoot root, const std::string& key, const std::string& name, const std::string& utf8) {
    Record("RegWriteText " + RootName(root) + "\\" + key + " " + name);
    if (const auto error = RegKeyError(root, key)) return Fail(*error);
    registry_->WriteText(root, key, name, utf8);
    return true;
}

bool FakeOs::RegKeyExists(RegRoot root, const std::string& key) {
    Record("RegKeyExists " + RootName(root) + "\\" + key);
    if (const auto error = RegKeyError(root, key)) return Fail(*error);
    // A key is checked only for existence; its values do not matter.
    return registry_->Find(root, key) != nullptr || Fail(ErrorCode::kFileNotFound);
}

bool FakeOs::RegDeleteValue(RegRoot root, const std::string& key, const std::string& name) {
    Record("RegDeleteValue " + RootName(root) + "\\" + key + " " + name);
    if (const auto error = RegKeyError(root, key)) return Fail(*error);
    const auto error = registry_->DeleteValue(root, key, name);
    // The registry's own error code is passed through.
    return error == 0 || Fail(error);
}

bool FakeOs::RegDeleteSubkey(RegRoot root, const std::string& key, const std::string& subkey) {
    Record("RegDeleteSubkey " + RootName(root) + "\\" + key + " " + subkey);
    if (const auto error = RegKeyError(root, key)) return Fail(*error);
    const auto error = registry_->DeleteSubkey(root, key, subkey);
    return error == 0 || Fail(error);
}

std::optional<std::vector<std::string>> FakeOs::RegSubkeys(RegRoot root, const std::string& key) {
    Record("RegSubkeys " + RootName(root) + "\\" + key);
    if (const auto error = RegKeyError(root, key)) {
        Fail(*error);
        return std::nullopt;
    }
    auto names = registry_->Subkeys(root, key);
    if (!names) Fail(ErrorCode::kFileNotFound);
    return names;
}

// --- Clipboard ---

std::optional<std::string> FakeOs::ClipboardText() {
    Record("ClipboardText");
    // With clipboardFails_ set, all three clipboard calls fail with access denied and leave the
    // content alone.
    if (clipboardFails_) {
        Fail(ErrorCode::kAccessDenied);
        return std::nullopt;
    }
    // An empty clipboard gives nullopt without an error.
    return clipboard_;
}

void FakeOs::ClipboardEmpty() {
    Record("ClipboardEmpty");
    if (clipboardFails_) {
        Fail(ErrorCode::kAccessDenied);
        return;
    }
    clipboard_.reset();
    // Counts only the empties that succeeded.
    ++clipboardEmptied_;
}

bool FakeOs::ClipboardSetText(const std::string& text) {
    Record("ClipboardSetText " + text);
    if (clipboardFails_) return Fail(ErrorCode::kAccessDenied);
    clipboard_ = text;
    return true;
}

// --- Message boxes ---

int FakeOs::MessageBoxEx(WindowId owner, const std::string& text, const std::string& caption, std::uint32_t style,
                         std::uint16_t languageId) {
    // The log shows caption and style but not the text. The call record keeps the text both as
    // given and converted from Windows-1252 to UTF-8.
    Record("MessageBoxEx " + caption + " " + Hex(style));
    return AskUser(
        {MessageBoxKind::MessageBoxEx, owner, text, text::Windows1252ToUtf8(text), caption, style, languageId, 0});
}

int FakeOs::MessageBox(WindowId owner, const std::string& text, const std::string& caption, std::uint32_t style) {
    Record("MessageBox " + caption + " " + Hex(style));
    return AskUser({MessageBoxKind::MessageBox, owner, text, text::Windows1252ToUtf8(text), caption, style, 0, 0});
}

int FakeOs::MessageBoxExUtf8(WindowId owner, const std::string& textUtf8, const std::string& caption,
                             std::uint32_t style, std::uint16_t languageId) {
    Record("MessageBoxExUtf8 " + caption + " " + Hex(style));
    // The UTF-8 variant converts the other way, so the call record holds both forms of the text.
    return AskUser({MessageBoxKind::MessageBoxExUtf8, owner, text::Utf8ToWindows1252(textUtf8), textUtf8, caption,
                    style, languageId, 0});
}

// Queued answers are used first, in order, then the handler, then a fixed default, then the answer
// the style implies. Each call is kept with the answer it got.
int FakeOs::AskUser(MessageBoxCall call) {
    if (!answers_.empty()) {
        call.answer = answers_.front();
        answers_.pop_front();
    } else if (boxHandler_) {
        call.answer = boxHandler_(call);
    } else {
        call.answer = defaultAnswer_.value_or(DefaultAnswer(call.style));
    }
    messageBoxes_.push_back(call);
    return call.answer;
}

// --- Desktop windows ---

WindowId FakeOs::ForegroundWindow() {
    Record("ForegroundWindow");
    return foreground_;
}

Point FakeOs::CursorPos() {
    Record("CursorPos");
    return cursor_;
}

Size FakeOs::ScreenSize() {
    Record("ScreenSize");
    return screen_;
}

// Windows are matched in the order added.
void FakeOs::AddWindow(const std::string& className, const std::string& title, WindowId window) {
    windows_.push_back({className, title, window});
}

// An empty class or title matches any window, and comparison ignores case. The first match wins.
// No match returns 0 with a not-found error.
WindowId FakeOs::FindWindow(const std::string& className, const std::string& title) {
    Record("FindWindow " + className + " " + title);
    findWindowCalls_.push_back({className, title});
    for (const auto& window : windows_) {
        const bool classMatches = className.empty() || fake::UpperCase(className) == fake::UpperCase(window.className);
        const bool titleMatches = title.empty() || fake::UpperCase(title) == fake::UpperCase(window.title);
        if (classMatches && titleMatches) return window.id;
    }
    Fail(ErrorCode::kFileNotFound);
    return 0;
}

std::intptr_t FakeOs::SendMessage(WindowId window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    // lParam is shown unsigned, so -1 logs as 0xffffffffffffffff.
    Record("SendMessage " + Hex(window) + " " + Hex(message) + " " + Hex(wParam) + " " +
           Hex(static_cast<std::uint64_t>(lParam)));
    sendMessageCalls_.push_back({window, message, wParam, lParam});
    // Every call gets the same configured result.
    return sendMessageResult_;
}

// --- Power ---

bool FakeOs::EnableShutdownPrivilege() {
    Record("EnableShutdownPrivilege");
    if (privilegeFails_) return Fail(1300);  // ERROR_NOT_ALL_ASSIGNED
    privilegeEnabled_ = true;
    return true;
}

bool FakeOs::ExitWindows(std::uint32_t flags, std::uint32_t reason) {
    Record("ExitWindows " + Hex(flags) + " " + Hex(reason));
    exitWindowsCalls_.push_back({flags, reason});
    // The call is kept even when it fails.
    return exitWindowsOk_ || Fail(ErrorCode::kAccessDenied);
}

OsVersion FakeOs::Version() {
    Record("Version");
    return version_;
}

// --- Time and locale ---

std::uint32_t FakeOs::TickCount() {
    // Returns the current count, then advances by tickStep_: from 0 with step 10, reads give 0,
    // 10, 20. The count wraps at 2^32.
    Record("TickCount");
    const std::uint32_t ticks = ticks_;
    ticks_ += tickStep_;
    return ticks;
}

void FakeOs::Sleep(std::uint32_t milliseconds) {
    Record("Sleep " + std::to_string(milliseconds));
    sleepCalls_.push_back(milliseconds);
    // Sleeping moves the clock by the whole wait, so tests never wait in real time.
    ticks_ += milliseconds;
}

// Only counts; nothing is logged.
void FakeOs::PostToQueue() { ++queuedMessages_; }

bool FakeOs::WaitForMessages(std::uint32_t milliseconds) {
    Record("WaitForMessages " + std::to_string(milliseconds));
    // The hook runs before the queue is checked and gets the 1-based number of this wait, so it
    // can post a message that wakes this same wait.
    if (onMessageWait) onMessageWait(messageWaits_.size() + 1);
    const bool woken = queuedMessages_ > 0;
    // One wake consumes every queued message.
    queuedMessages_ = 0;
    // A wait that times out moves the clock by its full length; a woken wait moves it not at all.
    if (!woken) ticks_ += milliseconds;
    messageWaits_.push_back({milliseconds, woken});
    return woken;
}

LocalTime FakeOs::Now() {
    Record("Now");
    return now_;
}

std::string FakeOs::DateTimeText(const LocalTime& time) {
    Record("DateTimeText");
    char text[64];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", time.day, time.month, time.year);
    std::string result = text;
    // The time is appended when any field is nonzero, milliseconds included, yet milliseconds are
    // not printed. A time of 500 ms past midnight adds " 00:00:00".
    if (time.hour != 0 || time.minute != 0 || time.second != 0 || time.millisecond != 0) {
        std::snprintf(text, sizeof text, " %02d:%02d:%02d", time.hour, time.minute, time.second);
        result += text;
    }
    return result;
}

char FakeOs::DecimalSeparator() {
    Record("DecimalSeparator");
    return decimalSeparator_;
}

// --- Libraries ---

void FakeOs::RegisterLibrary(const std::string& pathOrModule, std::map<std::string, void*> functions,
                             bool requireFile) {
    auto library = std::make_unique<Library>();
    library->functions = std::move(functions);
    library->requireFile = requireFile;
    // Registering the same key again replaces the earlier library.
    libraries_[LibraryKey(pathOrModule)] = std::move(library);
}

LibHandle FakeOs::LoadLibrary(const std::string& path) {
    Record("LoadLibrary " + path);
    loadLibraryCalls_.push_back(path);
    // The handle handed out is the library object's address.
    const auto it = libraries_.find(LibraryKey(path));
    if (it == libraries_.end()) {
        Fail(ErrorCode::kModNotFound);
        return nullptr;
    }
    // With requireFile the path must also reach a non-folder entry, a link at the end not
    // followed. A bare module name never does, so it fails with kModNotFound.
    if (it->second->requireFile) {
        const fake::Node* node = fs_->Peek(path);
        if (node == nullptr || node->IsDir()) {
            Fail(ErrorCode::kModNotFound);
            return nullptr;
        }
    }
    return it->second.get();
}

void* FakeOs::BindFunction(LibHandle library, const std::string& name) {
    Record("BindFunction " + name);
    bindFunctionCalls_.push_back(name);
    // The handle is matched by address against each library. A handle that is none of them gives
    // kInvalidHandle, and a missing name gives kProcNotFound.
    for (const auto& [key, registered] : libraries_) {
        if (registered.get() != library) continue;
        const auto it = registered->functions.find(name);  // GetProcAddress names are case-sensitive
        if (it != registered->functions.end()) return it->second;
        Fail(ErrorCode::kProcNotFound);
        return nullptr;
    }
    Fail(ErrorCode::kInvalidHandle);
    return nullptr;
}

}  // namespace os
