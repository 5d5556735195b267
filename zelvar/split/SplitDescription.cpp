// Writing and reading the split description file.
#include "zelvar/split/SplitDescription.h"

#include <charconv>
#include <vector>

namespace zelvar::split {

namespace {

// A field longer than this many characters marks the file as damaged, so a name can never exceed
// it.
constexpr std::size_t kFieldLimit = 259;
// Line 3, 4 and 5 (counted from 1) and the character where each value starts.
constexpr std::size_t kNameLine = 2, kSizeLine = 3, kCountLine = 4;
// The columns count from 1 and sit just past each label as written in Windows-1252: "Dateiname: "
// is 11 bytes, so the name starts at 12; "Größe (bytes): " is 15 bytes, so the size starts at 16.
constexpr std::size_t kNameColumn = 12, kSizeColumn = 16, kCountColumn = 17;

// The lines as a text-mode read sees them: CR LF is one line break, the break is not part of a line.
std::vector<std::string> TextLines(const std::string& bytes) {
    // The list starts with one empty line, so empty input gives a single empty line and a trailing
    // line break gives a final empty line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Only a CR directly before an LF is dropped; a lone CR stays inside the line's text.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        if (bytes[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += bytes[i];
        }
    }
    return lines;
}

std::string FieldOf(const std::vector<std::string>& lines, std::size_t line, std::size_t column) {
    // A line that ends at or before the value's column gives an empty field: "Dateiname: " alone
    // has 11 bytes, fewer than 12.
    if (line >= lines.size() || lines[line].size() < column) return {};
    return lines[line].substr(column - 1);
}

}  // namespace

std::string FormatDescription(const std::string& fileNameAnsi, std::int64_t fileSize, std::int64_t pieceCount) {
    return "von Orvanta generierte Split-Datei zum zusammensetzen der einzelnen Dateien"
           "\r\n\r\nDateiname: " +
           fileNameAnsi + "\r\nGröße (bytes): " + std::to_string(fileSize) +
           "\r\nAnzahl Dateien: " + std::to_string(pieceCount) + "\r\n\r\n; WARNUNG: Datei nicht löschen oder ändern!";
}

bool ParseDescription(const std::string& bytes, Description& descriptionOut, std::string& problemOut) {
    const std::vector<std::string> lines = TextLines(bytes);
    // The count sits on the fifth line, so at least five lines are needed.
    if (lines.size() <= kCountLine) {
        problemOut = "Die Split-Datei ist unvollständig.";
        return false;
    }
    const std::string name = FieldOf(lines, kNameLine, kNameColumn);
    const std::string size = FieldOf(lines, kSizeLine, kSizeColumn);
    const std::string count = FieldOf(lines, kCountLine, kCountColumn);
    if (name.size() > kFieldLimit || size.size() > kFieldLimit || count.size() > kFieldLimit) {
        problemOut = "Die Split-Datei ist beschädigt: ein Eintrag ist zu lang.";
        return false;
    }
    Description result;
    result.fileName = name;
    const char* sizeEnd = size.data() + size.size();
    // The whole field must parse: "1024 " fails because the stop is not the end, and "+5" fails
    // because from_chars takes no sign.
    const auto [sizeStop, sizeError] = std::from_chars(size.data(), sizeEnd, result.fileSize);
    if (size.empty() || sizeError != std::errc() || sizeStop != sizeEnd || result.fileSize < 0) {
        problemOut = "Die Split-Datei ist beschädigt: die Größe ist keine Zahl.";
        return false;
    }
    // The count is read from its leading digits; a text without any gives no pieces.
    std::size_t digits = 0;
    while (digits < count.size() && count[digits] >= '0' && count[digits] <= '9') ++digits;
    // For "12 Teile" the digit run is 2 long, giving 12; a run too big for int64 gives an error
    // code.
    const auto [countStop, countError] = std::from_chars(count.data(), count.data() + digits, result.pieceCount);
    (void)countStop;
    if (digits == 0 || countError != std::errc() || result.pieceCount <= 0) {
        problemOut = "Die Split-Datei ist beschädigt: die Anzahl der Teildateien fehlt.";
        return false;
    }
    // The output is written only when every check passed.
    descriptionOut = result;
    return true;
}

}  // namespace zelvar::split
