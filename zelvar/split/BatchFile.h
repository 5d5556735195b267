// The join batch file: seventeen lines that rebuild a split file with the command interpreter alone.
#pragma once

#include <string>
#include <vector>

namespace zelvar::split {

// The whole file, every line ended by CR LF. Names are Windows-1252 and without folder; the web and
// e-mail addresses are the settings shown in the banner. The copy line switches delayed expansion off
// before it copies, so names with "!" join also where the interpreter runs with it on.
std::string FormatBatchFile(const std::vector<std::string>& pieceNamesAnsi, const std::string& fileNameAnsi,
                            const std::string& webAddress, const std::string& mailAddress);

// A name as a quoted argument of a batch-file command: inside quotes the interpreter takes blanks,
// "&", "+", "^" and "|" literally, but still expands "%", which therefore is doubled.
std::string QuotedBatchArgument(const std::string& name);
// Text after "echo": every character the interpreter would treat as an operator is escaped with "^".
std::string EchoText(const std::string& text);

}  // namespace zelvar::split
