// Shreds the same large file twice with the real engine: once with nobody polling, once through
// the wizard's shredding job with its polling loop and message processing; prints both throughputs
// and their ratio.
#include <algorithm>
#include <vector>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/os/SystemOs.h"
#include "platform/ui/Application.h"
#include "zelvar/engine/MethodTable.h"
#include "zelvar/settings/ShredderOptions.h"
#include "zelvar/shredding/ShredSources.h"

namespace {

using Clock = std::chrono::steady_clock;

bool MakeFile(os::Os& system, const std::string& path, std::int64_t sizeBytes) {
    std::unique_ptr<os::File> file = system.OpenFile(path, os::FileMode::CreateAlways);
    if (!file) return false;
    std::string block(1 << 20, 'q');
    for (std::int64_t written = 0; written < sizeBytes; written += static_cast<std::int64_t>(block.size())) {
        if (file->Write(block.data(), block.size()) != block.size()) return false;
    }
    return file->Flush();
}

double EngineAlone(os::Os& system, zelvar::Engine& engine, const std::string& path) {
    ZvContext context = 0;
    (void)engine.BuildEx(&context, ZV_METHOD_RANDOM, 1, 0);
    (void)engine.SetDataAction(context, ZV_ACTION_FILES);
    (void)engine.AddDelItem(context, path);
    const Clock::time_point start = Clock::now();
    if (engine.Start(context) != 0) return -1;
    std::uint8_t active = 1;
    do {
        system.Sleep(50);
        (void)engine.IsActive(context, &active);
    } while (active);
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Shows nothing, but lets the window process its messages between polls as the progress page does.
class PumpingView final : public zelvar::JobView {
public:
    explicit PumpingView(ui::Application& application) : application_(application) {}
    void ShowStatus(const std::string&) override {}
    void ShowItem(const std::string&) override {}
    void ShowItemPercent(int) override {}
    void SetOverallRange(int) override {}
    void SetOverallPosition(int) override {}
    void StepOverall() override {}
    void ShowPassLine(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    void ProcessMessages() override { application_.ProcessMessages(); }

private:
    ui::Application& application_;
};

// The job as the wizard runs it: the first method with the stored option flags for files.
double ThroughTheWizard(os::Os& system, ui::Application& application, zelvar::Engine& engine, const std::string& path) {
    zelvar::MethodResolution method;
    (void)zelvar::ResolveMethod(0, 0, method);
    ZvContext context = 0;
    (void)engine.BuildEx(&context, method.EngineMethodCode, method.PassCount,
                         zelvar::DecodeFileMask(zelvar::ReadOption(system, "maskfile")));
    const bool cancel = false;
    PumpingView view(application);
    const Clock::time_point start = Clock::now();
    (void)zelvar::ShredSources(system, engine, context, cancel, view, {path});
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("usage: zelvar_polling_bench INSTALL_FOLDER WORK_FILE [MIB]\n");
        return 2;
    }
    const std::string install = argv[1];
    const std::string path = argv[2];
    const std::int64_t mib = argc > 3 ? std::atoll(argv[3]) : 1024;
    std::unique_ptr<os::Os> system = os::CreateSystemOs();
    ui::Application application(*system);
    zelvar::Engine engine;
    const os::LibHandle library = system->LoadLibrary(install + "\\zelvar.dll");
    if (!library) return 1;
    zelvar::BindEngineFunctions(*system, library, engine.functions,
                                [](const std::string& missing) { std::printf("%s\n", missing.c_str()); });
    if (engine.Init() != 0) return 1;

    // Paired rounds, the order swapped every round: whichever runs second finds a warmer cache and
    // a file system that has settled, which showed as a gain of up to 1.6 for the one always second.
    const int rounds = argc > 4 ? std::max(2, std::atoi(argv[4])) : 4;
    std::vector<double> ratios;
    double alone = 0;
    double polled = 0;
    for (int round = 0; round < rounds; ++round) {
        double a = 0, p = 0;
        for (int turn = 0; turn < 2; ++turn) {
            if (!MakeFile(*system, path, mib << 20)) return 1;
            if ((round + turn) % 2 == 0) {
                a = EngineAlone(*system, engine, path);
            } else {
                p = ThroughTheWizard(*system, application, engine, path);
            }
        }
        alone += a;
        polled += p;
        ratios.push_back(a / p);
        std::printf("round %d (%s first): ratio %.3f\n", round + 1, round % 2 == 0 ? "alone" : "wizard", a / p);
    }
    std::sort(ratios.begin(), ratios.end());
    const double median =
        ratios.size() % 2 ? ratios[ratios.size() / 2] : (ratios[ratios.size() / 2 - 1] + ratios[ratios.size() / 2]) / 2;
    const double bytes = rounds * static_cast<double>(mib << 20);
    std::printf("engine alone:      %8.1f MB/s\n", bytes / alone / 1e6);
    std::printf("with wizard loop:  %8.1f MB/s\n", bytes / polled / 1e6);
    std::printf("median ratio of %d paired rounds (>= 0.95): %8.3f\n", rounds, median);
    return 0;
}
