// A scripted stand-in for the wipe engine library: records every call, plays back progress, and
// removes the items it was given from a fake file system as a real engine would destroy them.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/os/fake/FakeOs.h"
#include "wipeengine/WipeEngineApi.h"

namespace testing_support {

// What the engine reports during one poll (one call of istaktiv_ ends a poll).
struct EnginePoll {
    std::string status = "Überschreibe";
    std::string item;  // Windows-1252, as the narrow getter gives it; the wide one gives the same name
    std::uint8_t percent = 0;
    std::uint32_t pass = 1;
    std::uint32_t passes = 1;
    std::uint32_t secondsLeft = 0;
};

struct FakeEngineState {
    std::vector<std::string> calls;               // "build_Ex 3 3 7", "AddDelItem_ 2 C:\a.txt 9", ...
    std::map<std::string, std::int32_t> results;  // forced results by entry point name
    std::vector<EnginePoll> script;               // one entry per poll; the job ends after the last
    std::size_t nextPoll = 0;
    std::map<ZvContext, std::vector<std::string>> items;
    ZvContext nextContext = 1;
    bool running = false;
    bool stopped = false;
    bool ended = false;                    // the last job has ended (none before the first beginne_)
    std::uintptr_t endWindow = 0;          // meldeende_'s window: an end posts to `files`' queue (FakeOs::PostToQueue)
    os::FakeOs* files = nullptr;           // when set, finished jobs delete their items here
    std::set<std::string> survivors;       // items the engine fails to destroy (upper-cased paths)
    std::vector<std::string> failedItems;  // what nichterfolgreich_* lists (UTF-8; the narrow one in Windows-1252)
    std::vector<std::int32_t> failedReasons;  // nichterfolgreich_Grund by index; ZV_REASON_FAILED beyond
    EnginePoll current;
};

FakeEngineState& Engine();
void ResetEngine();
// The running job ends now, as the engine's worker would while the program waits (and posts the end).
void FinishJob(ZvContext context);

// The entry-point table for FakeOs::RegisterLibrary, without the names in `missing`.
std::map<std::string, void*> EngineEntryPoints(const std::set<std::string>& missing = {});

}  // namespace testing_support
