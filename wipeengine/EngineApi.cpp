// The exported entry points: argument checks, the context lookup, and a catch-all so no exception leaves the engine.
#define ZV_ENGINE_PROTOTYPES
#include "wipeengine/WipeEngineApi.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

#include "wipeengine/AnsiText.h"
#include "wipeengine/ContextRegistry.h"
#include "wipeengine/FastRandom.h"
#include "wipeengine/FileShredder.h"
#include "wipeengine/NameScrubber.h"
#include "wipeengine/PassPlan.h"
#include "wipeengine/WipeJob.h"

namespace {

using wipe::EngineContext;

// Runs `body` and passes its code through, but turns any exception into ZV_ERR_INTERNAL, so
// nothing thrown (an allocation failure in a string copy, say) crosses the extern "C" boundary.
template <typename Fn>
int32_t Guarded(Fn&& body) {
    try {
        return body();
    } catch (...) {
        return ZV_ERR_INTERNAL;
    }
}

// The path given with its length + 1, in the ANSI code page; the NUL wins when the length claims more.
std::optional<std::u16string> PathArgument(const char* path, int32_t pathLenPlus1) {
    // A usable path needs at least one character plus its terminator, so 0, 1 and negative lengths
    // are rejected.
    if (path == nullptr || pathLenPlus1 < 2) return std::nullopt;
    // The scan stops at the first NUL or after pathLenPlus1 - 1 bytes, whichever comes first. For
    // the text "abcdef", pathLenPlus1 = 4 gives "abc", and pathLenPlus1 = 20 gives all 6
    // characters.
    const size_t length = strnlen(path, static_cast<size_t>(pathLenPlus1) - 1);
    if (length == 0) return std::nullopt;
    std::u16string wide = wipe::AnsiToUtf16(std::string_view(path, length));
    // A conversion that yields nothing counts as a bad argument, and the callers turn that into
    // ZV_ERR_ARGUMENT.
    if (wide.empty()) return std::nullopt;
    return wide;
}

// Declared ahead so that AddItem and ShredOneFile, defined above WithContext, can route through
// it.
template <typename Fn>
int32_t WithContextFwd(ZvContext handle, Fn&& body);

// The wide path given with its length + 1 in code units; the NUL wins when the length claims more.
std::optional<std::u16string> WidePathArgument(const uint16_t* path, int32_t pathLenPlus1) {
    // Same length rules as the ANSI path, counted in 16-bit units: u"abcdef" with pathLenPlus1 = 4
    // gives u"abc".
    if (path == nullptr || pathLenPlus1 < 2) return std::nullopt;
    const size_t limit = static_cast<size_t>(pathLenPlus1) - 1;
    size_t length = 0;
    while (length < limit && path[length] != 0) ++length;
    // An empty first unit means no path, even when the stated length is larger.
    if (length == 0) return std::nullopt;
    return std::u16string(path, path + length);
}

// A text getter's buffer and capacity: a buffer of at least one unit, or none to ask for the size.
template <typename Unit>
bool TextArgumentsOk(const Unit* buffer, const int32_t* capacity) {
    // The capacity pointer is always required. A null buffer is a size query and its capacity
    // value is not read; a real buffer needs room for at least the terminator.
    return capacity != nullptr && (buffer == nullptr || *capacity >= 1);
}

// Copies `text` out as every text getter does: cut to the capacity (and then ZV_ERR_SMALL_BUFFER),
// always terminated; a null buffer only asks for the capacity the text needs.
template <typename Unit, typename Text>
int32_t CopyOut(const Text& text, Unit* buffer, int32_t* capacity) {
    if (!TextArgumentsOk(buffer, capacity)) return ZV_ERR_ARGUMENT;
    if (buffer == nullptr) {
        *capacity = static_cast<int32_t>(std::min<size_t>(text.size() + 1, INT32_MAX));
        return 0;
    }
    // At most capacity - 1 units are copied, which leaves one unit for the NUL. For "hello" and
    // capacity 4, "hel" is copied with the NUL at index 3 and ZV_ERR_SMALL_BUFFER is returned;
    // with capacity 6 the whole text is copied and the result is 0. The capacity is not updated on
    // truncation.
    const size_t n = std::min(text.size(), static_cast<size_t>(*capacity) - 1);
    std::copy(text.begin(), text.begin() + static_cast<ptrdiff_t>(n), buffer);
    buffer[n] = 0;
    return n < text.size() ? ZV_ERR_SMALL_BUFFER : 0;
}

// What a text getter leaves when it has no text to give: an empty buffer, or a size of one unit.
template <typename Unit>
void ClearText(Unit* buffer, int32_t* capacity) {
    // Invalid arguments are skipped silently here; the caller reports them.
    if (!TextArgumentsOk(buffer, capacity)) return;
    if (buffer != nullptr) {
        buffer[0] = 0;
    } else {
        *capacity = 1;
    }
}

// The context is looked up before the path is judged, so an unknown handle yields ZV_ERR_CONTEXT
// even when the path is also invalid.
int32_t AddItem(ZvContext context, std::optional<std::u16string> item) {
    return WithContextFwd(context, [&](EngineContext& c) {
        if (!item) return ZV_ERR_ARGUMENT;
        c.AddItem(std::move(*item));
        return 0;
    });
}

// Runs a whole job synchronously on the caller's thread. It uses the context's method, passes and
// options, but not its pending items, its worker or its progress.
int32_t ShredOneFile(ZvContext context, std::optional<std::u16string> item) {
    return WithContextFwd(context, [&](EngineContext& c) {
        if (!item) return ZV_ERR_ARGUMENT;
        std::optional<wipe::FastRandom> rng = wipe::FastRandom::FromSystem();
        if (!rng) return ZV_ERR_INTERNAL;
        // The action is always files here, whatever setdataaction_ chose for the context.
        wipe::JobOrder order{wipe::kActionFiles, c.MethodCode(), c.PassCount(), c.Options(), {std::move(*item)}};
        wipe::Progress progress;
        // A stop flag that nothing sets, so this call cannot be cancelled by ende_ or Close_.
        const std::atomic<bool> never{false};
        const wipe::JobReport report = wipe::RunJob(wipe::SystemWipeFs(), order, progress, never, *rng);
        return report.notDestroyed.empty() ? 0 : ZV_ERR_NOT_DONE;
    });
}

// The folder argument is checked before any context lookup.
int32_t RemoveFolderItem(std::optional<std::u16string> folder, ZvContext context) {
    return Guarded([&] {
        if (!folder) return ZV_ERR_ARGUMENT;
        // A zero context means the one most recently started through beginne_. If none has been
        // started, names are not scrubbed. A nonzero handle that is not registered fails with
        // ZV_ERR_CONTEXT.
        const ZvContext chosen = context != 0 ? context : wipe::Registry().LastStarted();
        bool scrub = false;
        if (chosen != 0) {
            const auto c = wipe::Registry().Find(chosen);
            if (!c) return ZV_ERR_CONTEXT;
            // Only the kOptionScrubNames bit of the context's options matters here.
            scrub = (c->Options() & wipe::kOptionScrubNames) != 0;
        }
        std::optional<wipe::FastRandom> rng = wipe::FastRandom::FromSystem();
        if (!rng) return ZV_ERR_INTERNAL;
        return wipe::RemoveEmptyFolder(wipe::SystemWipeFs(), *rng, *folder, scrub) == wipe::FsStatus::Ok
                   ? 0
                   : ZV_ERR_NOT_DONE;
    });
}

template <typename Unit, typename Convert>
int32_t FailedItem(ZvContext context, uint32_t index, Unit* buffer, int32_t* capacity, Convert&& convert) {
    // The buffer is cleared before anything can fail, so every error leaves empty text or a size
    // of one unit.
    ClearText(buffer, capacity);
    return Guarded([&] {
        if (!TextArgumentsOk(buffer, capacity)) return ZV_ERR_ARGUMENT;
        const auto c = wipe::Registry().Find(context);
        if (!c) return ZV_ERR_CONTEXT;
        // Works on a copy taken under the context's lock, so a job ending meanwhile cannot change
        // the list being indexed.
        const std::vector<std::u16string> items = c->NotDestroyed();
        if (index >= items.size()) return ZV_ERR_PAST_END;
        return CopyOut(convert(items[index]), buffer, capacity);
    });
}

template <typename T>
int32_t ReadValue(ZvContext handle, T* out, T (*read)(EngineContext&)) {
    // A null output is rejected without touching the registry. Otherwise the output is zeroed
    // first, so every failure leaves 0 in it.
    if (out == nullptr) return ZV_ERR_ARGUMENT;
    *out = 0;
    return Guarded([&] {
        const auto context = wipe::Registry().Find(handle);
        if (!context) return ZV_ERR_CONTEXT;
        *out = read(*context);
        return 0;
    });
}

template <typename Unit, typename Read>
int32_t ReadText(ZvContext handle, Unit* buffer, int32_t* capacity, Read&& read) {
    return Guarded([&] {
        // Cleared inside Guarded, before the lookup, so an unknown context still leaves empty
        // text.
        ClearText(buffer, capacity);
        const auto context = wipe::Registry().Find(handle);
        // Arguments are only judged here when the context is missing; otherwise CopyOut judges
        // them.
        if (!context) return TextArgumentsOk(buffer, capacity) ? ZV_ERR_CONTEXT : ZV_ERR_ARGUMENT;
        return CopyOut(read(*context), buffer, capacity);
    });
}

template <typename Fn>
int32_t WithContext(ZvContext handle, Fn&& body) {
    return Guarded([&] {
        const auto context = wipe::Registry().Find(handle);
        // The body's own return code becomes the result of the entry point.
        return context ? body(*context) : ZV_ERR_CONTEXT;
    });
}

template <typename Fn>
int32_t WithContextFwd(ZvContext handle, Fn&& body) {
    return WithContext(handle, std::forward<Fn>(body));
}

}  // namespace

extern "C" {

// No setup is needed; contexts are created by build_Ex.
int32_t ZV_ENGINE_CALL Init_(void) { return 0; }

int32_t ZV_ENGINE_CALL Close_(void) {
    return Guarded([] {
        // Each context is stopped but stays registered. Each Stop waits up to its default limit,
        // so a call can block for that long once per busy context.
        for (const auto& context : wipe::Registry().All()) context->Stop();
        return 0;
    });
}

int32_t ZV_ENGINE_CALL build_Ex(ZvContext* outContext, int32_t methodCode, int32_t passCount, int32_t optionFlags) {
    // With a null output there is nowhere to put a handle; otherwise the output is zeroed, so
    // every failure leaves 0.
    if (outContext == nullptr) return ZV_ERR_ARGUMENT;
    *outContext = 0;
    return Guarded([&] {
        // The method code and pass count are validated by asking for their pass plan; an empty
        // plan means the pair is not supported.
        if (wipe::MakePassPlan(methodCode, passCount, {}).empty()) return ZV_ERR_ARGUMENT;
        auto context = std::make_shared<EngineContext>(wipe::SystemWipeFs(), methodCode, passCount,
                                                       static_cast<uint32_t>(optionFlags) & 0xFF);
        *outContext = wipe::Registry().Add(std::move(context));
        return 0;
    });
}

int32_t ZV_ENGINE_CALL destroybuild_(ZvContext context) {
    return Guarded([&] {
        // Removed from the registry before stopping, so no later call can find the context while
        // its job winds down.
        const auto removed = wipe::Registry().Remove(context);
        if (!removed) return ZV_ERR_CONTEXT;
        removed->Stop();
        return 0;
    });
}

int32_t ZV_ENGINE_CALL setdataaction_(ZvContext context, int32_t action) {
    // Only kActionFiles and kActionFreeSpace are accepted; a job that is already running keeps the
    // action it started with.
    return WithContext(context, [&](EngineContext& c) { return c.SetAction(action) ? 0 : ZV_ERR_ARGUMENT; });
}

int32_t ZV_ENGINE_CALL optionen_(ZvContext context, int32_t optionFlags) {
    return WithContext(context, [&](EngineContext& c) {
        // SetOptions refuses while a job is active, which this call reports as ZV_ERR_BUSY. It
        // masks to 8 bits as build_Ex does.
        return c.SetOptions(static_cast<uint32_t>(optionFlags) & 0xFF) ? 0 : ZV_ERR_BUSY;
    });
}

int32_t ZV_ENGINE_CALL zeigeflags_(ZvContext context, int32_t* outOptionFlags) {
    return ReadValue<int32_t>(context, outOptionFlags,
                              [](EngineContext& c) { return static_cast<int32_t>(c.Options()); });
}

int32_t ZV_ENGINE_CALL ClearDelItemList_(ZvContext context) {
    return WithContext(context, [](EngineContext& c) {
        c.ClearItems();
        return 0;
    });
}

int32_t ZV_ENGINE_CALL AddDelItem_(ZvContext context, const char* path, int32_t pathLenPlus1) {
    return AddItem(context, PathArgument(path, pathLenPlus1));
}

int32_t ZV_ENGINE_CALL AddDelItemW_(ZvContext context, const uint16_t* path, int32_t pathLenPlus1) {
    return AddItem(context, WidePathArgument(path, pathLenPlus1));
}

int32_t ZV_ENGINE_CALL beginne_(ZvContext context) {
    return WithContext(context, [&](EngineContext& c) {
        switch (c.Start()) {
            // Recording the start makes this the context that loescheordner_ falls back to when it
            // is passed a zero context.
            case wipe::StartResult::Started: wipe::Registry().MarkStarted(context); return 0;
            case wipe::StartResult::NothingToDo: return ZV_ERR_NOTHING;
            case wipe::StartResult::Busy: return ZV_ERR_BUSY;
            // NoRandomSource and NoThread both come out as ZV_ERR_INTERNAL.
            default: return ZV_ERR_INTERNAL;
        }
    });
}

int32_t ZV_ENGINE_CALL ende_(ZvContext context) {
    return WithContext(context, [](EngineContext& c) {
        // Returns 0 even when the wait times out and the job is still running.
        c.Stop();
        return 0;
    });
}

int32_t ZV_ENGINE_CALL istaktiv_(ZvContext context, uint8_t* outValue) {
    return ReadValue<uint8_t>(context, outValue, [](EngineContext& c) -> uint8_t { return c.Active() ? 1 : 0; });
}

int32_t ZV_ENGINE_CALL beendet_(ZvContext context, uint8_t* outValue) {
    return ReadValue<uint8_t>(context, outValue, [](EngineContext& c) -> uint8_t { return c.Finished() ? 1 : 0; });
}

int32_t ZV_ENGINE_CALL endeerreicht_(ZvContext context, uint8_t* outValue) {
    return ReadValue<uint8_t>(context, outValue, [](EngineContext& c) -> uint8_t { return c.Ended() ? 1 : 0; });
}

int32_t ZV_ENGINE_CALL meldeende_(ZvContext context, uintptr_t window, uint32_t message) {
    return WithContext(context, [&](EngineContext& c) {
        // The context handle itself travels as the tag, arriving as wParam.
        c.NotifyEndTo(window, message, context);
        return 0;
    });
}

int32_t ZV_ENGINE_CALL holeloeschnachricht_(ZvContext context, char* buffer, int32_t* capacity) {
    return ReadText(context, buffer, capacity, [](EngineContext& c) { return c.Snapshot().status; });
}

int32_t ZV_ENGINE_CALL holeaktuellendatennachricht_(ZvContext context, char* buffer, int32_t* capacity) {
    // The item is stored as UTF-16 and converted to the ANSI code page for the narrow getter.
    return ReadText(context, buffer, capacity, [](EngineContext& c) { return wipe::Utf16ToAnsi(c.Snapshot().item); });
}

int32_t ZV_ENGINE_CALL holeaktuellendatennachrichtW_(ZvContext context, uint16_t* buffer, int32_t* capacity) {
    return ReadText(context, buffer, capacity, [](EngineContext& c) { return c.Snapshot().item; });
}

int32_t ZV_ENGINE_CALL holeprozentuebrig_(ZvContext context, uint8_t* outValue) {
    return ReadValue<uint8_t>(context, outValue, [](EngineContext& c) { return c.Snapshot().itemPercent; });
}

int32_t ZV_ENGINE_CALL holetotalprozent_(ZvContext context, uint8_t* outValue) {
    return ReadValue<uint8_t>(context, outValue, [](EngineContext& c) { return c.Snapshot().totalPercent; });
}

int32_t ZV_ENGINE_CALL holeaufendenpass_(ZvContext context, uint32_t* outValue) {
    return ReadValue<uint32_t>(context, outValue, [](EngineContext& c) { return c.Snapshot().pass; });
}

int32_t ZV_ENGINE_CALL holedelpasses_(ZvContext context, uint32_t* outValue) {
    return ReadValue<uint32_t>(context, outValue, [](EngineContext& c) {
        const uint32_t passes = c.Snapshot().passes;
        // Before the first job the plan's length is still the answer.
        return passes != 0 ? passes
                           : static_cast<uint32_t>(wipe::MakePassPlan(c.MethodCode(), c.PassCount(), {}).size());
    });
}

int32_t ZV_ENGINE_CALL holezeituebrig_(ZvContext context, uint32_t* outValue) {
    return ReadValue<uint32_t>(context, outValue, [](EngineContext& c) { return c.Snapshot().secondsLeft; });
}

int32_t ZV_ENGINE_CALL holestatbereich_(ZvContext context, uint64_t* outValue) {
    return ReadValue<uint64_t>(context, outValue, [](EngineContext& c) { return c.Snapshot().onePassBytes; });
}

int32_t ZV_ENGINE_CALL holestattips_(ZvContext context, uint64_t* outValue) {
    return ReadValue<uint64_t>(context, outValue, [](EngineContext& c) { return c.Snapshot().tipBytes; });
}

int32_t ZV_ENGINE_CALL holestatwiped_(ZvContext context, uint64_t* outValue) {
    return ReadValue<uint64_t>(context, outValue, [](EngineContext& c) { return c.Snapshot().writtenBytes; });
}

// Same contract as loeschedateiW_, but with the path in the ANSI code page.
int32_t ZV_ENGINE_CALL loeschedatei_(ZvContext context, const char* path, int32_t pathLenPlus1) {
    return ShredOneFile(context, PathArgument(path, pathLenPlus1));
}

int32_t ZV_ENGINE_CALL loeschedateiW_(ZvContext context, const uint16_t* path, int32_t pathLenPlus1) {
    return ShredOneFile(context, WidePathArgument(path, pathLenPlus1));
}

// Unlike the file calls, the path comes first and the context last, as the exported signature
// fixes.
int32_t ZV_ENGINE_CALL loescheordner_(const char* path, int32_t pathLenPlus1, ZvContext context) {
    return RemoveFolderItem(PathArgument(path, pathLenPlus1), context);
}

int32_t ZV_ENGINE_CALL loescheordnerW_(const uint16_t* path, int32_t pathLenPlus1, ZvContext context) {
    return RemoveFolderItem(WidePathArgument(path, pathLenPlus1), context);
}

int32_t ZV_ENGINE_CALL nichterfolgreich_(ZvContext context, uint8_t* outValue) {
    // 1 as soon as the last job left at least one item not destroyed.
    return ReadValue<uint8_t>(context, outValue,
                              [](EngineContext& c) -> uint8_t { return c.NotDestroyed().empty() ? 0 : 1; });
}

int32_t ZV_ENGINE_CALL nichterfolgreich_Count(ZvContext context, uint32_t* outValue) {
    return ReadValue<uint32_t>(context, outValue,
                               [](EngineContext& c) { return static_cast<uint32_t>(c.NotDestroyed().size()); });
}

int32_t ZV_ENGINE_CALL nichterfolgreich_String(ZvContext context, uint32_t index, char* buffer, int32_t* capacity) {
    return FailedItem(context, index, buffer, capacity,
                      [](const std::u16string& item) { return wipe::Utf16ToAnsi(item); });
}

int32_t ZV_ENGINE_CALL nichterfolgreich_StringW(ZvContext context, uint32_t index, uint16_t* buffer,
                                                int32_t* capacity) {
    return FailedItem(context, index, buffer, capacity, [](const std::u16string& item) { return item; });
}

int32_t ZV_ENGINE_CALL nichterfolgreich_Grund(ZvContext context, uint32_t index, int32_t* outReason) {
    if (outReason == nullptr) return ZV_ERR_ARGUMENT;
    *outReason = 0;
    return Guarded([&] {
        const auto c = wipe::Registry().Find(context);
        if (!c) return ZV_ERR_CONTEXT;
        // Reasons share their index with the list from nichterfolgreich_String. Each call reads
        // its own copy, so the two line up only while no job ends between the calls.
        const std::vector<int32_t> reasons = c->Reasons();
        if (index >= reasons.size()) return ZV_ERR_PAST_END;
        *outReason = reasons[index];
        return 0;
    });
}

}  // extern "C"

// Every definition keeps the exact type of the pointer that Zelvar's binding casts it to.
#define ZV_ENGINE_CHECK(name, type, my) static_assert(std::is_same_v<decltype(&name), type>);
// Expands the check once for each entry point in the list, so a signature that drifts from its
// pointer type stops the build.
ZV_ENGINE_ENTRY_POINTS(ZV_ENGINE_CHECK)
#undef ZV_ENGINE_CHECK
