// The scripted fake engine behind the same entry points as zelvar.dll.
#include "tests/unit/support/FakeEngine.h"

#include <cstring>

#include "zelvar/shredding/Targets.h"

namespace testing_support {

namespace {

FakeEngineState state;

std::int32_t Result(const char* name, std::int32_t normal = 0) {
    auto it = state.results.find(name);
    return it == state.results.end() ? normal : it->second;
}

void Record(std::string line) { state.calls.push_back(std::move(line)); }

void CopyText(const std::string& text, char* buffer, std::int32_t* capacity) {
    if (!buffer || !capacity || *capacity <= 0) return;
    const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(*capacity - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

void Finish(ZvContext context) {
    state.running = false;
    if (!state.files || state.stopped) return;
    for (const std::string& item : state.items[context]) {
        if (state.survivors.count(zelvar::UpperAnsi(item))) continue;
        (void)state.files->SetAttributes(item, os::kAttrNormal);
        (void)state.files->DeleteFile(item);
    }
}

int32_t ZV_ENGINE_CALL Init() { Record("Init_"); return Result("Init_"); }
int32_t ZV_ENGINE_CALL Close() { Record("Close_"); return 0; }

int32_t ZV_ENGINE_CALL BuildEx(ZvContext* out, int32_t method, int32_t passes, int32_t flags) {
    Record("build_Ex " + std::to_string(method) + " " + std::to_string(passes) + " " + std::to_string(flags));
    const std::int32_t result = Result("build_Ex");
    if (result == 0 && out) *out = state.nextContext++;
    return result;
}

int32_t ZV_ENGINE_CALL DestroyBuild(ZvContext c) { Record("destroybuild_ " + std::to_string(c)); return 0; }

int32_t ZV_ENGINE_CALL SetDataAction(ZvContext c, int32_t action) {
    Record("setdataaction_ " + std::to_string(c) + " " + std::to_string(action));
    return Result("setdataaction_");
}

int32_t ZV_ENGINE_CALL Options(ZvContext, int32_t) { return 0; }
int32_t ZV_ENGINE_CALL ShowFlags(ZvContext, int32_t* out) { if (out) *out = 0; return 0; }

int32_t ZV_ENGINE_CALL ClearItems(ZvContext c) {
    Record("ClearDelItemList_ " + std::to_string(c));
    state.items[c].clear();
    return Result("ClearDelItemList_");
}

int32_t ZV_ENGINE_CALL AddItem(ZvContext c, const char* path, int32_t lengthPlus1) {
    Record("AddDelItem_ " + std::to_string(c) + " " + path + " " + std::to_string(lengthPlus1));
    state.items[c].push_back(path);
    return Result("AddDelItem_");
}

int32_t ZV_ENGINE_CALL Start(ZvContext c) {
    Record("beginne_ " + std::to_string(c));
    const std::int32_t result = Result("beginne_");
    if (result != 0) return result;
    state.running = true;
    state.stopped = false;
    state.nextPoll = 0;
    if (state.script.empty()) Finish(c);
    return 0;
}

int32_t ZV_ENGINE_CALL Stop(ZvContext c) {
    Record("ende_ " + std::to_string(c));
    state.stopped = true;
    state.running = false;
    return 0;
}

int32_t ZV_ENGINE_CALL IsActive(ZvContext c, uint8_t* out) {
    if (state.running && state.nextPoll < state.script.size()) {
        state.current = state.script[state.nextPoll++];
        if (state.nextPoll == state.script.size()) Finish(c);
    }
    if (out) *out = state.running ? 1 : 0;
    return 0;
}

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

int32_t ZV_ENGINE_CALL Percent(ZvContext, uint8_t* out) { if (out) *out = Shown().percent; return 0; }
int32_t ZV_ENGINE_CALL Pass(ZvContext, uint32_t* out) { if (out) *out = Shown().pass; return 0; }
int32_t ZV_ENGINE_CALL Passes(ZvContext, uint32_t* out) { if (out) *out = Shown().passes; return 0; }
int32_t ZV_ENGINE_CALL SecondsLeft(ZvContext, uint32_t* out) { if (out) *out = Shown().secondsLeft; return 0; }
int32_t ZV_ENGINE_CALL ByteZero(ZvContext, uint8_t* out) { if (out) *out = 0; return 0; }
int32_t ZV_ENGINE_CALL U64Zero(ZvContext, uint64_t* out) { if (out) *out = 0; return 0; }
int32_t ZV_ENGINE_CALL DeleteFileEntry(ZvContext, const char*, int32_t) { return 0; }
int32_t ZV_ENGINE_CALL FailedCount(ZvContext, uint32_t* out) {
    if (out) *out = static_cast<uint32_t>(state.reportedFailures.size());
    return 0;
}
int32_t ZV_ENGINE_CALL FailedString(ZvContext, uint32_t index, char* buffer, int32_t* capacity) {
    if (index >= state.reportedFailures.size()) {
        CopyText("", buffer, capacity);
        return ZV_ERR_NOT_DONE;
    }
    CopyText(state.reportedFailures[index], buffer, capacity);
    return 0;
}

int32_t ZV_ENGINE_CALL DeleteFolder(const char* path, int32_t lengthPlus1, ZvContext c) {
    Record("loescheordner_ " + std::string(path) + " " + std::to_string(lengthPlus1) + " " + std::to_string(c));
    if (state.files && !state.survivors.count(zelvar::UpperAnsi(path))) {
        (void)state.files->SetAttributes(path, os::kAttrDirectory);
        (void)state.files->RemoveDirectory(path);
    }
    return Result("loescheordner_");
}

}  // namespace

FakeEngineState& Engine() { return state; }

void ResetEngine() { state = FakeEngineState{}; }

std::map<std::string, void*> EngineEntryPoints(const std::set<std::string>& missing) {
    using os::FakeOs;
    std::map<std::string, void*> table = {
        {"Init_", FakeOs::Fn(&Init)},
        {"Close_", FakeOs::Fn(&Close)},
        {"build_Ex", FakeOs::Fn(&BuildEx)},
        {"destroybuild_", FakeOs::Fn(&DestroyBuild)},
        {"setdataaction_", FakeOs::Fn(&SetDataAction)},
        {"optionen_", FakeOs::Fn(&Options)},
        {"zeigeflags_", FakeOs::Fn(&ShowFlags)},
        {"ClearDelItemList_", FakeOs::Fn(&ClearItems)},
        {"AddDelItem_", FakeOs::Fn(&AddItem)},
        {"beginne_", FakeOs::Fn(&Start)},
        {"ende_", FakeOs::Fn(&Stop)},
        {"istaktiv_", FakeOs::Fn(&IsActive)},
        {"beendet_", FakeOs::Fn(&ByteZero)},
        {"endeerreicht_", FakeOs::Fn(&ByteZero)},
        {"holeloeschnachricht_", FakeOs::Fn(&StatusText)},
        {"holeaktuellendatennachricht_", FakeOs::Fn(&CurrentItem)},
        {"holeprozentuebrig_", FakeOs::Fn(&Percent)},
        {"holetotalprozent_", FakeOs::Fn(&ByteZero)},
        {"holeaufendenpass_", FakeOs::Fn(&Pass)},
        {"holedelpasses_", FakeOs::Fn(&Passes)},
        {"holezeituebrig_", FakeOs::Fn(&SecondsLeft)},
        {"holestatbereich_", FakeOs::Fn(&U64Zero)},
        {"holestattips_", FakeOs::Fn(&U64Zero)},
        {"holestatwiped_", FakeOs::Fn(&U64Zero)},
        {"loeschedatei_", FakeOs::Fn(&DeleteFileEntry)},
        {"loescheordner_", FakeOs::Fn(&DeleteFolder)},
        {"nichterfolgreich_", FakeOs::Fn(&ByteZero)},
        {"nichterfolgreich_Count", FakeOs::Fn(&FailedCount)},
        {"nichterfolgreich_String", FakeOs::Fn(&FailedString)},
    };
    for (const std::string& name : missing) table.erase(name);
    return table;
}

}  // namespace testing_support
