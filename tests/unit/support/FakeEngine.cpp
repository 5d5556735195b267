// The scripted fake engine behind the same entry points as zelvar.dll.
#include "tests/unit/support/FakeEngine.h"

#include <cstring>
#include <type_traits>

#include "platform/text/Encoding.h"
#include "zelvar/shredding/Targets.h"

namespace testing_support {

namespace {

// One state shared by every entry point and the test helpers below; ResetEngine replaces it as a
// whole.
FakeEngineState state;

// A scripted return code, looked up by entry name; unscripted entries return normal, 0 unless
// given.
std::int32_t Result(const char* name, std::int32_t normal = 0) {
    auto it = state.results.find(name);
    return it == state.results.end() ? normal : it->second;
}

void Record(std::string line) { state.calls.push_back(std::move(line)); }

// Copies at most capacity minus one bytes and terminates them; a null buffer or capacity, or a
// capacity of zero or less, writes nothing. Example: "abcdef" with capacity 4 gives "abc".
void CopyText(const std::string& text, char* buffer, std::int32_t* capacity) {
    if (!buffer || !capacity || *capacity <= 0) return;
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(*capacity - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

// The engine posts the end of a job to the registered window: here into the fake system's queue.
void PostEnd() {
    // Nothing is posted before NotifyEnd has registered a window or without a fake file system;
    // NotifyEnd posts late in the first case.
    if (state.endWindow != 0 && state.files) state.files->PostToQueue();
}

// Ends the job, posts its end, then deletes this context's listed items as finished shredding
// would; a stopped job, or an item among the survivors, is left on disk.
void Finish(ZvContext context) {
    state.running = false;
    state.ended = true;
    PostEnd();
    if (!state.files || state.stopped) return;
    for (const std::string& item : state.items[context]) {
        if (state.survivors.count(zelvar::UpperAnsi(item))) continue;
        (void)state.files->SetAttributes(item, os::kAttrNormal);
        (void)state.files->DeleteFile(item);
    }
}

int32_t ZV_ENGINE_CALL Init() {
    Record("Init_");
    return Result("Init_");
}
int32_t ZV_ENGINE_CALL Close() {
    Record("Close_");
    return 0;
}

// Contexts are numbered upward from nextContext, one per successful build; a scripted failure
// leaves out untouched.
int32_t ZV_ENGINE_CALL BuildEx(ZvContext* out, int32_t method, int32_t passes, int32_t flags) {
    Record("build_Ex " + std::to_string(method) + " " + std::to_string(passes) + " " + std::to_string(flags));
    const std::int32_t result = Result("build_Ex");
    if (result == 0 && out) *out = state.nextContext++;
    return result;
}

int32_t ZV_ENGINE_CALL DestroyBuild(ZvContext c) {
    Record("destroybuild_ " + std::to_string(c));
    return 0;
}

int32_t ZV_ENGINE_CALL SetDataAction(ZvContext c, int32_t action) {
    Record("setdataaction_ " + std::to_string(c) + " " + std::to_string(action));
    return Result("setdataaction_");
}

int32_t ZV_ENGINE_CALL Options(ZvContext, int32_t) { return 0; }
int32_t ZV_ENGINE_CALL ShowFlags(ZvContext, int32_t* out) {
    if (out) *out = 0;
    return 0;
}

int32_t ZV_ENGINE_CALL ClearItems(ZvContext c) {
    Record("ClearDelItemList_ " + std::to_string(c));
    // Emptying this context's list keeps a later Finish from deleting items added before.
    state.items[c].clear();
    return Result("ClearDelItemList_");
}

int32_t ZV_ENGINE_CALL AddItem(ZvContext c, const char* path, int32_t lengthPlus1) {
    Record("AddDelItem_ " + std::to_string(c) + " " + path + " " + std::to_string(lengthPlus1));
    state.items[c].push_back(path);
    return Result("AddDelItem_");
}

// A scripted failure returns before the job counts as running. Each start resets the poll
// position, so the script replays from its first entry; an empty script finishes the job at once.
int32_t ZV_ENGINE_CALL Start(ZvContext c) {
    Record("beginne_ " + std::to_string(c));
    const std::int32_t result = Result("beginne_");
    if (result != 0) return result;
    state.running = true;
    state.ended = false;
    state.stopped = false;
    state.nextPoll = 0;
    if (state.script.empty()) Finish(c);
    return 0;
}

int32_t ZV_ENGINE_CALL Stop(ZvContext c) {
    Record("ende_ " + std::to_string(c));
    state.stopped = true;
    if (state.running) {
        state.running = false;
        state.ended = true;
        PostEnd();
    }
    return 0;
}

// Each poll while running consumes one script entry; consuming the last finishes the job, so a
// script of three entries reports active on the first two polls and inactive on the third.
int32_t ZV_ENGINE_CALL IsActive(ZvContext c, uint8_t* out) {
    if (state.running && state.nextPoll < state.script.size()) {
        state.current = state.script[state.nextPoll++];
        if (state.nextPoll == state.script.size()) Finish(c);
    }
    if (out) *out = state.running ? 1 : 0;
    return 0;
}

// The getters show the entry the next poll will consume, and once the script is used up, the last
// one consumed.
EnginePoll Shown() {
    if (state.nextPoll < state.script.size()) return state.script[state.nextPoll];
    return state.current;
}

int32_t ZV_ENGINE_CALL StatusText(ZvContext, char* buffer, int32_t* capacity) {
    CopyText(Shown().status, buffer, capacity);
    return 0;
}

int32_t ZV_ENGINE_CALL CurrentItem(ZvContext, char* buffer, int32_t* capacity) {
    CopyText(Shown().item, buffer, capacity);
    return 0;
}

int32_t ZV_ENGINE_CALL Percent(ZvContext, uint8_t* out) {
    if (out) *out = Shown().percent;
    return 0;
}
int32_t ZV_ENGINE_CALL Pass(ZvContext, uint32_t* out) {
    if (out) *out = Shown().pass;
    return 0;
}
int32_t ZV_ENGINE_CALL Passes(ZvContext, uint32_t* out) {
    if (out) *out = Shown().passes;
    return 0;
}
int32_t ZV_ENGINE_CALL SecondsLeft(ZvContext, uint32_t* out) {
    if (out) *out = Shown().secondsLeft;
    return 0;
}
int32_t ZV_ENGINE_CALL ByteZero(ZvContext, uint8_t* out) {
    if (out) *out = 0;
    return 0;
}
int32_t ZV_ENGINE_CALL U64Zero(ZvContext, uint64_t* out) {
    if (out) *out = 0;
    return 0;
}
// A job that ended before the window was registered gets its end posted now, so the task does not
// wait for a message it missed.
int32_t ZV_ENGINE_CALL NotifyEnd(ZvContext c, uintptr_t window, uint32_t message) {
    Record("meldeende_ " + std::to_string(c) + " " + std::to_string(window) + " " + std::to_string(message));
    state.endWindow = window;
    if (state.ended) PostEnd();
    return Result("meldeende_");
}

// Reads at most lengthPlus1 minus one code units and stops early at a zero; a null path gives an
// empty string.
std::string Utf8Of(const uint16_t* path, int32_t lengthPlus1) {
    std::u16string wide;
    for (int32_t i = 0; path && i + 1 < lengthPlus1 && path[i] != 0; ++i) wide += static_cast<char16_t>(path[i]);
    return text::Utf16ToUtf8(wide);
}

int32_t ZV_ENGINE_CALL DeleteFileEntry(ZvContext c, const char* path, int32_t lengthPlus1) {
    Record("loeschedatei_ " + std::to_string(c) + " " + path + " " + std::to_string(lengthPlus1));
    return Result("loeschedatei_");
}

int32_t ZV_ENGINE_CALL FailedCount(ZvContext, uint32_t* out) {
    // The count comes from failedItems, while the return code stays scriptable apart from it.
    if (out) *out = static_cast<uint32_t>(state.failedItems.size());
    return Result("nichterfolgreich_Count");
}

int32_t ZV_ENGINE_CALL FailedString(ZvContext, uint32_t index, char* buffer, int32_t* capacity) {
    if (index >= state.failedItems.size()) {
        CopyText("", buffer, capacity);
        return ZV_ERR_PAST_END;
    }
    // Failed items are held as UTF-8 and handed out in Windows-1252 by this narrow getter.
    CopyText(text::Utf8ToWindows1252(state.failedItems[index]), buffer, capacity);
    return Result("nichterfolgreich_String");
}

// As the engine's wide text getters: a null buffer asks for the capacity, a short one cuts the text.
int32_t CopyWide(const std::u16string& wide, uint16_t* buffer, int32_t* capacity) {
    if (!capacity) return ZV_ERR_ARGUMENT;
    if (!buffer) {
        *capacity = static_cast<int32_t>(wide.size() + 1);
        return 0;
    }
    if (*capacity <= 0) return ZV_ERR_ARGUMENT;
    // Example: "abcdef" with capacity 4 writes "abc" and returns ZV_ERR_SMALL_BUFFER; a null
    // buffer would have set capacity to 7.
    const std::size_t n = std::min<std::size_t>(wide.size(), static_cast<std::size_t>(*capacity - 1));
    for (std::size_t i = 0; i < n; ++i) buffer[i] = wide[i];
    buffer[n] = 0;
    return n < wide.size() ? ZV_ERR_SMALL_BUFFER : 0;
}

int32_t ZV_ENGINE_CALL FailedStringW(ZvContext, uint32_t index, uint16_t* buffer, int32_t* capacity) {
    // The buffer is emptied before the index check, so a read past the end still leaves a
    // terminated string.
    if (!capacity || (buffer && *capacity <= 0)) return ZV_ERR_ARGUMENT;
    if (buffer) buffer[0] = 0;
    if (index >= state.failedItems.size()) return ZV_ERR_PAST_END;
    const std::int32_t status = CopyWide(text::Utf8ToUtf16(state.failedItems[index]), buffer, capacity);
    return status != 0 ? status : Result("nichterfolgreich_StringW");
}

int32_t ZV_ENGINE_CALL FailedReason(ZvContext, uint32_t index, int32_t* out) {
    if (!out) return ZV_ERR_ARGUMENT;
    *out = 0;
    if (index >= state.failedItems.size()) return ZV_ERR_PAST_END;
    *out = index < state.failedReasons.size() ? state.failedReasons[index] : ZV_REASON_FAILED;
    return Result("nichterfolgreich_Grund");
}

int32_t ZV_ENGINE_CALL CurrentItemW(ZvContext, uint16_t* buffer, int32_t* capacity) {
    // Script items are Windows-1252, so they pass through UTF-8 on the way to UTF-16.
    return CopyWide(text::Utf8ToUtf16(text::Windows1252ToUtf8(Shown().item)), buffer, capacity);
}

int32_t ZV_ENGINE_CALL AddItemW(ZvContext c, const uint16_t* path, int32_t lengthPlus1) {
    const std::string item = Utf8Of(path, lengthPlus1);
    Record("AddDelItemW_ " + std::to_string(c) + " " + item + " " + std::to_string(lengthPlus1));
    // The wide entry stores the path as UTF-8, the form the tests' HasSubstr checks use.
    state.items[c].push_back(item);
    return Result("AddDelItemW_");
}

int32_t ZV_ENGINE_CALL DeleteFileEntryW(ZvContext c, const uint16_t* path, int32_t lengthPlus1) {
    Record("loeschedateiW_ " + std::to_string(c) + " " + Utf8Of(path, lengthPlus1) + " " + std::to_string(lengthPlus1));
    return Result("loeschedateiW_");
}

int32_t ZV_ENGINE_CALL DeleteFolder(const char* path, int32_t lengthPlus1, ZvContext c) {
    Record("loescheordner_ " + std::string(path) + " " + std::to_string(lengthPlus1) + " " + std::to_string(c));
    // Removal needs a fake file system and a folder that is not a survivor; its attributes are
    // reset first.
    if (state.files && !state.survivors.count(zelvar::UpperAnsi(path))) {
        (void)state.files->SetAttributes(path, os::kAttrDirectory);
        (void)state.files->RemoveDirectory(path);
    }
    return Result("loescheordner_");
}

int32_t ZV_ENGINE_CALL DeleteFolderW(const uint16_t* path, int32_t lengthPlus1, ZvContext c) {
    const std::string folder = Utf8Of(path, lengthPlus1);
    Record("loescheordnerW_ " + folder + " " + std::to_string(lengthPlus1) + " " + std::to_string(c));
    if (state.files && !state.survivors.count(zelvar::UpperAnsi(folder))) {
        (void)state.files->SetAttributes(folder, os::kAttrDirectory);
        (void)state.files->RemoveDirectory(folder);
    }
    return Result("loescheordnerW_");
}

// Each entry point of the engine's list as this fake implements it; the list decides what exists.
namespace entry {
constexpr auto Init_ = &Init;
constexpr auto Close_ = &Close;
constexpr auto build_Ex = &BuildEx;
constexpr auto destroybuild_ = &DestroyBuild;
constexpr auto setdataaction_ = &SetDataAction;
constexpr auto optionen_ = &Options;
constexpr auto zeigeflags_ = &ShowFlags;
constexpr auto ClearDelItemList_ = &ClearItems;
constexpr auto AddDelItem_ = &AddItem;
constexpr auto beginne_ = &Start;
constexpr auto ende_ = &Stop;
constexpr auto istaktiv_ = &IsActive;
constexpr auto beendet_ = &ByteZero;
constexpr auto endeerreicht_ = &ByteZero;
constexpr auto holeloeschnachricht_ = &StatusText;
constexpr auto holeaktuellendatennachricht_ = &CurrentItem;
constexpr auto holeprozentuebrig_ = &Percent;
constexpr auto holetotalprozent_ = &ByteZero;
constexpr auto holeaufendenpass_ = &Pass;
constexpr auto holedelpasses_ = &Passes;
constexpr auto holezeituebrig_ = &SecondsLeft;
constexpr auto holestatbereich_ = &U64Zero;
constexpr auto holestattips_ = &U64Zero;
constexpr auto holestatwiped_ = &U64Zero;
constexpr auto loeschedatei_ = &DeleteFileEntry;
constexpr auto loescheordner_ = &DeleteFolder;
constexpr auto nichterfolgreich_ = &ByteZero;
constexpr auto nichterfolgreich_Count = &FailedCount;
constexpr auto nichterfolgreich_String = &FailedString;
constexpr auto AddDelItemW_ = &AddItemW;
constexpr auto loeschedateiW_ = &DeleteFileEntryW;
constexpr auto loescheordnerW_ = &DeleteFolderW;
constexpr auto nichterfolgreich_StringW = &FailedStringW;
constexpr auto nichterfolgreich_Grund = &FailedReason;
constexpr auto holeaktuellendatennachrichtW_ = &CurrentItemW;
constexpr auto meldeende_ = &NotifyEnd;
}  // namespace entry

// A fake entry point with another signature than the list's does not compile.
#define ZV_FAKE_CHECK(name, type, my) static_assert(std::is_same_v<std::decay_t<decltype(entry::name)>, type>);
// Expands to one static_assert per entry point in the list.
ZV_ENGINE_ENTRY_POINTS(ZV_FAKE_CHECK)
#undef ZV_FAKE_CHECK

}  // namespace

FakeEngineState& Engine() { return state; }

void ResetEngine() { state = FakeEngineState{}; }

// Lets a test end a job that is still running; an ended or never started job stays as it is.
void FinishJob(ZvContext context) {
    if (state.running) Finish(context);
}

// Builds the name-to-function table the fake system hands out; names in missing are dropped, so a
// test can run against an engine lacking those entry points.
std::map<std::string, void*> EngineEntryPoints(const std::set<std::string>& missing) {
    using os::FakeOs;
    std::map<std::string, void*> table;
#define ZV_FAKE_ENTRY(name, type, my) table[#name] = FakeOs::Fn(entry::name);
    ZV_ENGINE_ENTRY_POINTS(ZV_FAKE_ENTRY)
#undef ZV_FAKE_ENTRY
    for (const std::string& name : missing) table.erase(name);
    return table;
}

}  // namespace testing_support
