// Fuzz target: the engine's shredding job on its fake file system. Nothing outside the targets
// changes, anything not reported as surviving is gone, no temporary name is left, a file refused
// for want of room is as it was, and the drive is not left fuller than it was.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/EngineFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    wipe::testing::FakeWipeFs fs;
    fs.capacity = 1 << 20;
    for (const char* folder : {"C:\\ziel", "C:\\zielneben", "C:\\draussen"}) fs.AddFolder(folder);
    fuzz::GrowTree(input, fs, {"C:\\ziel", "C:\\zielneben", "C:\\draussen"}, 24, true);

    // The items: the target folder, or some of what lies in it.
    std::vector<std::string> items;
    if (input.ConsumeBool()) items.push_back("C:\\ziel");
    for (const auto& [path, node] : fs.nodes) {
        if (items.size() < 6 && path.rfind("C:\\ziel\\", 0) == 0 && input.ConsumeIntegralInRange(0, 3) == 0) {
            items.push_back(path);
        }
    }
    if (items.empty()) items.push_back("C:\\ziel");
    const auto before = fuzz::Snapshot(fs);
    const uint64_t usedBefore = fs.Used();

    const wipe::JobReport report = fuzz::RunEngineJob(fs, input, wipe::kActionFiles, items);
    fuzz::CheckUntouchedOutside(before, fs, items);
    for (const std::u16string& refused : report.noRoom) {
        const std::string path = text::Utf16ToUtf8(refused);
        fuzz::Check(fs.Exists(path) && fs.nodes[path].data == before.at(path).data, path + " refused, yet changed");
    }
    // Only a file with holes that does not tell its storage fills them unchecked: one not flagged
    // sparse cannot give them back, and a sparse one may take the room promised to another file.
    bool mayGrow = false;
    for (const auto& [path, node] : fs.nodes)
        mayGrow = mayGrow || ((node.holes || node.sparse) && node.allocationUnknown);
    fuzz::Check(mayGrow || fs.Used() <= usedBefore, "the job left the drive fuller than it was");
    for (const std::string& item : items) {
        bool survived = false;
        for (const std::u16string& kept : report.notDestroyed) survived = survived || text::Utf16ToUtf8(kept) == item;
        if (survived) continue;
        for (const auto& [path, node] : fs.nodes) {
            fuzz::Check(!fuzz::LiesInside(path, item), item + " reported destroyed, yet " + path + " is there");
        }
    }
    return 0;
}
