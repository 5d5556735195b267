// The signature table: each type with its right beginning, a wrong one and one too short to tell, and
// the check of decrypted targets on the fake machine.
#include "zelvar/crypt/FileSignature.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/fake/FakeOs.h"

namespace zelvar::crypt {
namespace {

using namespace std::string_literals;

// One row per file name: a beginning that must give Matches, one that must give Mismatch, and one
// that must give NotCheckable.
struct SignatureCase {
    const char* name;
    std::string right;     // a beginning of that type
    std::string wrong;     // as long as `right`, not of that type
    std::string tooShort;  // fewer bytes than the signature needs
};

// Random-looking bytes as a wrong password gives them.
const std::string kGarbage = "\x3B\x91\x07\xE2\x55\xC8\x1D\x6A\xF0\x42\x9E\x2B\x77\x04\xB3\x58"s;

// Puts the filler after a true beginning, so a match does not rely on the content ending right
// after the signature.
std::string Padded(std::string head) { return head + kGarbage; }

// Extensions appear in both cases, so the type is found regardless of case, and several
// archive-based types share one beginning. A `wrong` is either the filler alone or an altered
// beginning, and `tooShort` may be empty. Literals with embedded zero bytes use the `s` suffix,
// because a plain char pointer would end at the first zero.
const SignatureCase kCases[] = {
    {"bericht.pdf", Padded("%PDF-1.7\n"), kGarbage, "%PDF"},
    {"brief.docx", Padded("PK\x03\x04\x14\0\x06\0"s), kGarbage, "PK\x03"},
    {"tabelle.XLSX", Padded("PK\x03\x04"), kGarbage, "P"},
    {"folien.pptx", Padded("PK\x03\x04"), kGarbage, "PK"},
    {"text.odt", Padded("PK\x03\x04"), kGarbage, "PK\x03"},
    {"archiv.zip", Padded("PK\x03\x04"), kGarbage, "PK\x03"},
    {"leer.zip", Padded("PK\x05\x06"), kGarbage, "PK\x05"},
    {"foto.jpg", Padded("\xFF\xD8\xFF\xE0"), kGarbage, "\xFF\xD8"},
    {"foto.JPEG", Padded("\xFF\xD8\xFF\xE1"), kGarbage, "\xFF"},
    {"bild.png", Padded("\x89PNG\r\n\x1A\n"), Padded("\x89PNG\r\n\x1A\x0B"), "\x89PNG\r\n\x1A"},
    {"anim.gif", Padded("GIF89a"), Padded("GIF90a"), "GIF89"},
    {"alt.gif", Padded("GIF87a"), Padded("GIF87b"), "GIF8"},
    {"paket.7z", Padded("7z\xBC\xAF\x27\x1C"), kGarbage, "7z\xBC\xAF\x27"},
    {"paket.rar", Padded("Rar!\x1A\x07\x01\0"s), Padded("Rar?\x1A\x07\x01\0"s), "Rar!\x1A"},
    {"setup.exe", Padded("MZ\x90\0"s), kGarbage, "M"},
    {"lib.dll", Padded("MZ"), Padded("ZM"), ""},
    {"lied.mp3", Padded("ID3\x04\0"s), kGarbage, ""},
    {"ohne-tag.mp3", Padded("\xFF\xFB\x90\x64"), Padded("\xFF\x1B\x90\x64"), "\xFF"},
    {"film.mp4",
     Padded("\0\0\0\x18"
            "ftypmp42"s),
     Padded("\0\0\0\x18"
            "ftxpmp42"s),
     "\0\0\0\x18"
     "fty"s},
    {"film.mov",
     Padded("\0\0\0\x14"
            "ftypqt  "s),
     kGarbage, "\0\0\0\x14"s},
    {"alt.mov",
     Padded("\0\0\x08\0"
            "wide"s),
     kGarbage, "\0\0\x08\0wid"s},
    {"bild.bmp", Padded("BM"), kGarbage, "B"},
    {"scan.tif", Padded("II*\0"s), Padded("II+\0"s), "II*"},
    {"scan.tiff", Padded("MM\0*"s), kGarbage, "MM"},
    {"daten.gz", Padded("\x1F\x8B\x08"), kGarbage, "\x1F"},
    {"ton.wav", Padded("RIFF\x24\x08\0\0WAVEfmt "s), Padded("RIFF\x24\x08\0\0AVI "s), "RIFF\x24\x08\0\0WAV"s},
    {"clip.avi",
     Padded("RIFF\x10\0\0\0"
            "AVI LIST"s),
     Padded("RIFX\x10\0\0\0"
            "AVI LIST"s),
     "RIFF"},
    {"ton.flac", Padded("fLaC"), kGarbage, "fLa"},
    {"ton.ogg", Padded("OggS"), kGarbage, "Ogg"},
    {"video.mkv", Padded("\x1A\x45\xDF\xA3"), kGarbage, "\x1A\x45\xDF"},
};

TEST(FileSignatureTest, EachTypeKnowsItsBeginning) {
    for (const SignatureCase& c : kCases) {
        // Each row checks all three verdicts, streaming the name so a failure shows which row
        // broke.
        EXPECT_EQ(CheckSignature(c.name, c.right), SignatureVerdict::Matches) << c.name;
        EXPECT_EQ(CheckSignature(c.name, c.wrong), SignatureVerdict::Mismatch) << c.name;
        EXPECT_EQ(CheckSignature(c.name, c.tooShort), SignatureVerdict::NotCheckable) << c.name;
    }
}

TEST(FileSignatureTest, TypesWithoutASignatureAreNotCheckable) {
    // The type comes only from the last part of the path, so a folder named like a PDF does not
    // count. A name that is only an extension, or that ends in a dot, has no type, and types
    // absent from the table are not checkable even with random content.
    for (const char* name : {"notiz.txt", "daten.bin", "ohne-endung", ".pdf", "C:\\ordner.pdf\\datei", "brief.pdf.",
                             "alt.doc", "tabelle.csv"}) {
        EXPECT_EQ(CheckSignature(name, kGarbage), SignatureVerdict::NotCheckable) << name;
    }
}

TEST(FileSignatureTest, APdfMayHaveBytesBeforeItsHeaderWithinTheFirstKibibyte) {
    const std::string junk(1000, 'x');
    // 1000 filler bytes plus the eight-byte header end at byte 1008, inside the first 1024.
    EXPECT_EQ(CheckSignature("a.pdf", junk + "%PDF-1.4"), SignatureVerdict::Matches);
    // With 1020 filler bytes the header would end at byte 1028, past the first 1024. The file then
    // counts as a mismatch, not as uncheckable.
    EXPECT_EQ(CheckSignature("a.pdf", std::string(1020, 'x') + "%PDF-1.4"), SignatureVerdict::Mismatch);
    // Four bytes are too few to decide.
    EXPECT_EQ(CheckSignature("a.pdf", "1234"), SignatureVerdict::NotCheckable);
}

TEST(FileSignatureTest, DecryptedTargetsAreSortedByWhatTheyShow) {
    os::FakeOs system;
    system.AddDrive('C');
    system.AddFile("C:\\w\\gut.pdf", "%PDF-1.7 ...");
    system.AddFile("C:\\w\\falsch.pdf", kGarbage);
    system.AddFile("C:\\w\\falsch.jpg", kGarbage);
    system.AddFile("C:\\w\\notiz.txt", kGarbage);
    system.AddFile("C:\\w\\leer.png", "");
    // Each path names the encrypted file, and the check reads the target without ".orv". gut.pdf
    // matches, so it appears in neither result.
    const TargetChecks checks =
        CheckDecryptedTargets(system, {"C:\\w\\gut.pdf.orv", "C:\\w\\falsch.pdf.orv", "C:\\w\\notiz.txt.orv",
                                       "C:\\w\\falsch.jpg.orv", "C:\\w\\leer.png.orv", "C:\\w\\weg.pdf.orv"});
    // Suspicious targets keep the input order and lose ".orv".
    EXPECT_THAT(checks.suspicious, testing::ElementsAre("C:\\w\\falsch.pdf", "C:\\w\\falsch.jpg"));
    // An empty target and a missing one count as not checkable, not as suspicious.
    EXPECT_EQ(checks.notCheckable, 3u);  // the text, the empty picture and the target that is gone
}

}  // namespace
}  // namespace zelvar::crypt
