// The signature table and the check of decrypted targets against it.
#include "zelvar/crypt/FileSignature.h"

#include <memory>
#include <optional>

#include "zelvar/crypt/CryptFormat.h"

namespace zelvar::crypt {

namespace {

using namespace std::string_view_literals;

// One way a type may begin: `bytes` at `offset`, each byte compared under `mask` (empty: all bits);
// with `anywhere` the bytes may stand at any place of the head (a PDF may have bytes before its
// header).
struct Pattern {
    std::size_t offset = 0;
    std::string_view bytes;
    // When not empty it must be as long as `bytes`, since MatchesAt indexes both by the same
    // position; a zero mask byte accepts any byte there.
    std::string_view mask;
    bool anywhere = false;
};

struct FileType {
    std::string_view extensions;  // blank-separated, lower case
    std::vector<Pattern> patterns;
};

constexpr Pattern At(std::size_t offset, std::string_view bytes) { return Pattern{offset, bytes, {}, false}; }
constexpr Pattern Masked(std::string_view bytes, std::string_view mask) { return Pattern{0, bytes, mask, false}; }
constexpr Pattern Anywhere(std::string_view bytes) { return Pattern{0, bytes, {}, true}; }

// The zero bytes leave the four length bytes out of the comparison, so only "RIFF" and the form
// must match.
constexpr std::string_view kRiffMask = "\xFF\xFF\xFF\xFF\0\0\0\0\xFF\xFF\xFF\xFF"sv;

// Built once, on the first call. A type matches when any of its patterns does, and TypeOf takes
// the first entry whose list names the extension.
const std::vector<FileType>& Table() {
    static const std::vector<FileType> table = {
        {"pdf", {Anywhere("%PDF-"sv)}},
        {"zip docx docm dotx dotm xlsx xlsm xltx xltm xlsb pptx pptm potx potm ppsx ppsm odt ods odp odg odf ott ots "
         "otp epub jar apk xps oxps vsdx",
         {At(0, "PK\x03\x04"sv), At(0, "PK\x05\x06"sv), At(0, "PK\x07\x08"sv)}},
        {"jpg jpeg jpe jfif", {At(0, "\xFF\xD8\xFF"sv)}},
        {"png", {At(0, "\x89PNG\r\n\x1A\n"sv)}},
        {"gif", {At(0, "GIF87a"sv), At(0, "GIF89a"sv)}},
        {"7z", {At(0, "7z\xBC\xAF\x27\x1C"sv)}},
        {"rar", {At(0, "Rar!\x1A\x07"sv)}},
        {"exe dll sys ocx scr cpl", {At(0, "MZ"sv)}},
        // An ID3 tag, or straight the sync bits of an MPEG audio frame.
        {"mp3", {At(0, "ID3"sv), Masked("\xFF\xE0"sv, "\xFF\xE0"sv)}},
        // The first box of an ISO media file or a QuickTime movie.
        {"mp4 m4a m4v m4b mov 3gp 3g2",
         {At(4, "ftyp"sv), At(4, "moov"sv), At(4, "mdat"sv), At(4, "free"sv), At(4, "wide"sv), At(4, "skip"sv)}},
        {"bmp", {At(0, "BM"sv)}},
        {"tif tiff", {At(0, "II*\0"sv), At(0, "MM\0*"sv)}},
        {"gz tgz", {At(0, "\x1F\x8B"sv)}},
        {"bz2", {At(0, "BZh"sv)}},
        {"xz",
         {At(0,
             "\xFD"
             "7zXZ\0"sv)}},
        {"ogg oga ogv opus", {At(0, "OggS"sv)}},
        {"flac", {At(0, "fLaC"sv)}},
        // RIFF containers: "RIFF", the length, the form.
        {"wav", {Masked("RIFF\0\0\0\0WAVE"sv, kRiffMask)}},
        {"avi", {Masked("RIFF\0\0\0\0AVI "sv, kRiffMask)}},
        {"webp", {Masked("RIFF\0\0\0\0WEBP"sv, kRiffMask)}},
        {"psd", {At(0, "8BPS"sv)}},
        {"mkv webm", {At(0, "\x1A\x45\xDF\xA3"sv)}},
    };
    return table;
}

// Only the last path part counts, so dots in folder names are ignored: "C:\a.b\Scan.JPG" gives
// "jpg", "x.tar.gz" gives "gz", and "README" or ".profile" give none. Only ASCII letters are
// lowered.
std::string LowerExtension(std::string_view fileName) {
    const std::size_t name = fileName.find_last_of("\\/");
    const std::string_view base = name == std::string_view::npos ? fileName : fileName.substr(name + 1);
    const std::size_t dot = base.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    std::string extension(base.substr(dot + 1));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

// Walks each list token by token; the last token has no blank after it, and substr with npos takes
// the rest.
const FileType* TypeOf(const std::string& extension) {
    if (extension.empty()) return nullptr;
    for (const FileType& type : Table()) {
        std::string_view list = type.extensions;
        while (!list.empty()) {
            const std::size_t blank = list.find(' ');
            if (list.substr(0, blank) == extension) return &type;
            list = blank == std::string_view::npos ? std::string_view() : list.substr(blank + 1);
        }
    }
    return nullptr;
}

// The caller makes sure that at plus the pattern's length does not pass the end of `head`.
bool MatchesAt(const Pattern& pattern, std::string_view head, std::size_t at) {
    for (std::size_t i = 0; i < pattern.bytes.size(); ++i) {
        const unsigned char mask = pattern.mask.empty() ? 0xFF : static_cast<unsigned char>(pattern.mask[i]);
        if ((static_cast<unsigned char>(head[at + i]) & mask) !=
            (static_cast<unsigned char>(pattern.bytes[i]) & mask)) {
            return false;
        }
    }
    return true;
}

}  // namespace

SignatureVerdict CheckSignature(std::string_view fileName, std::string_view head) {
    const FileType* type = TypeOf(LowerExtension(fileName));
    if (!type) return SignatureVerdict::NotCheckable;
    // Bytes past kSignatureHeadBytes are dropped, so the verdict depends only on the file's first
    // 1024 bytes.
    if (head.size() > kSignatureHeadBytes) head = head.substr(0, kSignatureHeadBytes);
    bool tooShort = false;
    for (const Pattern& pattern : type->patterns) {
        const std::size_t needed = pattern.offset + pattern.bytes.size();
        // A pattern the head is too short for decides nothing; it only turns a final failure into
        // NotCheckable. Example: a three-byte head "GIF" for a .gif is too short for both six-byte
        // patterns, so the verdict is NotCheckable, not Mismatch.
        if (head.size() < needed) {
            tooShort = true;
            continue;
        }
        // An anywhere pattern is tried at each start up to the last place where all its bytes
        // still fit: with a 1024-byte head and a five-byte pattern, starts 0 to 1019. Any other
        // pattern is tried only at its offset.
        const std::size_t last = pattern.anywhere ? head.size() - needed : pattern.offset;
        for (std::size_t at = pattern.offset; at <= last; ++at) {
            if (MatchesAt(pattern, head, at)) return SignatureVerdict::Matches;
        }
    }
    return tooShort ? SignatureVerdict::NotCheckable : SignatureVerdict::Mismatch;
}

SignatureVerdict CheckFileSignature(os::Os& system, const std::string& path) {
    // Files of a type without a signature are not even opened.
    if (!TypeOf(LowerExtension(path))) return SignatureVerdict::NotCheckable;
    const std::unique_ptr<os::File> file = system.OpenFile(path, os::FileMode::Read);
    if (!file) return SignatureVerdict::NotCheckable;
    std::string head(kSignatureHeadBytes, '\0');
    const os::ReadResult read = file->Read(head.data(), head.size());
    if (read.status == os::ReadStatus::Failed) return SignatureVerdict::NotCheckable;
    // A file shorter than the head yields fewer bytes, and the head is cut to what was read, so
    // CheckSignature sees only real content.
    head.resize(read.bytes);
    return CheckSignature(path, head);
}

TargetChecks CheckDecryptedTargets(os::Os& system, const std::vector<std::string>& completedSources) {
    TargetChecks checks;
    for (const std::string& source : completedSources) {
        // Example: targets that are a matching .pdf, a .jpg not beginning as its type does and a
        // .txt give one suspicious path and one not checkable; a matching target is counted
        // nowhere, and a source without a target name counts as not checkable.
        const std::optional<std::string> target = TargetPath(source, Direction::Decrypt);
        const SignatureVerdict verdict = target ? CheckFileSignature(system, *target) : SignatureVerdict::NotCheckable;
        if (verdict == SignatureVerdict::Mismatch) {
            checks.suspicious.push_back(*target);
        } else if (verdict == SignatureVerdict::NotCheckable) {
            ++checks.notCheckable;
        }
    }
    return checks;
}

}  // namespace zelvar::crypt
