// Binding the engine's entry points by name and calling them safely.
#include "zelvar/engine/EngineBinding.h"

#include "platform/text/Encoding.h"

namespace zelvar {

namespace {


template <typename Fn>
void Bind(os::Os& system, os::LibHandle library, const char* name, bool myPrefix, Fn& slot,
          const std::function<void(const std::string&)>& reportMissing) {
    void* address = system.BindFunction(library, name);
    slot = reinterpret_cast<Fn>(address);
    if (!address) reportMissing(std::string(myPrefix ? "!my" : "!") + name);
}

template <typename Fn, typename... Args>
std::int32_t Call(Fn function, Args... args) {
    return function ? function(args...) : kMissingEntryPoint;
}

}  // namespace

void BindEngineFunctions(os::Os& system, os::LibHandle library, EngineFunctions& f,
                         const std::function<void(const std::string&)>& reportMissing) {
    auto bind = [&](const char* name, bool myPrefix, auto& slot) {
        Bind(system, library, name, myPrefix, slot, reportMissing);
    };
    bind("Init_", true, f.Init_);
    bind("build_Ex", false, f.build_Ex);
    bind("setdataaction_", true, f.setdataaction_);
    bind("ClearDelItemList_", true, f.ClearDelItemList_);
    bind("AddDelItem_", false, f.AddDelItem_);
    bind("beginne_", false, f.beginne_);
    bind("istaktiv_", true, f.istaktiv_);
    bind("ende_", false, f.ende_);
    bind("holeloeschnachricht_", true, f.holeloeschnachricht_);
    bind("holeaktuellendatennachricht_", false, f.holeaktuellendatennachricht_);
    bind("holeprozentuebrig_", false, f.holeprozentuebrig_);
    bind("holeaufendenpass_", false, f.holeaufendenpass_);
    bind("holedelpasses_", true, f.holedelpasses_);
    bind("holezeituebrig_", true, f.holezeituebrig_);
    bind("loescheordner_", false, f.loescheordner_);
    bind("Close_", false, f.Close_);
    bind("beendet_", false, f.beendet_);
    bind("destroybuild_", true, f.destroybuild_);
    bind("endeerreicht_", false, f.endeerreicht_);
    bind("holestatbereich_", false, f.holestatbereich_);
    bind("holestattips_", false, f.holestattips_);
    bind("holestatwiped_", false, f.holestatwiped_);
    bind("holetotalprozent_", false, f.holetotalprozent_);
    bind("loeschedatei_", false, f.loeschedatei_);
    bind("nichterfolgreich_", false, f.nichterfolgreich_);
    bind("nichterfolgreich_Count", false, f.nichterfolgreich_Count);
    bind("nichterfolgreich_String", false, f.nichterfolgreich_String);
    bind("optionen_", true, f.optionen_);
    bind("zeigeflags_", false, f.zeigeflags_);
}

std::int32_t Engine::Init() { return Call(functions.Init_); }

std::int32_t Engine::BuildEx(ZvContext* outContext, std::int32_t methodCode, std::int32_t passCount,
                             std::int32_t flags) {
    return Call(functions.build_Ex, outContext, methodCode, passCount, flags);
}

std::int32_t Engine::SetDataAction(ZvContext context, std::int32_t action) {
    return Call(functions.setdataaction_, context, action);
}

std::int32_t Engine::ClearDelItemList(ZvContext context) { return Call(functions.ClearDelItemList_, context); }

std::int32_t Engine::AddDelItem(ZvContext context, const std::string& path) {
    return Call(functions.AddDelItem_, context, path.c_str(), static_cast<std::int32_t>(path.size() + 1));
}

std::int32_t Engine::Start(ZvContext context) { return Call(functions.beginne_, context); }

std::int32_t Engine::Stop(ZvContext context) { return Call(functions.ende_, context); }

std::int32_t Engine::IsActive(ZvContext context, std::uint8_t* outActive) {
    return Call(functions.istaktiv_, context, outActive);
}

std::int32_t Engine::StatusText(ZvContext context, char* buffer, std::int32_t* capacity) {
    return Call(functions.holeloeschnachricht_, context, buffer, capacity);
}

std::int32_t Engine::CurrentItem(ZvContext context, char* buffer, std::int32_t* capacity) {
    return Call(functions.holeaktuellendatennachricht_, context, buffer, capacity);
}

std::int32_t Engine::ItemPercent(ZvContext context, std::uint8_t* outPercent) {
    return Call(functions.holeprozentuebrig_, context, outPercent);
}

std::int32_t Engine::CurrentPass(ZvContext context, std::uint32_t* outPass) {
    return Call(functions.holeaufendenpass_, context, outPass);
}

std::int32_t Engine::Passes(ZvContext context, std::uint32_t* outPasses) {
    return Call(functions.holedelpasses_, context, outPasses);
}

std::int32_t Engine::SecondsLeft(ZvContext context, std::uint32_t* outSeconds) {
    return Call(functions.holezeituebrig_, context, outSeconds);
}

std::int32_t Engine::DeleteFolder(const std::string& path) {
    return Call(functions.loescheordner_, path.c_str(), static_cast<std::int32_t>(path.size() + 1), ZvContext{0});
}

std::vector<std::string> Engine::FailedItems(ZvContext context) {
    std::vector<std::string> items;
    std::uint32_t count = 0;
    if (Call(functions.nichterfolgreich_Count, context, &count) != 0) return items;
    constexpr std::int32_t kCapacity = 32768;
    std::vector<char> buffer(kCapacity);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t capacity = kCapacity;
        if (Call(functions.nichterfolgreich_String, context, i, buffer.data(), &capacity) != 0) break;
        buffer[kCapacity - 1] = 0;
        items.push_back(text::Windows1252ToUtf8(buffer.data()));
    }
    return items;
}

}  // namespace zelvar
