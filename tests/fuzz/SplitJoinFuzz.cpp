// Fuzz target: the split task's run on the fake machine. The input lays out a folder of files whose names are
// those the run writes (pieces, descriptions, batch files, temporary names) with contents that are descriptions
// or not, and runs a split or a join into that folder under one of its spellings (".", "/", "sub\..", a second
// drive letter, a folder link) or into another, cancelling somewhere or not. Whatever happens, every file that
// was there before is there afterwards with its bytes, no temporary file is left, and what the run leaves to
// destroy is a file that was there before.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/fake/FakeOs.h"
#include "tests/fuzz/FuzzSupport.h"
#include "zelvar/split/SplitDescription.h"
#include "zelvar/split/SplitRun.h"

namespace {

const std::vector<std::string> kNames = {"x",     "x.avi",   "x.001", "x.002",   "x.003",     "x.split",
                                         "x.bat", "X.SPLIT", "y.001", "y.split", "x.001.001", "~zvjoin0.tmp"};
const std::vector<std::string> kFolders = {"S:\\f", "S:\\o"};
const std::vector<std::string> kDestinations = {"S:\\f", "S:\\f\\.", "S:/f", "S:\\\\f\\\\", "S:\\f\\sub\\..", "T:\\",
                                                "S:\\l", "S:\\o",    ""};

const std::string& Pick(FuzzedDataProvider& input, const std::vector<std::string>& from) {
    return from[input.ConsumeIntegralInRange<std::size_t>(0, from.size() - 1)];
}

class QuietView final : public zelvar::split::SplitView {
public:
    explicit QuietView(std::function<void()> onProcess) : onProcess_(std::move(onProcess)) {}
    void ShowStatus(const std::string&) override {}
    void ShowItem(const std::string&) override {}
    void ShowItemPercent(int) override {}
    void SetOverallRange(int) override {}
    void SetOverallPosition(int) override {}
    void StepOverall() override {}
    void ShowPassLine(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
    void ProcessMessages() override { onProcess_(); }
    void SetItemRange(int) override {}
    void SetItemPosition(int) override {}
    void Trace(const std::string&) override {}
    void ShowNotice(const std::string&, std::uint32_t) override {}

private:
    std::function<void()> onProcess_;
};

std::string Content(FuzzedDataProvider& input) {
    if (!input.ConsumeBool()) return input.ConsumeRandomLengthString(40);
    return zelvar::split::FormatDescription(Pick(input, kNames), input.ConsumeIntegralInRange(0, 60),
                                            input.ConsumeIntegralInRange(0, 5));
}

struct Before {
    std::string content;
    os::ObjectIdentity identity;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    os::FakeOs system;
    system.AddDrive('S');
    for (const std::string& folder : kFolders) system.AddFolder(folder);
    system.AddFolder("S:\\f\\sub");
    system.AddDriveAlias('T', "S:\\f");
    system.AddLink("S:\\l", "S:\\f");
    std::map<std::string, Before> before;
    const int files = input.ConsumeIntegralInRange(1, 8);
    for (int i = 0; i < files; ++i) {
        const std::string path = Pick(input, kFolders) + "\\" + Pick(input, kNames);
        if (system.Exists(path)) continue;
        system.AddFile(path, Content(input));
        before[path] = {*system.FileContent(path), *system.Identify(path)};
    }
    std::vector<std::string> list;
    for (const auto& [path, file] : before) {
        if (input.ConsumeBool()) list.push_back(path);
    }
    zelvar::split::SplitChoices choices;
    choices.join = input.ConsumeBool();
    choices.destroySources = true;
    choices.sizeEntry = 6;
    choices.customSize = std::to_string(input.ConsumeIntegralInRange(1, 30));
    choices.batchMode = input.ConsumeBool();
    const std::string destination = Pick(input, kDestinations);
    choices.chosenFolder = !destination.empty();
    choices.folder = destination;
    const int cancelAt = input.ConsumeIntegralInRange(0, 12);
    bool cancel = false;
    int calls = 0;
    QuietView view([&] { cancel = cancel || ++calls == cancelAt; });
    zelvar::split::SplitRun run(system, cancel, view);
    const zelvar::split::SplitRunResult result = run.Run(list, choices);

    for (const auto& [path, file] : before) {
        fuzz::Check(system.FileContent(path) == file.content, path + " was there before and is changed or gone");
    }
    for (const std::string& folder : kFolders) {
        const std::unique_ptr<os::DirListing> listing = system.ListDirectory(folder + "\\~zvjoin*.tmp");
        os::FindData entry;
        while (listing && listing->Next(entry)) {
            fuzz::Check(before.count(folder + "\\" + entry.name) == 1, "the temporary file " + entry.name + " is left");
        }
    }
    if (!result.cancelled && !result.stoppedEarly) {
        for (const std::string& path : result.toDestroy) {
            const std::optional<os::ObjectIdentity> identity = system.Identify(path);
            bool known = false;
            for (const auto& [name, file] : before)
                known = known || (identity && identity->SameObjectAs(file.identity));
            fuzz::Check(known, "left to destroy: " + path + ", which the run wrote");
        }
    }
    return 0;
}
