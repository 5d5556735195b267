// Fuzz target: the clipboard's text split into the named objects, and what the collection makes of
// them on a fake machine whose only drive holds a target folder beside folders that must stay.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/os/fake/FakeOs.h"
#include "tests/fuzz/FuzzSupport.h"
#include "zelvar/shell/CommandLine.h"
#include "zelvar/shredding/Targets.h"

namespace {

void CheckLines(const std::string& text, const std::vector<std::string>& lines) {
    // Every character but the line breaks survives, in order; a CR LF is one break.
    std::string joined;
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) ++breaks;
        } else {
            joined += text[i];
        }
    }
    std::string fromLines;
    for (const std::string& line : lines) {
        fuzz::Check(line.find_first_of("\r\n") == std::string::npos, "a line holds a line break");
        fromLines += line;
    }
    fuzz::Check(fromLines == joined, "the lines lost or added text");
    const bool endsWithBreak = !text.empty() && (text.back() == '\r' || text.back() == '\n');
    fuzz::Check(lines.size() == breaks + (text.empty() || endsWithBreak ? 0 : 1), "line count");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = zelvar::SplitLines(text);
    CheckLines(text, lines);
    if (lines.size() > 16) return 0;

    os::FakeOs system;
    system.AddDrive('W');
    system.AddFile("W:\\ziel\\a.txt", "a");
    system.AddFile("W:\\ziel\\Unter\\b.txt", "b");
    system.AddFile("W:\\bleibt\\c.txt", "c");
    system.AddFile("W:\\d.txt", "d");
    const bool cancel = false;
    zelvar::StringList files, folders;
    zelvar::CollectTargets(system, lines, files, folders, zelvar::ScanSettings{&cancel, false});
    (void)zelvar::ConfirmationSentence(system, lines, files.size() + folders.size(), "Methode");

    // Only what a line names absolutely may be collected: a relative or drive-relative line names
    // nothing the user could have meant.
    for (const zelvar::StringList* list : {&files, &folders}) {
        for (const std::string& path : *list) {
            bool named = false;
            for (const std::string& line : lines)
                named = named || (fuzz::IsAbsolute(line) && fuzz::LiesInside(path, line));
            if (!named) fuzz::Fail("collected " + path + ", which no line names");
        }
    }
    return 0;
}
