// Splits the Kestrun command line into its fields.
#include "kestrun/UpdateCommand.h"

namespace kestrun {

std::string_view ArgumentsAfterProgramName(std::string_view commandLine) {
    // The same walk as the start-up code of a Windows program: anything above a blank belongs to
    // the name, and so does everything between double quotes.
    size_t pos = 0;
    bool inQuotes = false;
    while (pos < commandLine.size() && (static_cast<unsigned char>(commandLine[pos]) > ' ' || inQuotes)) {
        if (commandLine[pos] == '"') {
            inQuotes = !inQuotes;
        }
        ++pos;
    }
    while (pos < commandLine.size() && commandLine[pos] != '\0' &&
           static_cast<unsigned char>(commandLine[pos]) <= ' ') {
        ++pos;
    }
    return commandLine.substr(pos);
}

std::optional<UpdateCommand> ParseUpdateCommand(std::string_view arguments) {
    const size_t firstEnd = arguments.find(';');
    if (firstEnd == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = arguments.substr(firstEnd + 1);
    size_t fieldEnd = rest.find(';');
    if (fieldEnd == std::string_view::npos) {
        return std::nullopt;
    }

    UpdateCommand command;
    command.sourceFolder = std::string(arguments.substr(0, firstEnd));
    command.destinationFolder = std::string(rest.substr(0, fieldEnd));
    for (;;) {
        rest = rest.substr(fieldEnd + 1);
        fieldEnd = rest.find(';');
        if (fieldEnd == std::string_view::npos) {
            break;  // a name without its closing ";" is not installed
        }
        command.fileNames.emplace_back(rest.substr(0, fieldEnd));
    }
    return command;
}

}  // namespace kestrun
