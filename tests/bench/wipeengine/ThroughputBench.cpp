// Times the engine's own job on one file on the real file system and reports throughput and peak working set; driven by
// compare.sh.
#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "wipeengine/AnsiText.h"
#include "wipeengine/FastRandom.h"
#include "wipeengine/PassBuffers.h"
#include "wipeengine/PassWriter.h"
#include "wipeengine/Progress.h"
#include "wipeengine/WipeFs.h"
#include "wipeengine/WipeJob.h"

namespace {

using Clock = std::chrono::steady_clock;

// CREATE_ALWAYS replaces any existing file. The data is flushed before returning, so a later
// timing does not include writing these zeros back to disk.
bool CreateZeroFile(const std::string& path, uint64_t bytes) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::vector<char> chunk(1 << 20, 0);
    bool ok = true;
    for (uint64_t done = 0; ok && done < bytes;) {
        // Writes go in 1 MiB chunks, and the last one is cut to what remains: 2.5 MiB is written
        // as 1, 1 and 0.5 MiB.
        const DWORD n = static_cast<DWORD>(std::min<uint64_t>(chunk.size(), bytes - done));
        DWORD written = 0;
        ok = WriteFile(h, chunk.data(), n, &written, nullptr) && written == n;
        done += n;
    }
    ok = ok && FlushFileBuffers(h);
    CloseHandle(h);
    return ok;
}

// One random pass as the engine's job runs it (open for wiping, the pass writer, the flush), and
// nothing of the job around it; the file stays.
double OnePassSeconds(const std::string& path, wipe::FastRandom& rng) {
    // Every failure returns -1, which callers detect with seconds >= 0.
    std::unique_ptr<wipe::WipeFile> file;
    if (wipe::SystemWipeFs().OpenForWipe(wipe::AnsiToUtf16(path), file) != wipe::FsStatus::Ok) return -1;
    uint64_t size = 0;
    if (file->Size(size) != wipe::FsStatus::Ok) return -1;
    // The pass buffers draw from a generator forked from rng.
    wipe::PassBuffers buffers(rng.Fork());
    wipe::Progress progress;
    std::atomic<bool> stop{false};
    wipe::WipeEnv env{wipe::SystemWipeFs(), buffers, progress, stop};
    // Only WritePass is timed; opening the file and querying its size are left out.
    const auto start = Clock::now();
    const wipe::PassOutcome outcome = wipe::WritePass(env, *file, size, wipe::PassPattern::Random());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return outcome.result == wipe::PassResult::Done ? seconds : -1;
}

double GeneratorGBps(wipe::FastRandom::Stream stream) {
    // A fixed key and a chosen stream make each measurement repeatable and comparable across
    // streams.
    wipe::FastRandom rng(wipe::FastRandom::Key{}, 0, stream);
    std::vector<uint8_t> buffer(3 << 20);
    const auto start = Clock::now();
    const int rounds = 200;
    for (int i = 0; i < rounds; ++i) rng.Fill(buffer.data(), buffer.size());
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Decimal gigabytes are used: 200 rounds of 3 MiB is 629145600 bytes, so 0.5 s gives about
    // 1.26.
    return rounds * static_cast<double>(buffer.size()) / seconds / 1e9;
}

}  // namespace

// throughput.exe <file> <MiB> <method> <passes> [options]   or   throughput.exe --pass <file> <MiB>
//   or   throughput.exe --generator
// Writes the file with zeros, times one random pass over it alone, then (without --pass) times the whole job.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--generator") {
        // The engine's stream first (what the pass uses), then each stream on its own.
        std::printf("generator_gbps=%.2f chacha20_gbps=%.2f aesctr_gbps=%.2f (aes %s)\n",
                    GeneratorGBps(wipe::FastRandom::Fastest()), GeneratorGBps(wipe::FastRandom::Stream::ChaCha20),
                    GeneratorGBps(wipe::FastRandom::Stream::AesCtr),
                    wipe::aesctr::Available() ? wipe::aesctr::AvailableVariants().back().name : "absent");
        return 0;
    }
    // The MiB count is shifted left by 20 into bytes. strtoull yields 0 for bad text, which gives
    // an empty file.
    if (argc == 4 && std::string(argv[1]) == "--pass") {
        const std::string path = argv[2];
        std::optional<wipe::FastRandom> rng = wipe::FastRandom::FromSystem();
        // The file is created only if a system-seeded generator was available.
        if (!rng || !CreateZeroFile(path, std::strtoull(argv[3], nullptr, 10) << 20)) return 1;
        const double seconds = OnePassSeconds(path, *rng);
        std::printf("ok=%d pass_seconds=%.3f\n", seconds >= 0 ? 1 : 0, seconds);
        // The file is deleted whether or not the pass succeeded.
        DeleteFileA(path.c_str());
        return seconds >= 0 ? 0 : 1;
    }
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s <file> <MiB> <method> <passes> [options] | --generator\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    const uint64_t bytes = std::strtoull(argv[2], nullptr, 10) << 20;
    const int method = std::atoi(argv[3]);
    const int passes = std::atoi(argv[4]);
    // Base 0 lets the options be written in decimal, hexadecimal with 0x, or octal with a leading
    // 0.
    const auto options = static_cast<uint32_t>(argc == 6 ? std::strtoul(argv[5], nullptr, 0) : 0);
    if (!CreateZeroFile(path, bytes)) {
        std::fprintf(stderr, "cannot create %s\n", path.c_str());
        return 1;
    }
    std::optional<wipe::FastRandom> rng = wipe::FastRandom::FromSystem();
    if (!rng) return 1;
    // The single pass runs first on the zero-filled file. The whole job then runs on that same
    // file, now holding random data of the same length.
    const double passSeconds = OnePassSeconds(path, *rng);
    wipe::Progress progress;
    std::atomic<bool> stop{false};
    PROCESS_MEMORY_COUNTERS before{};
    // The working set is sampled just before the job to give a baseline.
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof before);
    const auto start = Clock::now();
    const wipe::JobReport report = wipe::RunJob(
        wipe::SystemWipeFs(), wipe::JobOrder{wipe::kActionFiles, method, passes, options, {wipe::AnsiToUtf16(path)}},
        progress, stop, *rng);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    PROCESS_MEMORY_COUNTERS after{};
    GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof after);
    // The written bytes come from the job's progress counters, so they cover every pass the job
    // ran.
    const uint64_t written = progress.Snapshot().writtenBytes;
    // mbps is in decimal megabytes: 3221225472 bytes in 10 s prints 322.1. PeakWorkingSetSize is
    // the process's peak over its whole life, so it also covers the single pass and file creation.
    std::printf("ok=%d pass_seconds=%.3f seconds=%.3f written_mib=%llu mbps=%.1f peak_ws_kib=%llu ws_before_kib=%llu\n",
                report.notDestroyed.empty() ? 1 : 0, passSeconds, seconds,
                static_cast<unsigned long long>(written >> 20), static_cast<double>(written) / seconds / 1e6,
                static_cast<unsigned long long>(after.PeakWorkingSetSize >> 10),
                static_cast<unsigned long long>(before.WorkingSetSize >> 10));
    // The exit code is 0 only when the job destroyed the file.
    return report.notDestroyed.empty() ? 0 : 1;
}
