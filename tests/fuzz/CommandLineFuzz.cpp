// Fuzz target: the task Zelvar reads from its command line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "zelvar/shell/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using zelvar::TaskKind;
    const std::string line(reinterpret_cast<const char*>(data), size);
    const zelvar::TaskDecision decision = zelvar::DecideTask(line);

    // Task numbers outside 0 to 3 are findings, whatever the input.
    fuzz::Check(static_cast<int>(decision.taskNumber) >= 0 && static_cast<int>(decision.taskNumber) <= 3,
                "task number out of range");
    // A line with no switch at all must mean the plain shred task with no argument.
    if (!decision.anySwitch) {
        fuzz::Check(decision.argument.empty() && decision.taskNumber == zelvar::TaskGroup::Shredding &&
                        decision.kind == TaskKind::ShredTask,
                    "a task without any switch");
    }
    // The argument is what the user wrote behind the switch: a tail of the line, never more.
    const std::string& argument = decision.argument;
    // The size test comes first, so the offset `line.size() - argument.size()` never underflows.
    // For example, "/x foo" with "foo" compares from offset 3.
    fuzz::Check(
        argument.size() <= line.size() && line.compare(line.size() - argument.size(), argument.size(), argument) == 0,
        "the argument is not a tail of the command line");
    const bool shredding = decision.kind == TaskKind::ShredTask || decision.kind == TaskKind::RecycleBinTask ||
                           decision.kind == TaskKind::FreeSpaceTask;
    fuzz::Check(shredding == (decision.taskNumber == zelvar::TaskGroup::Shredding), "task number and kind disagree");
    if (decision.kind == TaskKind::FreeSpaceTask) {
        // The free-space drive must equal exactly what TextBehindSwitch finds behind
        // "/wipethedrive".
        fuzz::Check(argument == zelvar::TextBehindSwitch(line, "/wipethedrive"), "free-space drive");
    }
    if (decision.kind == TaskKind::RecycleBinTask || decision.kind == TaskKind::ShredTask) {
        // This is an implication: only a recycle-bin task must have an empty argument, and a shred
        // task may carry any.
        fuzz::Check(decision.kind != TaskKind::RecycleBinTask || argument.empty(), "recycle bin takes no argument");
    }
    return 0;
}
