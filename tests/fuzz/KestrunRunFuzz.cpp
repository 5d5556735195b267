// Fuzz target: Kestrun's whole run for any command line on its fake system. Nothing outside the
// update's folders may change: files come only from the source folder and go only into the
// installation folder, and what goes to the recycle bin holds the source folder and never the
// installation folder. The fake machine has other names for its folders (a second drive letter,
// a share, a drive letter for a folder deep inside, links in paths and inside update folders), and
// its recycle bin follows links: nothing reachable only through an alias may change.
#include <cstddef>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "kestrun/ComparablePath.h"
#include "kestrun/FakeKestrunSystem.h"
#include "kestrun/UpdateCommand.h"
#include "kestrun/UpdatePaths.h"
#include "kestrun/Updater.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// "Copy a -> b" and "ScheduleMove a -> b flags 0x.." into their two paths.
bool SplitMove(const std::string& call, const std::string& verb, std::string& from, std::string& to) {
    if (call.rfind(verb + " ", 0) != 0) return false;
    std::string rest = call.substr(verb.size() + 1);
    const std::size_t flags = rest.rfind(" flags ");
    if (verb == "ScheduleMove" && flags != std::string::npos) rest.resize(flags);
    const std::size_t arrow = rest.find(" -> ");
    fuzz::Check(arrow != std::string::npos, "unreadable call " + call);
    from = rest.substr(0, arrow);
    to = rest.substr(arrow + 4);
    return true;
}

void CheckCall(const std::string& call, const kestrun::UpdateCommand& command) {
    std::string from, to;
    if (SplitMove(call, "Copy", from, to) || SplitMove(call, "ScheduleMove", from, to)) {
        fuzz::Check(fuzz::LiesInside(from, command.sourceFolder) && from.size() > command.sourceFolder.size(),
                    call + ": the file does not come from inside the source folder");
        fuzz::Check(fuzz::LiesInside(to, command.destinationFolder) && to.size() > command.destinationFolder.size(),
                    call + ": the file does not go into the installation folder");
        return;
    }
    const std::string recycle = "RemoveToRecycleBin ";
    if (call.rfind(recycle, 0) == 0) {
        const std::string target = call.substr(recycle.size(), call.rfind(" flags ") - recycle.size());
        fuzz::Check(kestrun::IsRemovableTarget(target), call + ": not a removable target");
        fuzz::Check(fuzz::LiesInside(command.sourceFolder, target), call + ": does not hold the source folder");
        fuzz::Check(!fuzz::LiesInside(command.destinationFolder, target), call + ": holds the installation folder");
    }
}

// K:\prog\inst holds a program and K:\keep what no update may touch; K:\tools\kestrun is Kestrun's.
// How links show (as on Windows, or as Wine shows host links) and how final paths are written vary
// with the input's length: text after the last ";" chooses them without changing the command.
void MakeMachine(kestrun::FakeKestrunSystem& system, std::size_t variant) {
    using kestrun::FakeLinkKind;
    system.currentFolder = R"(K:\w)";
    system.programFolder = R"(K:\tools\kestrun)";
    system.files = {R"(K:\prog\inst\Orvanta.exe)",     R"(K:\prog\inst\a.exe)",
                    R"(K:\tools\kestrun\Kestrun.exe)", R"(K:\keep\k.txt)",
                    R"(K:\stage\upd\a.dll)",           R"(K:\stage\neu\upd\c.dll)",
                    R"(K:\data\app\inst\b.dll)",       R"(K:\data\upd\b.dll)"};
    system.aliases = {{"Y:", "K:"}, {R"(\\srv\share)", R"(K:\prog)"}, {"V:", R"(K:\data\app)"}};
    const FakeLinkKind toFolder = variant % 2 == 0 ? FakeLinkKind::Windows : FakeLinkKind::HostFolder;
    const FakeLinkKind toFile = variant / 2 % 2 == 0 ? FakeLinkKind::Windows : FakeLinkKind::HostFile;
    system.links = {{R"(K:\tmp\lnk)", {R"(K:\prog)", toFolder}},
                    {R"(K:\tmp\inst-link)", {R"(K:\prog\inst)", toFolder}},
                    {R"(K:\stage\neu\out)", {R"(K:\keep)", toFolder}},
                    {R"(K:\stage\upd\sub\file)", {R"(K:\keep\k.txt)", toFile}},
                    {R"(K:\prog\inst\upd\back)", {R"(K:\prog\inst)", toFolder}}};
    system.finalPathsThroughAliases = variant / 4 % 2 == 0;
    system.unnamedFoldersExist = false;  // what Kestrun opens is what its walks can list
}

// Whatever the recycle bin took lies inside the folder it was given, as that folder is itself
// (never through a link inside it); that folder holds the source folder and neither the
// installation nor Kestrun's folder, under whatever name they are reached.
void CheckRemovalOnTheObjects(kestrun::FakeKestrunSystem& system, const kestrun::UpdateCommand& command) {
    const std::string recycle = "RemoveToRecycleBin ";
    std::optional<std::string> taken;
    for (const std::string& call : system.calls) {
        if (call.rfind(recycle, 0) != 0) continue;
        fuzz::Check(!taken, call + ": a second removal");
        taken = system.Canonical(call.substr(recycle.size(), call.rfind(" flags ") - recycle.size()), false);
        fuzz::Check(taken.has_value(), call + ": names no object");
    }
    if (!taken) {
        fuzz::Check(system.removed.empty(), "taken without a removal");
        return;
    }
    for (const std::string& gone : system.removed) {
        fuzz::Check(kestrun::IsSameOrInside(gone, *taken), gone + " was taken through a link inside " + *taken);
    }
    const std::optional<std::string> source = system.Canonical(command.sourceFolder, false);
    fuzz::Check(source && kestrun::IsSameOrInside(*source, *taken), *taken + " does not hold the source folder");
    for (const std::string& guarded : {command.destinationFolder, system.programFolder}) {
        for (const bool followLink : {false, true}) {
            const std::optional<std::string> object = system.Canonical(guarded, followLink);
            fuzz::Check(object && !kestrun::IsSameOrInside(*object, *taken), *taken + " holds " + guarded);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string arguments(reinterpret_cast<const char*>(data), size);
    kestrun::FakeKestrunSystem system;
    MakeMachine(system, size);
    system.answer = size % 2 == 0 ? kestrun::kAnswerNo : kestrun::kAnswerYes;
    if (size > 0) system.failingCopyDestinations.insert(arguments.substr(0, arguments.find(';')));
    static_cast<void>(kestrun::RunUpdate(system, arguments));
    const std::optional<kestrun::UpdateCommand> command = kestrun::ParseUpdateCommand(arguments);
    if (!command) {
        for (const std::string& call : system.calls) {
            fuzz::Check(call.rfind("Copy", 0) != 0 && call.rfind("ScheduleMove", 0) != 0 &&
                            call.rfind("RemoveToRecycleBin", 0) != 0,
                        "no command, yet " + call);
        }
        return 0;
    }
    // The fake writes a move as "from -> to": a name holding that arrow cannot be read back.
    std::vector<std::string> fields = command->fileNames;
    fields.push_back(command->sourceFolder);
    fields.push_back(command->destinationFolder);
    // Wildcards and the long-path forms ("\\?\") are not what the family's programs pass, and the
    // checks' path model does not read them.
    for (const std::string& field : fields) {
        if (field.find("->") != std::string::npos || field.find_first_of("?*") != std::string::npos) return 0;
    }
    for (const std::string& call : system.calls) CheckCall(call, *command);
    CheckRemovalOnTheObjects(system, *command);
    return 0;
}
