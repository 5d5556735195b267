// Runs the encryption job on one file with the real file API and prints its time and working set,
// for compare.sh: crypt_job_bench encrypt|decrypt <password> <file> [chunks per group]
// Our headers before <windows.h>: its macros (ExitWindows, DeleteFile, ...) would rename their names.
#include "platform/os/SystemOs.h"
#include "zelvar/crypt/CryptJob.h"

#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The window's part of the job costs nothing here; the job still asks for it on its time basis.
class SilentView final : public zelvar::JobView {
public:
    void ShowStatus(const std::string&) override {}
    void ShowItem(const std::string&) override {}
    void ShowItemPercent(int) override {}
    void SetOverallRange(int) override {}
    void SetOverallPosition(int) override {}
    void StepOverall() override {}
    void ShowPassLine(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    void ProcessMessages() override {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5 || (std::strcmp(argv[1], "encrypt") != 0 && std::strcmp(argv[1], "decrypt") != 0)) {
        std::fprintf(stderr, "usage: crypt_job_bench encrypt|decrypt <password> <file> [chunks per group]\n");
        return 2;
    }
    const bool encrypt = std::strcmp(argv[1], "encrypt") == 0;
    std::unique_ptr<os::Os> system = os::CreateSystemOs();
    SilentView view;
    bool cancel = false;
    zelvar::crypt::CryptJobInput input;
    input.direction = encrypt ? zelvar::crypt::Direction::Encrypt : zelvar::crypt::Direction::Decrypt;
    input.files = {argv[3]};
    if (argc == 5) input.groupChunks = static_cast<std::size_t>(std::strtoul(argv[4], nullptr, 10));
    zelvar::crypt::CryptJob job(*system, view, cancel, std::move(input));
    const auto start = std::chrono::steady_clock::now();
    const zelvar::crypt::CryptOutcome outcome = job.Run(argv[2]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("ok=%d seconds=%.3f peak_ws_kib=%llu\n", outcome.completed.size() == 1 ? 1 : 0, seconds,
                static_cast<unsigned long long>(memory.PeakWorkingSetSize >> 10));
    return outcome.completed.size() == 1 ? 0 : 1;
}
