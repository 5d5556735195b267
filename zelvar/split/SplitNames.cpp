// Piece names, base names, piece sizes and the folder helpers of the split task.
#include "zelvar/split/SplitNames.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/text/Encoding.h"

namespace zelvar::split {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A decimal number as the user's locale writes it: blanks around, a sign, digits, the separator and
// more digits, an exponent. Nothing else (no thousands separators, no "inf").
std::optional<double> ParseLocaleNumber(const std::string& text, char decimalSeparator) {
    // Blanks and tabs are trimmed from both ends; an empty text or one of only blanks has no first
    // non-blank and is no number.
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) return std::nullopt;
    std::string plain = text.substr(begin, end - begin + 1);
    bool digits = false;
    // The locale's separator becomes a point, since std::from_chars reads only the point. A point
    // that is not the separator is refused, so with a comma locale "1,5" reads as 1.5 and "1.5"
    // fails. Signs and exponent letters pass here, and from_chars decides where they may stand.
    for (char& c : plain) {
        if (c >= '0' && c <= '9') {
            digits = true;
        } else if (c == decimalSeparator) {
            c = '.';
        } else if (c == '.' || !(c == '+' || c == '-' || c == 'e' || c == 'E')) {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    // std::from_chars accepts a leading minus but not a plus, so one plus is stepped over.
    const char* first = plain.data() + (plain.front() == '+' ? 1 : 0);
    double value = 0;
    const auto [stop, error] = std::from_chars(first, plain.data() + plain.size(), value);
    // The whole text must be read: "1e" parses only the 1 and is refused, as is a value out of
    // range.
    if (error != std::errc() || stop != plain.data() + plain.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::string FileNamePart(const std::string& path) {
    const std::size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string FolderPart(const std::string& path) {
    const std::size_t at = path.find_last_of("\\/");
    // Either separator ends the folder, but the result always ends with a backslash: "C:/a/b.txt"
    // gives "C:/a\".
    return at == std::string::npos ? std::string() : path.substr(0, at) + "\\";
}

std::string WithTrailingBackslash(const std::string& folder) {
    return !folder.empty() && IsSeparator(folder.back()) ? folder : folder + "\\";
}

std::string BaseName(const std::string& fileName) {
    const std::size_t point = fileName.find_last_of('.');
    return point == std::string::npos ? fileName : fileName.substr(0, point);
}

std::string PieceName(const std::string& baseName, std::int64_t number) {
    char digits[32];
    // %03lld pads to three digits and never cuts a longer number: 7 gives "007", 1000 gives
    // "1000". 32 bytes hold any 64-bit value.
    std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(number));
    return baseName + "." + digits;
}

bool HasSplitExtension(const std::string& path) {
    const std::string name = FileNamePart(path);
    // Only the file name is tested, so a folder named "x.split" does not count. The size check
    // keeps substr in range.
    return name.size() >= 6 && text::UpperUtf8(name.substr(name.size() - 6)) == ".SPLIT";
}

// Only case is ignored. "a/b" and "a\b" compare unequal, as do relative and full spellings of one
// file.
bool SamePath(const std::string& a, const std::string& b) { return text::UpperUtf8(a) == text::UpperUtf8(b); }

std::optional<std::int64_t> PieceSizeOfEntry(int itemIndex, const std::string& customText, char decimalSeparator) {
    if (itemIndex >= 0 && itemIndex < kFirstCustomEntry) return kPresetPieceSizes[itemIndex];
    // An index outside the list gives 0, not nullopt, so the run refuses it as a size of zero or
    // less.
    if (itemIndex < kFirstCustomEntry || itemIndex > kLastCustomEntry) return 0;
    const std::optional<double> number = ParseLocaleNumber(customText, decimalSeparator);
    if (!number) return std::nullopt;
    static constexpr double kUnits[] = {1.0, 1024.0, 1048576.0};
    // Entries 6, 7 and 8 scale by bytes, KiB and MiB. With a comma separator, "1,5" at entry 7
    // gives 1536, and "2,7" at entry 6 truncates to 2.
    const double bytes = std::trunc(*number * kUnits[itemIndex - kFirstCustomEntry]);
    // Beyond this a 64-bit size cannot hold the product; such a text is no size at all.
    if (bytes >= 9.2e18 || bytes <= -9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(bytes);
}

std::int64_t PieceSizeForCount(std::int64_t fileSize, int wantedPieces) {
    // The added one keeps the count at most the wanted number: 10 bytes in 3 pieces gives a size
    // of 4, and PieceCount(10, 4) is 3. A count of zero or less gives 0.
    return wantedPieces > 0 ? fileSize / wantedPieces + 1 : 0;
}

std::int64_t PieceCount(std::int64_t fileSize, std::int64_t pieceSize) {
    // Ceiling division: (10 + 4 - 1) / 4 is 3, and the last piece holds 2 bytes. A size of zero or
    // less gives 0 pieces instead of dividing by zero.
    return pieceSize > 0 ? (fileSize + pieceSize - 1) / pieceSize : 0;
}

std::optional<std::int64_t> FileAgeAndSize(os::Os& system, const std::string& path) {
    const std::unique_ptr<os::DirListing> listing = system.ListDirectory(path);
    os::FindData entry;
    // Only the first entry of the listing counts. No listing, no entry or a folder there gives
    // nullopt.
    if (!listing || !listing->Next(entry) || (entry.attributes & os::kAttrDirectory)) return std::nullopt;
    return static_cast<std::int64_t>(entry.sizeBytes);
}

bool FileExists(os::Os& system, const std::string& path) {
    const std::uint32_t attributes = system.GetAttributes(path);
    return attributes != os::kInvalidAttributes && !(attributes & os::kAttrDirectory);
}

bool CreateFolderTree(os::Os& system, const std::string& folder) {
    std::string path = folder;
    while (path.size() > 3 && IsSeparator(path.back())) path.pop_back();
    const bool driveRooted = path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]);
    const bool network = path.size() > 2 && IsSeparator(path[0]) && IsSeparator(path[1]);
    if (!driveRooted && !network) return false;
    const auto isFolder = [&](const std::string& p) {
        const std::uint32_t attributes = system.GetAttributes(p);
        return attributes != os::kInvalidAttributes && (attributes & os::kAttrDirectory);
    };
    if (isFolder(path)) return true;
    // Below a drive root every separator starts a folder; on a share the server and share come first.
    std::size_t at = driveRooted ? 3 : path.find_first_of("\\/", path.find_first_of("\\/", 2) + 1);
    // Each pass extends the step to the next separator, and when none is left substr takes the
    // whole path. For "C:\a\b" the steps are "C:\a", then "C:\a\b". Existing folders are passed
    // over, and the first failed creation ends with false.
    while (at != std::string::npos && at < path.size()) {
        at = path.find_first_of("\\/", at + 1);
        const std::string step = path.substr(0, at);
        if (!isFolder(step) && !system.CreateDirectory(step)) return false;
    }
    return isFolder(path);
}

}  // namespace zelvar::split
