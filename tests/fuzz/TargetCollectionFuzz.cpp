// Fuzz target: target collection on the fake machine. The input grows a tree of files, folders and
// folder links with awkward names (dots, blanks, look-alike separators, names that start like their
// neighbours) inside the named objects and beside them. Nothing outside the named objects may be
// collected, and every collected path lies inside the object it came from.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/fake/FakeOs.h"
#include "tests/fuzz/FuzzSupport.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    os::FakeOs system;
    system.AddDrive('W');
    std::vector<std::string> folders(kRoots.begin(), kRoots.end());
    std::vector<std::string> links;
    for (const std::string& root : kRoots) system.AddFolder(root);
    const int entries = input.ConsumeIntegralInRange(0, 40);
    for (int i = 0; i < entries; ++i) {
        const std::string path =
            folders[input.ConsumeIntegralInRange<std::size_t>(0, folders.size() - 1)] + "\\" + Name(input);
        if (system.Exists(path)) continue;
        switch (input.ConsumeIntegralInRange(0, 3)) {
            case 0:
                system.AddFolder(path);
                folders.push_back(path);
                break;
            case 1:
                system.AddLink(path);
                folders.push_back(path);
                links.push_back(path);
                break;
            default: system.AddFile(path, "x", input.ConsumeIntegral<std::uint8_t>() & 0x27); break;
        }
    }
    // The named objects: the first one or two roots, spelt as a user might.
    zelvar::StringList objects = {"W:\\ziel"};
    if (input.ConsumeBool()) objects.push_back("W:\\ziel2");
    for (std::string& object : objects) {
        object += input.PickValueInArray({"", "\\", "\\.", "\\..\\ziel"});
        if (input.ConsumeBool()) object[0] = 'w';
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
    return 0;
}
