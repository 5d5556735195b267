// Building the join batch file.
#include "zelvar/split/BatchFile.h"

namespace zelvar::split {

std::string QuotedBatchArgument(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '%') quoted += '%';
    }
    return quoted + "\"";
}

std::string EchoText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '%') {
            escaped += "%%";
            continue;
        }
        if (c == '&' || c == '|' || c == '<' || c == '>' || c == '^' || c == '(' || c == ')') escaped += '^';
        // A line break would end the echo and start a command of its own.
        escaped += (c == '\r' || c == '\n') ? ' ' : c;
    }
    return escaped;
}

std::string FormatBatchFile(const std::vector<std::string>& pieceNamesAnsi, const std::string& fileNameAnsi,
                            const std::string& webAddress, const std::string& mailAddress) {
    std::string copyList;
    for (const std::string& piece : pieceNamesAnsi) copyList += QuotedBatchArgument(piece) + "+";
    if (!copyList.empty()) copyList.pop_back();
    const std::string lines[] = {
        "echo off",
        "cls",
        "echo --------------------------------",
        "echo --  Orvanta --  ",
        "echo --------------------------------",
        "echo.",
        "echo WEB   : " + EchoText(webAddress),
        "echo E-Mail : " + EchoText(mailAddress) + " ",
        "echo.",
        "echo.",
        "echo      Mit beliebiger Taste Dateien  ",
        "echo            zusammenfuegen   ",
        "echo     ",
        "echo.   ",
        "echo.   ",
        "pause  ",
        // With delayed expansion on (cmd /v:on, or a registry default) the interpreter would take every "!" of a
        // name for a variable's bounds; the guard runs before "copy" on the same line, which keeps the 17 lines.
        "setlocal DisableDelayedExpansion & copy /b " + copyList + "  " + QuotedBatchArgument(fileNameAnsi),
    };
    std::string file;
    for (const std::string& line : lines) file += line + "\r\n";
    return file;
}

}  // namespace zelvar::split
