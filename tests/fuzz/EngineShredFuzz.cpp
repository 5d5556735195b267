// Fuzz target: the engine's shredding job on its fake file system. Nothing outside the targets
// changes, anything not reported as surviving is gone, no temporary name is left, a file refused
// for want of room is as it was, and the drive is not left fuller than it was. The disk has other
// names for its things: links that lead to folders and files (often outside the items, also through
// D:, a second drive letter for C:\draussen), links that the attributes do not show, and second names
// of files (hard links). Links are removed as links, never followed: nothing reachable only through
// such a name changes, which the check of everything outside the items sees by the real paths.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

#include "tests/fuzz/EngineFuzzSupport.h"

namespace {

bool InsideAny(const std::string& path, const std::vector<std::string>& items) {
    for (const std::string& item : items) {
        if (fuzz::LiesInside(path, item)) return true;
    }
    return false;
}

// Links and second names below C:\ziel (where the items lie) and beside it. A link leads to a folder or
// a file that exists, under its own name or through D:.
void GrowAliases(FuzzedDataProvider& input, wipe::testing::FakeWipeFs& fs) {
    fs.AddDriveAlias("D:", "C:\\draussen");
    const int count = input.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> folders, files;
        for (const auto& [path, node] : fs.nodes) {
            if (!node.link && node.target.empty()) (node.directory ? folders : files).push_back(path);
        }
        const std::string& parent = folders[input.ConsumeIntegralInRange<std::size_t>(0, folders.size() - 1)];
        const std::string path = parent + "\\" + fuzz::EngineName(input) + "~l";
        if (fs.Exists(path)) continue;
        const bool toFile = !files.empty() && input.ConsumeBool();
        const std::vector<std::string>& from = toFile ? files : folders;
        std::string target = from[input.ConsumeIntegralInRange<std::size_t>(0, from.size() - 1)];
        if (input.ConsumeBool() && target.rfind("C:\\draussen", 0) == 0) target = "D:" + target.substr(11);
        switch (input.ConsumeIntegralInRange(0, 2)) {
            case 0: fs.AddLink(path, target, !toFile); break;
            case 1:
                // A host link under Wine: shown as a plain file, and opening it opens its target. (A
                // folder link the attributes do not show the Win32 layer tells by its handle when listing.)
                fs.AddLink(path, target, !toFile);
                fs.nodes[path].link = !toFile;
                fs.nodes[path].reachesElsewhere = true;
                break;
            default:
                if (toFile) fs.AddHardLink(path, from[input.ConsumeIntegralInRange<std::size_t>(0, from.size() - 1)]);
                break;
        }
    }
}

// The engine is handed a file with several names only when every name lies within its items (the
// program leaves any other alone): second names that reach out of the items become files of their own.
void KeepHardLinksWithin(wipe::testing::FakeWipeFs& fs, const std::vector<std::string>& items) {
    std::map<int, std::vector<std::string>> names;
    for (const auto& [path, node] : fs.nodes) {
        if (node.fileId != 0) names[node.fileId].push_back(path);
    }
    for (const auto& [id, paths] : names) {
        bool inside = false, outside = false;
        for (const std::string& path : paths) (InsideAny(path, items) ? inside : outside) = true;
        if (!inside || !outside) continue;
        for (const std::string& path : paths) {
            if (!InsideAny(path, items)) fs.nodes[path].fileId = 0;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    wipe::testing::FakeWipeFs fs;
    fs.capacity = 1 << 20;
    for (const char* folder : {"C:\\ziel", "C:\\zielneben", "C:\\draussen"}) fs.AddFolder(folder);
    fuzz::GrowTree(input, fs, {"C:\\ziel", "C:\\zielneben", "C:\\draussen"}, 24, true);
    GrowAliases(input, fs);

    // The items: the target folder, or some of what lies in it.
    std::vector<std::string> items;
    if (input.ConsumeBool()) items.push_back("C:\\ziel");
    for (const auto& [path, node] : fs.nodes) {
        if (items.size() < 6 && path.rfind("C:\\ziel\\", 0) == 0 && input.ConsumeIntegralInRange(0, 3) == 0) {
            items.push_back(path);
        }
    }
    if (items.empty()) items.push_back("C:\\ziel");
    KeepHardLinksWithin(fs, items);
    const auto before = fuzz::Snapshot(fs);
    const uint64_t usedBefore = fs.Used();

    const wipe::JobReport report = fuzz::RunEngineJob(fs, input, wipe::kActionFiles, items);
    fuzz::CheckUntouchedOutside(before, fs, items);
    for (const std::u16string& refused : report.noRoom) {
        const std::string path = text::Utf16ToUtf8(refused);
        fuzz::Check(fs.Exists(path) && fs.nodes[path].data == before.at(path).data, path + " refused, yet changed");
    }
    // Only a file with holes that does not tell its storage fills them unchecked: one not flagged
    // sparse cannot give them back, and a sparse one may take the room promised to another file.
    bool mayGrow = false;
    for (const auto& [path, node] : fs.nodes)
        mayGrow = mayGrow || ((node.holes || node.sparse) && node.allocationUnknown);
    fuzz::Check(mayGrow || fs.Used() <= usedBefore, "the job left the drive fuller than it was");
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
