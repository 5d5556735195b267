// Splits or joins one file with the real jobs and the system's file API, and prints the seconds it took.
//   split_bench split SOURCE FOLDER PIECE_BYTES   (pieces and description into FOLDER\)
//   split_bench join FOLDER DESCRIPTION_NAME OUTPUT_FOLDER
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/os/SystemOs.h"
#include "zelvar/split/JoinFileJob.h"
#include "zelvar/split/SplitFileJob.h"
#include "zelvar/split/SplitNames.h"

namespace {

// Shows nothing; counts the message passes so the run can tell how often the window would have woken.
class QuietView final : public zelvar::split::SplitView {
public:
    void ShowStatus(const std::string&) override {}
    void ShowItem(const std::string&) override {}
    void ShowItemPercent(int) override {}
    void SetOverallRange(int) override {}
    void SetOverallPosition(int) override {}
    void StepOverall() override {}
    void ShowPassLine(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    void ProcessMessages() override { ++passes; }
    void SetItemRange(int) override {}
    void SetItemPosition(int) override {}
    void Trace(const std::string&) override {}
    long passes = 0;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace zelvar::split;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (argc != 5 || (mode != "split" && mode != "join")) {
        std::fprintf(stderr, "usage: split_bench split SOURCE FOLDER PIECE_BYTES | join FOLDER NAME OUTPUT_FOLDER\n");
        return 2;
    }
    const std::unique_ptr<os::Os> system = os::CreateSystemOs();
    QuietView view;
    const bool cancel = false;
    const auto start = std::chrono::steady_clock::now();
    bool ok = false;
    if (mode == "split") {
        const std::string source = argv[2];
        const std::optional<std::int64_t> size = FileSizeOf(*system, source);
        SplitFileJob job(*system, cancel, view);
        ok = size &&
             job.Run({source, WithTrailingBackslash(argv[3]), std::stoll(argv[4]), *size, false, "", ""}).status ==
                 JobStatus::Completed;
    } else {
        JoinFileJob job(*system, cancel, view);
        const JoinOutcome outcome = job.Run({argv[3], WithTrailingBackslash(argv[2]), WithTrailingBackslash(argv[4])});
        ok = outcome.status == JobStatus::Completed;
        if (!ok) std::fprintf(stderr, "%s\n", outcome.problem.c_str());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.3f %ld\n", seconds, view.passes);
    return ok ? 0 : 1;
}
