// Shreds the same large file twice with the real engine: once with nobody polling, once through
// the main form's job with its polling loop; prints both throughputs and their ratio.
#include <algorithm>
#include <vector>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/os/SystemOs.h"
#include "platform/ui/Application.h"
#include "zelvar/settings/RegistryStore.h"
#include "zelvar/shell/Unit1.h"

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

double ThroughTheWizard(zelvar::TForm1& form, const std::string& path) {
    form.FileList = {path};
    form.FolderList.clear();
    form.Options.FileShredMethod = 0;
    const Clock::time_point start = Clock::now();
    form.WipeFiles();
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
    zelvar::WriteReg(*system, 1, zelvar::kFamilyOptionsKey, "InstallLocation", install, "s");
    zelvar::WriteReg(*system, 1, zelvar::kOptionsKey, "FileShredMethod", "0", "s");
    ui::Application application(*system);
    zelvar::TForm1 form(application, *system);  // no switch: start-up only binds the engine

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
                a = EngineAlone(*system, form.WipeEngine, path);
            } else {
                p = ThroughTheWizard(form, path);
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
