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

// One slot per entry point of the engine's list, named as exported.
struct EngineFunctions {
#define ZV_ENGINE_SLOT(name, type, my) type name = nullptr;
    ZV_ENGINE_ENTRY_POINTS(ZV_ENGINE_SLOT)
#undef ZV_ENGINE_SLOT
};

// Binds every entry point by name; `reportMissing` is called with the message for each one
// the library lacks ("!" + name, or "!my" + name for some), except those an older engine may lack.
void BindEngineFunctions(os::Os& system, os::LibHandle library, EngineFunctions& functions,
                         const std::function<void(const std::string&)>& reportMissing);

// An item the engine's last job did not destroy, and why (ZV_REASON_*).
struct EngineFailure {
    std::string path;  // UTF-8, exactly as added
    std::int32_t reason = ZV_REASON_FAILED;
};

// Calls through the bound table; a missing entry point returns kMissingEntryPoint. Every result is a
// status: getters give their values through their out arguments.
class Engine {
public:
    EngineFunctions functions;

    [[nodiscard]] std::int32_t Init();
    [[nodiscard]] std::int32_t BuildEx(ZvContext* outContext, std::int32_t methodCode, std::int32_t passCount,
                                       std::int32_t flags);
    [[nodiscard]] std::int32_t SetDataAction(ZvContext context, std::int32_t action);
    [[nodiscard]] std::int32_t ClearDelItemList(ZvContext context);
    [[nodiscard]] std::int32_t AddDelItem(ZvContext context, const std::string& path);  // passes length + 1
    [[nodiscard]] std::int32_t Start(ZvContext context);
    [[nodiscard]] std::int32_t Stop(ZvContext context);
    // The engine posts `message` to `window` when the context's job ends (meldeende_; window 0 = no more).
    // kMissingEntryPoint from an engine without it: then only polling tells the end.
    [[nodiscard]] std::int32_t NotifyEnd(ZvContext context, os::WindowId window, std::uint32_t message);
    [[nodiscard]] std::int32_t IsActive(ZvContext context, std::uint8_t* outActive);
    // The status text into `buffer` (Windows-1252), cut to `*capacity` - 1 bytes; ZV_ERR_SMALL_BUFFER then.
    [[nodiscard]] std::int32_t StatusText(ZvContext context, char* buffer, std::int32_t* capacity);
    // The item in work as UTF-8, whole: through the wide getter, else the narrow one (Windows-1252).
    [[nodiscard]] std::int32_t CurrentItemUtf8(ZvContext context, std::string& outItem);
    [[nodiscard]] std::int32_t ItemPercent(ZvContext context, std::uint8_t* outPercent);
    [[nodiscard]] std::int32_t CurrentPass(ZvContext context, std::uint32_t* outPass);
    [[nodiscard]] std::int32_t Passes(ZvContext context, std::uint32_t* outPasses);
    [[nodiscard]] std::int32_t SecondsLeft(ZvContext context, std::uint32_t* outSeconds);
    [[nodiscard]] std::int32_t DeleteFolder(const std::string& path);  // passes length + 1 and context 0

    // The wide twins for paths held as UTF-8, handed over as UTF-16 so any Windows name arrives whole.
    [[nodiscard]] std::int32_t AddItemUtf8(ZvContext context, const std::string& utf8Path);
    [[nodiscard]] std::int32_t ShredFileUtf8(ZvContext context, const std::string& utf8Path);
    [[nodiscard]] std::int32_t DeleteFolderUtf8(const std::string& utf8Path);  // context 0, as DeleteFolder
    // The items of the context's last job that were not destroyed, as UTF-8, exactly as added, each with
    // its reason; 0 on success. Without the wide entry point the narrow list is read (Windows-1252);
    // without the reasons' entry point every reason is ZV_REASON_FAILED.
    [[nodiscard]] std::int32_t FailedItemsUtf8(ZvContext context, std::vector<EngineFailure>& outItems);
};

}  // namespace zelvar
