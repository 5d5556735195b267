// What the engine's fuzz targets share: a fake disk grown from the input, and the checks that the
// job changed nothing it was not given and left nothing of its own behind.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "platform/text/Encoding.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/unit/wipeengine/FakeWipeFs.h"
#include "wipeengine/PassPlan.h"
#include "wipeengine/WipeEnv.h"
#include "wipeengine/WipeJob.h"

namespace fuzz {

inline const std::vector<std::string> kEnginePieces = {"a", "B", ".", " ", "~1", "\xEF\xBC\xBC", "x.tmp", "$", "-"};

inline std::string EngineName(FuzzedDataProvider& input) {
    std::string name;
    const int pieces = input.ConsumeIntegralInRange(1, 3);
    for (int i = 0; i < pieces; ++i)
        name += kEnginePieces[input.ConsumeIntegralInRange<std::size_t>(0, kEnginePieces.size() - 1)];
    if (name.find_first_not_of(". ") == std::string::npos) name = "n" + name;
    return name;
}

// A file of up to 1.5 MiB with holes, sparse or not, its data in a few islands, and the system
// telling its storage or not.
inline void AddFileWithHoles(FuzzedDataProvider& input, wipe::testing::FakeWipeFs& fs, const std::string& path) {
    const uint64_t length = input.ConsumeIntegralInRange<uint64_t>(1, 3u << 19);
    std::vector<wipe::ByteRange> islands;
    const int count = input.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < count; ++i) {
        const uint64_t offset = input.ConsumeIntegralInRange<uint64_t>(0, length - 1) / fs.cluster * fs.cluster;
        islands.push_back(
            {offset, std::min<uint64_t>(length - offset, fs.cluster * input.ConsumeIntegralInRange(1, 4))});
    }
    const uint8_t fill = input.ConsumeIntegralInRange<uint8_t>(1, 255);
    if (input.ConsumeBool()) {
        fs.AddSparseFile(path, length, islands, fill);
    } else {
        fs.AddHoleyFile(path, length, islands, fill);
    }
    wipe::testing::FakeNode& node = fs.nodes[path];
    node.rangesUnknown = input.ConsumeBool();
    node.unreadable = input.ConsumeIntegralInRange(0, 3) == 0;
    node.allocationUnknown = input.ConsumeIntegralInRange(0, 7) == 0;
    node.locked = input.ConsumeIntegralInRange(0, 7) == 0;
}

// Grows files, folders, folder links and alternate streams below the given folders (which must
// exist); files with holes too when asked for.
inline void GrowTree(FuzzedDataProvider& input, wipe::testing::FakeWipeFs& fs, std::vector<std::string> folders,
                     int maxEntries, bool withHoles = false) {
    const int entries = input.ConsumeIntegralInRange(0, maxEntries);
    for (int i = 0; i < entries; ++i) {
        const std::string path =
            folders[input.ConsumeIntegralInRange<std::size_t>(0, folders.size() - 1)] + "\\" + EngineName(input);
        if (fs.Exists(path)) continue;
        const int kind = input.ConsumeIntegralInRange(0, withHoles ? 5 : 4);
        if (kind == 5) {
            AddFileWithHoles(input, fs, path);
            continue;
        }
        if (kind == 0) {
            fs.AddFolder(path);
            folders.push_back(path);
            continue;
        }
        if (kind == 1) {  // a link to a folder elsewhere: a leaf here, never to be entered
            fs.AddFolder(path);
            fs.nodes[path].link = true;
            fs.nodes[path].reachesElsewhere = input.ConsumeBool();
            continue;
        }
        const std::string content = input.ConsumeRandomLengthString(3000);
        fs.AddFile(path, std::vector<uint8_t>(content.begin(), content.end()));
        wipe::testing::FakeNode& node = fs.nodes[path];
        node.readOnly = input.ConsumeBool();
        node.hidden = input.ConsumeBool();
        node.locked = input.ConsumeIntegralInRange(0, 7) == 0;
        if (kind == 4) node.streams[":s:$DATA"] = {1, 2, 3};
    }
}

struct NodeState {
    bool directory, link, readOnly, hidden;
    std::vector<uint8_t> data;
    std::map<std::string, std::vector<uint8_t>> streams;
    bool operator==(const NodeState&) const = default;
};

inline std::map<std::string, NodeState> Snapshot(const wipe::testing::FakeWipeFs& fs) {
    std::map<std::string, NodeState> states;
    for (const auto& [path, node] : fs.nodes) {
        states[path] = NodeState{node.directory, node.link, node.readOnly, node.hidden, node.data, node.streams};
    }
    return states;
}

// Nothing outside `items` changed, and no path exists now that did not before the job.
inline void CheckUntouchedOutside(const std::map<std::string, NodeState>& before, const wipe::testing::FakeWipeFs& fs,
                                  const std::vector<std::string>& items) {
    const std::map<std::string, NodeState> after = Snapshot(fs);
    for (const auto& [path, state] : after) {
        Check(before.count(path) != 0, "the job left " + path + " behind");
    }
    for (const auto& [path, state] : before) {
        bool targeted = false;
        for (const std::string& item : items) targeted = targeted || LiesInside(path, item);
        if (targeted) continue;
        const auto now = after.find(path);
        Check(now != after.end(), "the job removed " + path + ", which it was not given");
        Check(now->second == state, "the job changed " + path + ", which it was not given");
    }
}

inline wipe::JobReport RunEngineJob(wipe::testing::FakeWipeFs& fs, FuzzedDataProvider& input, int action,
                                    const std::vector<std::string>& items) {
    wipe::JobOrder order;
    order.action = action;
    order.methodCode = input.ConsumeIntegralInRange(0, 5);
    order.passCount = input.ConsumeIntegralInRange(0, 3);
    order.options = input.ConsumeIntegral<uint8_t>();
    for (const std::string& item : items) order.items.push_back(text::Utf8ToUtf16(item));
    wipe::Progress progress;
    std::atomic<bool> stop{false};
    return wipe::RunJob(fs, order, progress, stop, wipe::FastRandom(wipe::FastRandom::Key{}));
}

}  // namespace fuzz
