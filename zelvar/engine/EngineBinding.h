// The wipe engine library: its entry points bound by name, and calls that never jump through a
// missing entry point.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/Os.h"
#include "wipeengine/WipeEngineApi.h"

namespace zelvar {

// Returned by a call whose entry point the library does not have.
inline constexpr std::int32_t kMissingEntryPoint = -1;

struct EngineFunctions {
    ZvInitFn Init_ = nullptr;
    ZvCloseFn Close_ = nullptr;
    ZvBuildExFn build_Ex = nullptr;
    ZvDestroyBuildFn destroybuild_ = nullptr;
    ZvSetDataActionFn setdataaction_ = nullptr;
    ZvOptionsFn optionen_ = nullptr;
    ZvShowFlagsFn zeigeflags_ = nullptr;
    ZvClearItemsFn ClearDelItemList_ = nullptr;
    ZvAddItemFn AddDelItem_ = nullptr;
    ZvStartFn beginne_ = nullptr;
    ZvStopFn ende_ = nullptr;
    ZvByteOutFn istaktiv_ = nullptr;
    ZvByteOutFn beendet_ = nullptr;
    ZvByteOutFn endeerreicht_ = nullptr;
    ZvTextOutFn holeloeschnachricht_ = nullptr;
    ZvTextOutFn holeaktuellendatennachricht_ = nullptr;
    ZvByteOutFn holeprozentuebrig_ = nullptr;
    ZvByteOutFn holetotalprozent_ = nullptr;
    ZvU32OutFn holeaufendenpass_ = nullptr;
    ZvU32OutFn holedelpasses_ = nullptr;
    ZvU32OutFn holezeituebrig_ = nullptr;
    ZvU64OutFn holestatbereich_ = nullptr;
    ZvU64OutFn holestattips_ = nullptr;
    ZvU64OutFn holestatwiped_ = nullptr;
    ZvDeleteFileFn loeschedatei_ = nullptr;
    ZvDeleteFolderFn loescheordner_ = nullptr;
    ZvByteOutFn nichterfolgreich_ = nullptr;
    ZvU32OutFn nichterfolgreich_Count = nullptr;
    ZvFailedStringFn nichterfolgreich_String = nullptr;
};

// Binds every entry point by name; `reportMissing` is called with the message for each one
// the library lacks ("!" + name, or "!my" + name for some).
void BindEngineFunctions(os::Os& system, os::LibHandle library, EngineFunctions& functions,
                         const std::function<void(const std::string&)>& reportMissing);

// Calls through the bound table; a missing entry point returns kMissingEntryPoint.
class Engine {
public:
    EngineFunctions functions;

    std::int32_t Init();
    std::int32_t BuildEx(ZvContext* outContext, std::int32_t methodCode, std::int32_t passCount, std::int32_t flags);
    std::int32_t SetDataAction(ZvContext context, std::int32_t action);
    std::int32_t ClearDelItemList(ZvContext context);
    std::int32_t AddDelItem(ZvContext context, const std::string& path);  // passes length + 1
    std::int32_t Start(ZvContext context);
    std::int32_t Stop(ZvContext context);
    std::int32_t IsActive(ZvContext context, std::uint8_t* outActive);
    std::int32_t StatusText(ZvContext context, char* buffer, std::int32_t* capacity);
    std::int32_t CurrentItem(ZvContext context, char* buffer, std::int32_t* capacity);
    std::int32_t ItemPercent(ZvContext context, std::uint8_t* outPercent);
    std::int32_t CurrentPass(ZvContext context, std::uint32_t* outPass);
    std::int32_t Passes(ZvContext context, std::uint32_t* outPasses);
    std::int32_t SecondsLeft(ZvContext context, std::uint32_t* outSeconds);
    std::int32_t DeleteFolder(const std::string& path);  // passes length + 1 and context 0
    // The items of the context's last job that the engine did not destroy, as UTF-8 paths.
    std::vector<std::string> FailedItems(ZvContext context);
};

}  // namespace zelvar
