// Fuzz target: target collection on the fake machine. The input grows a tree of files, folders,
// folder links (some leading out of the named objects) and second names of files (hard links) with
// awkward names (dots, blanks, look-alike separators, names that start like their neighbours) inside
// the named objects and beside them; a second drive letter stands for the first named folder. Nothing
// outside the named objects may be collected, every collected path lies inside the object it came
// from, and nothing reachable only through an alias changes: a collected file that the shredding job
// would hand over has every one of its names inside the named objects.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/fake/FakeOs.h"
#include "tests/fuzz/FuzzSupport.h"
#include "zelvar/shredding/ShredJob.h"
#include "zelvar/shredding/Targets.h"

namespace {

// Pieces of names: plain letters, dots and blanks, and characters that other code pages turn into
// separators or dots (fullwidth reverse solidus and solidus, one dot leader, in UTF-8).
const std::vector<std::string> kPieces = {
    "a",        "B",        "ziel", ".", " ", "..", "~1", "\xEF\xBC\xBC", "\xEF\xBC\x8F", "\xE2\x80\xA4",
    "RECYCLED", "Recycler", "$",    "-"};

std::string Name(FuzzedDataProvider& input) {
    std::string name;
    const int pieces = input.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < pieces; ++i) name += kPieces[input.ConsumeIntegralInRange<std::size_t>(0, kPieces.size() - 1)];
    // The file system itself keeps no name of dots and blanks alone.
    if (name.find_first_not_of(". ") == std::string::npos) name = "n" + name;
    return name;
}

// The folders the tree may grow in: the named objects, a neighbour whose name starts like one of
// them, and an outside folder.
const std::vector<std::string> kRoots = {"W:\\ziel", "W:\\ziel2", "W:\\zielneben", "W:\\draussen"};

// V: is a second letter for the first named folder: a path on it means that folder's contents.
std::string OnW(const std::string& path) {
    if (path.size() >= 2 && (path[0] == 'V' || path[0] == 'v') && path[1] == ':') return "W:\\ziel" + path.substr(2);
    return path;
}

bool BelowAny(const std::string& path, const std::vector<std::string>& links) {
    for (const std::string& link : links) {
        if (fuzz::LiesInside(path, link)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    os::FakeOs system;
    system.AddDrive('W');
    std::vector<std::string> folders(kRoots.begin(), kRoots.end());
    std::vector<std::string> links;
    std::vector<std::string> madeFiles;
    // Every name of a file, by the name it was made under; shared by its second names.
    std::map<std::string, std::shared_ptr<std::vector<std::string>>> namesOf;
    for (const std::string& root : kRoots) system.AddFolder(root);
    system.AddDriveAlias('V', "W:\\ziel");
    system.SetLinkNamesListed(input.ConsumeBool());
    const int entries = input.ConsumeIntegralInRange(0, 40);
    for (int i = 0; i < entries; ++i) {
        const std::string path =
            folders[input.ConsumeIntegralInRange<std::size_t>(0, folders.size() - 1)] + "\\" + Name(input);
        if (system.Exists(path)) continue;
        switch (input.ConsumeIntegralInRange(0, 5)) {
            case 0:
                system.AddFolder(path);
                folders.push_back(path);
                break;
            case 1:
                system.AddLink(path);
                folders.push_back(path);
                links.push_back(path);
                break;
            case 2:
                // A link that leads somewhere: often out of the named objects.
                system.AddLink(path, kRoots[input.ConsumeIntegralInRange<std::size_t>(0, kRoots.size() - 1)]);
                links.push_back(path);
                break;
            case 3:
                // The system lists a file's names where they really are, never below a link: no second name
                // is made below one of the links that lead nowhere.
                if (!madeFiles.empty() && !BelowAny(path, links)) {
                    const std::string existing =
                        madeFiles[input.ConsumeIntegralInRange<std::size_t>(0, madeFiles.size() - 1)];
                    if (BelowAny(existing, links)) break;
                    system.AddHardLink(path, existing);
                    namesOf[existing]->push_back(path);
                    namesOf[path] = namesOf[existing];
                    madeFiles.push_back(path);
                }
                break;
            default:
                system.AddFile(path, "x", input.ConsumeIntegral<std::uint8_t>() & 0x27);
                madeFiles.push_back(path);
                namesOf[path] = std::make_shared<std::vector<std::string>>(1, path);
                break;
        }
    }
    // The named objects: the first one or two roots, spelt as a user might.
    zelvar::StringList objects = {input.ConsumeBool() ? "W:\\ziel" : "V:"};
    if (input.ConsumeBool()) objects.push_back("W:\\ziel2");
    for (std::string& object : objects) {
        object += input.PickValueInArray({"", "\\", "\\.", "\\..\\ziel"});
        if (object == "V:" || object == "V:\\..\\ziel") object = "V:\\";
        if (input.ConsumeBool()) object[0] = static_cast<char>(object[0] - 'A' + 'a');
    }

    const bool cancel = false;
    zelvar::StringList files, collectedFolders;
    zelvar::CollectTargets(system, objects, files, collectedFolders, zelvar::ScanSettings{&cancel, false});
    for (const zelvar::StringList* list : {&files, &collectedFolders}) {
        for (const std::string& path : *list) {
            bool inside = false;
            for (const std::string& object : objects) inside = inside || fuzz::LiesInside(path, object);
            if (!inside) fuzz::Fail("collected " + path + " outside the named objects");
            fuzz::Check(system.Exists(path), "collected " + path + ", which does not exist");
            // What lies below a link is elsewhere on a real disk: the link itself may go, never its contents.
            for (const std::string& link : links) {
                const bool below =
                    fuzz::LiesInside(path, link) && fuzz::Components(path).size() > fuzz::Components(link).size();
                fuzz::Check(!below, "collected " + path + " through the link " + link);
            }
        }
    }
    for (const std::string& file : files) fuzz::Check(system.FileExists(file), file + " is no file");
    // What the job would overwrite: a file with a name outside the named objects must be left alone.
    for (const std::string& file : files) {
        const auto names = namesOf.find(OnW(zelvar::WorkingPath(file).value_or(file)));
        // One name: that is the collected one. A spelling the set-up did not make is checked above.
        if (names == namesOf.end() || names->second->size() < 2) continue;
        if (zelvar::HasNamesOutside(system, file, objects)) continue;
        for (const std::string& name : *names->second) {
            bool inside = false;
            for (const std::string& object : objects) {
                inside = inside || fuzz::LiesInside(name, OnW(zelvar::WorkingPath(object).value_or(object)));
            }
            if (!inside) fuzz::Fail(file + " would be overwritten, yet its name " + name + " lies outside");
        }
    }
    return 0;
}
