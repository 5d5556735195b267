// Fuzz target: the engine's free-space job on its fake file system, a small disk with awkward
// names on it. Every file and folder that was there stays as it was, and the job's temporary
// folder and files are gone afterwards.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/EngineFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    wipe::testing::FakeWipeFs fs;
    fs.capacity = input.ConsumeIntegralInRange<uint64_t>(0, 64) * 4096;
    fs.maxNodes = input.ConsumeIntegralInRange<size_t>(4, 200);
    fs.failCreateTemp = input.ConsumeIntegralInRange(0, 15) == 0;
    fs.AddFolder("C:\\docs");
    fuzz::GrowTree(input, fs, {"C:", "C:\\docs"}, 16);
    const auto before = fuzz::Snapshot(fs);

    (void)fuzz::RunEngineJob(fs, input, wipe::kActionFreeSpace, {"C:\\"});
    fuzz::CheckUntouchedOutside(before, fs, {});
    return 0;
}
