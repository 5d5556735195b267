// Speed of the random generator and of the pattern fill on one core (Google Benchmark, run by hand).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "wipeengine/ChaCha20.h"
#include "wipeengine/FastRandom.h"
#include "wipeengine/PassPlan.h"

namespace wipe {
namespace {

void BM_FastRandomFill(benchmark::State& state) {
    FastRandom rng(FastRandom::Key{});
    std::vector<uint8_t> buffer(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        rng.Fill(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
// The buffer sizes are 4 KiB, 1 MiB and 3 MiB.
BENCHMARK(BM_FastRandomFill)->Arg(4096)->Arg(1 << 20)->Arg(3 << 20);

void BM_ChaChaVariant(benchmark::State& state, chacha::GroupsVariant variant) {
    const uint32_t key[8] = {};
    std::vector<uint8_t> buffer(1 << 20);
    uint64_t counter = 0;
    for (auto _ : state) {
        // The length is passed in groups, while the counter is kept in blocks.
        variant.generate(key, counter, 0, buffer.data(), buffer.size() / chacha::kGroupBytes);
        // The counter advances by the blocks just produced, so each iteration generates fresh
        // keystream positions instead of repeating the first megabyte.
        counter += buffer.size() / chacha::kBlockBytes;
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffer.size()));
}

// One benchmark per instruction-set variant this processor runs.
const bool kVariantsRegistered = [] {
    // Each variant is copied into its benchmark. The name is built per variant as a temporary
    // string.
    for (const chacha::GroupsVariant& variant : chacha::AvailableVariants()) {
        benchmark::RegisterBenchmark((std::string("BM_ChaCha/") + variant.name).c_str(), BM_ChaChaVariant, variant);
    }
    return true;
}();

void BM_FillPattern(benchmark::State& state) {
    // The 3 MiB buffer matches the largest random fill, so pattern and random speeds can be read
    // side by side.
    std::vector<uint8_t> buffer(3 << 20);
    const PassPattern pattern = PassPattern::Triple(0x92, 0x49, 0x24);
    for (auto _ : state) {
        FillPattern(pattern, buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_FillPattern);

}  // namespace
}  // namespace wipe
