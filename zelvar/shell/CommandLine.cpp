// Reading the task from the command line.
#include "zelvar/shell/CommandLine.h"

namespace zelvar {

namespace {

// A plain substring search: a switch word also matches inside any longer text that contains it.
bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Pairs a task group's kind with the switch text it needs in its complete form, closing slash
// included.
struct TaskSwitch {
    TaskKind kind;
    const char* complete;  // the switch with its closing slash
};

}  // namespace

// Only the first occurrence counts. Example: "x /wipethedrive/D:" gives rest "wipethedrive/D:",
// whose first slash is at 12, so "D:" is returned; with no slash in the rest, the whole rest comes
// back.
std::string TextBehindSwitch(const std::string& commandLine, const std::string& switchText) {
    const std::size_t at = commandLine.find(switchText);
    if (at == std::string::npos) return {};
    std::string rest = commandLine.substr(at + 1);
    const std::size_t slash = rest.find('/');
    return slash == std::string::npos ? rest : rest.substr(slash + 1);
}

TaskDecision DecideTask(const std::string& commandLine) {
    TaskDecision decision;
    static constexpr const char* kSwitchWords[] = {"/TweakShredder", "/recyclebin", "/wipethedrive",
                                                   "/decrypt",       "/split",      "/encrypt"};
    // Any one of the six words marks the line as a task; with none, the decision keeps its
    // defaults and anySwitch stays false.
    for (const char* word : kSwitchWords) decision.anySwitch = decision.anySwitch || Contains(commandLine, word);
    if (!decision.anySwitch) return decision;

    // The tests run in this order, so a line holding several of these switches takes the first
    // match; "/TweakShredder", "/recyclebin" and "/wipethedrive" all fall to Shredding.
    decision.taskNumber = Contains(commandLine, "/decrypt")   ? TaskGroup::Encryption
                          : Contains(commandLine, "/encrypt") ? TaskGroup::Decryption
                          : Contains(commandLine, "/split")   ? TaskGroup::Split
                                                              : TaskGroup::Shredding;
    // Indexed by the TaskGroup value, so the entries must stay in the enum's order 0 to 3.
    static constexpr TaskSwitch kByNumber[] = {{TaskKind::ShredTask, "/TweakShredder/"},
                                               {TaskKind::EncryptTask, "/decrypt/"},
                                               {TaskKind::DecryptTask, "/encrypt/"},
                                               {TaskKind::SplitTask, "/split/"}};
    TaskSwitch task = kByNumber[static_cast<int>(decision.taskNumber)];
    // Recycle bin is tested before free space; neither needs its closing slash, and both leave
    // switchComplete false.
    if (decision.taskNumber == TaskGroup::Shredding && Contains(commandLine, "/recyclebin")) {
        decision.kind = TaskKind::RecycleBinTask;
        return decision;
    }
    if (decision.taskNumber == TaskGroup::Shredding && Contains(commandLine, "/wipethedrive")) {
        decision.kind = TaskKind::FreeSpaceTask;
        decision.argument = TextBehindSwitch(commandLine, "/wipethedrive");
        return decision;
    }
    decision.kind = task.kind;
    // Only a switch with its closing slash yields an argument; "/split" alone leaves the argument
    // empty.
    decision.switchComplete = Contains(commandLine, task.complete);
    if (decision.switchComplete) decision.argument = TextBehindSwitch(commandLine, task.complete);
    return decision;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // CR LF counts as one break and a lone CR or LF as one each, so "a\r\n\nb" gives "a", ""
        // and "b"; the loop stops once start reaches the end, so an empty text gives no line.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

}  // namespace zelvar
