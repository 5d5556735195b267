// Fuzz target: Kestrun's whole run for any command line on its fake system. Nothing outside the
// update's folders may change: files come only from the source folder and go only into the
// installation folder, and what goes to the recycle bin holds the source folder and never the
// installation folder.
#include <cstddef>
#include <cstdint>
#include <string>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string arguments(reinterpret_cast<const char*>(data), size);
    kestrun::FakeKestrunSystem system;
    system.answer = size % 2 == 0 ? kestrun::kAnswerNo : kestrun::kAnswerYes;
    if (size > 0) system.failingCopyDestinations.insert(arguments.substr(0, arguments.find(';')));
    kestrun::RunUpdate(system, arguments);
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
    return 0;
}
