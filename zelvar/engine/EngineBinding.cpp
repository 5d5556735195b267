// Binding the engine's entry points by name and calling them safely.
#include "zelvar/engine/EngineBinding.h"

#include "platform/text/Encoding.h"

namespace zelvar {

namespace {

// Longest path Windows takes, in code units, with its terminator.
constexpr std::int32_t kMaxWidePath = 32768;

// The looked-up address is stored even when null, so Call can tell an absent entry point later. An
// absent one with my 1 is reported as "!my" plus its name, one with my 0 as "!" plus its name.
template <typename Fn>
void Bind(os::Os& system, os::LibHandle library, const char* name, int my, Fn& slot,
          const std::function<void(const std::string&)>& reportMissing) {
    void* address = system.BindFunction(library, name);
    slot = reinterpret_cast<Fn>(address);
    // An entry point of my = 2 is one an older engine lacks: the program does without it, silently.
    if (!address && my != 2) reportMissing(std::string(my == 1 ? "!my" : "!") + name);
}

template <typename Fn, typename... Args>
std::int32_t Call(Fn function, Args... args) {
    // A slot left null by Bind returns kMissingEntryPoint instead of being called.
    return function ? function(args...) : kMissingEntryPoint;
}

}  // namespace

void BindEngineFunctions(os::Os& system, os::LibHandle library, EngineFunctions& f,
                         const std::function<void(const std::string&)>& reportMissing) {
    auto bind = [&](const char* name, int my, auto& slot) { Bind(system, library, name, my, slot, reportMissing); };
// ZV_ENGINE_ENTRY_POINTS expands this macro once per entry point. Each one binds the member of f
// named like it, under the text of that name.
#define ZV_ENGINE_BIND(name, type, my) bind(#name, (my), f.name);
    ZV_ENGINE_ENTRY_POINTS(ZV_ENGINE_BIND)
#undef ZV_ENGINE_BIND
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
    // The length passed counts the terminator that c_str supplies. For example, a 4-character path
    // is passed as 5.
    return Call(functions.AddDelItem_, context, path.c_str(), static_cast<std::int32_t>(path.size() + 1));
}

std::int32_t Engine::Start(ZvContext context) { return Call(functions.beginne_, context); }

std::int32_t Engine::Stop(ZvContext context) { return Call(functions.ende_, context); }

std::int32_t Engine::NotifyEnd(ZvContext context, os::WindowId window, std::uint32_t message) {
    // The window id is widened to an unsigned pointer-sized integer for the engine.
    return Call(functions.meldeende_, context, static_cast<std::uintptr_t>(window), message);
}

std::int32_t Engine::IsActive(ZvContext context, std::uint8_t* outActive) {
    return Call(functions.istaktiv_, context, outActive);
}

std::int32_t Engine::StatusText(ZvContext context, char* buffer, std::int32_t* capacity) {
    return Call(functions.holeloeschnachricht_, context, buffer, capacity);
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
    // This entry point takes a context as its last argument, and a zero context is passed.
    return Call(functions.loescheordner_, path.c_str(), static_cast<std::int32_t>(path.size() + 1), ZvContext{0});
}

namespace {

// The path as UTF-16 code units with its terminator, and the length + 1 the entry points expect.
std::vector<std::uint16_t> WideUnits(const std::string& utf8Path) {
    const std::u16string wide = text::Utf8ToUtf16(utf8Path);
    std::vector<std::uint16_t> units(wide.begin(), wide.end());
    // The terminator added here is why the vector's size equals the length + 1. For example, "ab"
    // gives three units and a length of 3.
    units.push_back(0);
    return units;
}

std::int32_t LengthPlus1(const std::vector<std::uint16_t>& units) { return static_cast<std::int32_t>(units.size()); }

}  // namespace

std::int32_t Engine::AddItemUtf8(ZvContext context, const std::string& utf8Path) {
    const std::vector<std::uint16_t> units = WideUnits(utf8Path);
    return Call(functions.AddDelItemW_, context, units.data(), LengthPlus1(units));
}

std::int32_t Engine::ShredFileUtf8(ZvContext context, const std::string& utf8Path) {
    const std::vector<std::uint16_t> units = WideUnits(utf8Path);
    return Call(functions.loeschedateiW_, context, units.data(), LengthPlus1(units));
}

std::int32_t Engine::DeleteFolderUtf8(const std::string& utf8Path) {
    const std::vector<std::uint16_t> units = WideUnits(utf8Path);
    return Call(functions.loescheordnerW_, units.data(), LengthPlus1(units), ZvContext{0});
}

namespace {

std::u16string UpToTerminator(const std::uint16_t* units, std::size_t size) {
    std::u16string text;
    // Reading stops at the first zero or at size, whichever comes first, so a buffer without a
    // terminator is still read only within its bounds.
    for (std::size_t n = 0; n < size && units[n] != 0; ++n) text += static_cast<char16_t>(units[n]);
    return text;
}

// The wide text of a getter, whole: most fit the first buffer; a longer one is asked for its size
// (an engine that cannot tell gets the longest path's room) and fetched again, while it grows.
template <typename Getter>
std::int32_t WideText(Getter getter, std::u16string& outText) {
    constexpr std::int32_t kFirstTry = 512;
    std::uint16_t first[kFirstTry] = {};
    std::int32_t capacity = kFirstTry;
    std::int32_t status = getter(first, &capacity);
    // The text is kept even when the first call fails, so a caller still gets whatever arrived.
    outText = UpToTerminator(first, kFirstTry);
    // There are at most four further rounds, each one repeated only while the engine still reports
    // a buffer that is too small.
    for (int attempt = 0; status == ZV_ERR_SMALL_BUFFER && attempt < 4; ++attempt) {
        capacity = 0;
        // A null buffer asks for the needed size. A failed answer, or a size outside
        // 1..kMaxWidePath, falls back to kMaxWidePath.
        if (getter(nullptr, &capacity) != 0 || capacity < 1 || capacity > kMaxWidePath) capacity = kMaxWidePath;
        std::vector<std::uint16_t> buffer(static_cast<std::size_t>(capacity), 0);
        status = getter(buffer.data(), &capacity);
        outText = UpToTerminator(buffer.data(), buffer.size());
        if (capacity == kMaxWidePath) break;  // no path is longer: what came is all there is
    }
    // Text still too long after the last round is returned as far as it came, with status 0.
    return status == ZV_ERR_SMALL_BUFFER ? 0 : status;
}

}  // namespace

std::int32_t Engine::CurrentItemUtf8(ZvContext context, std::string& outItem) {
    outItem.clear();
    // The wide getter is used when it was bound. Otherwise the narrow getter fills a buffer of
    // kMaxWidePath bytes.
    if (auto wide = functions.holeaktuellendatennachrichtW_) {
        std::u16string item;
        const std::int32_t status = WideText(
            [&](std::uint16_t* buffer, std::int32_t* capacity) { return wide(context, buffer, capacity); }, item);
        outItem = text::Utf16ToUtf8(item);
        return status;
    }
    std::string buffer(static_cast<std::size_t>(kMaxWidePath), '\0');
    std::int32_t capacity = kMaxWidePath;
    const std::int32_t status = Call(functions.holeaktuellendatennachricht_, context, buffer.data(), &capacity);
    // c_str ends the text at the first zero byte, and the bytes are read as Windows-1252.
    outItem = text::Windows1252ToUtf8(buffer.c_str());
    return status;
}

std::int32_t Engine::FailedItemsUtf8(ZvContext context, std::vector<EngineFailure>& outItems) {
    outItems.clear();
    std::uint32_t count = 0;
    // When the count cannot be read, that status is returned and outItems stays empty.
    if (const std::int32_t status = Call(functions.nichterfolgreich_Count, context, &count); status != 0) return status;
    for (std::uint32_t i = 0; i < count; ++i) {
        EngineFailure failure;
        // Each item is read with the wide getter when bound, else the narrow one. Any error
        // returns at once, leaving outItems with the items read before it.
        if (auto wide = functions.nichterfolgreich_StringW) {
            std::u16string item;
            const std::int32_t status = WideText(
                [&](std::uint16_t* buffer, std::int32_t* capacity) { return wide(context, i, buffer, capacity); },
                item);
            if (status != 0) return status;
            failure.path = text::Utf16ToUtf8(item);
        } else {
            std::string buffer(static_cast<std::size_t>(kMaxWidePath), '\0');
            std::int32_t capacity = kMaxWidePath;
            const std::int32_t status = Call(functions.nichterfolgreich_String, context, i, buffer.data(), &capacity);
            if (status != 0) return status;
            failure.path = text::Windows1252ToUtf8(buffer.c_str());
        }
        std::int32_t reason = 0;
        // The reason is optional. It is stored only when its getter exists, succeeds and gives a
        // non-zero value; otherwise failure.reason keeps its default.
        if (functions.nichterfolgreich_Grund && functions.nichterfolgreich_Grund(context, i, &reason) == 0 &&
            reason != 0) {
            failure.reason = reason;
        }
        outItems.push_back(std::move(failure));
    }
    return 0;
}

}  // namespace zelvar
