// The Kestrun command line: source folder, installation folder and the names of the files to install.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrun {

struct UpdateCommand {
    std::string sourceFolder;            // field 1, exactly as given (also decides the removal target)
    std::string destinationFolder;       // field 2, the installation folder
    std::vector<std::string> fileNames;  // every name that was closed by ";", unchecked
};

// The text after the program's own name, as WinMain receives it: a quoted or unquoted program
// name is skipped together with the blanks and tabs that follow it.
[[nodiscard]] std::string_view ArgumentsAfterProgramName(std::string_view commandLine);

// Splits the arguments at ";". Fields are taken as they stand (no quoting, blanks kept); text
// after the last ";" is ignored. Fewer than two ";" is not a command: nothing is to be done.
[[nodiscard]] std::optional<UpdateCommand> ParseUpdateCommand(std::string_view arguments);

}  // namespace kestrun
