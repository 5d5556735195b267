// Splits or joins one file with the real jobs and the system's file API, and prints the seconds it took.
//   split_bench split SOURCE FOLDER PIECE_BYTES   (pieces and description into FOLDER\)
//   split_bench join FOLDER DESCRIPTION_NAME OUTPUT_FOLDER
//   split_bench copy OUTPUT PIECE...              (the bare ReadFile/WriteFile loop a join cannot beat)
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/os/SystemOs.h"
#include "zelvar/split/JoinFileJob.h"
#include "zelvar/split/SplitFileJob.h"
#include "zelvar/split/SplitNames.h"

// After our headers: its macros (ExitWindows, ...) would rename their members.
#include <windows.h>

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
    void ShowNotice(const std::string&, std::uint32_t) override {}
    long passes = 0;
};

// The floor of any join through the Win32 file API: the pieces read into one buffer of the join's size and written
// out, nothing else. Whatever a join costs above this is the job's own.
bool BareCopy(const std::string& output, char** pieces, int count) {
    // The benchmark names only its own ASCII paths, so widening byte by byte is exact.
    const std::wstring outputName(output.begin(), output.end());
    const HANDLE out = CreateFileW(outputName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    std::vector<char> buffer(zelvar::split::JoinFileJob::kBufferBytes);
    bool ok = true;
    for (int i = 0; ok && i < count; ++i) {
        const std::string piece = pieces[i];
        const std::wstring pieceName(piece.begin(), piece.end());
        const HANDLE in = CreateFileW(pieceName.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (in == INVALID_HANDLE_VALUE) {
            ok = false;
            break;
        }
        DWORD got = 0;
        while (ok && ReadFile(in, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0) {
            DWORD written = 0;
            ok = WriteFile(out, buffer.data(), got, &written, nullptr) && written == got;
        }
        CloseHandle(in);
    }
    return CloseHandle(out) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zelvar::split;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "copy" && argc > 3) {
        const auto start = std::chrono::steady_clock::now();
        const bool ok = BareCopy(argv[2], argv + 3, argc - 3);
        std::printf("%.3f 0\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return ok ? 0 : 1;
    }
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
        const std::optional<std::int64_t> size = FileAgeAndSize(*system, source);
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
