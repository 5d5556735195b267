// Fuzz target: the engine's shredding job on its fake file system. Nothing outside the targets
// changes, anything not reported as surviving is gone, and no temporary name is left.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/EngineFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    wipe::testing::FakeWipeFs fs;
    fs.capacity = 1 << 20;
    for (const char* folder : {"C:\\ziel", "C:\\zielneben", "C:\\draussen"}) fs.AddFolder(folder);
    fuzz::GrowTree(input, fs, {"C:\\ziel", "C:\\zielneben", "C:\\draussen"}, 24);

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

    const wipe::JobReport report = fuzz::RunEngineJob(fs, input, wipe::kActionFiles, items);
    fuzz::CheckUntouchedOutside(before, fs, items);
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
