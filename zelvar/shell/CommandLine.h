// What the command line asks for: the task, its switch argument, and the clipboard's lines.
#pragma once

#include <string>
#include <vector>

namespace zelvar {

enum class TaskKind { ShredTask, RecycleBinTask, FreeSpaceTask, EncryptTask, DecryptTask, SplitTask };

// The task number the main form keeps: the three shredding tasks share number 0.
enum class TaskGroup : int { Shredding = 0, Encryption = 1, Decryption = 2, Split = 3 };

struct TaskDecision {
    bool anySwitch = false;  // false: the program ends at once
    TaskGroup taskNumber = TaskGroup::Shredding;
    TaskKind kind = TaskKind::ShredTask;
    bool switchComplete = false;  // the switch stands with its closing slash (not used for free space)
    std::string argument;         // the switch argument, or the drive of the free-space task
};

TaskDecision DecideTask(const std::string& commandLine);

// The text behind `switchText`: everything up to and including the switch's leading slash goes,
// then everything up to and including the first slash of the rest (when there is one).
std::string TextBehindSwitch(const std::string& commandLine, const std::string& switchText);

// The lines of a clipboard text: a line ends at CR, LF or CR LF; a final line break adds no line.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace zelvar
