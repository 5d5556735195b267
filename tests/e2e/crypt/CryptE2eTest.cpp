// Encrypting with "/decrypt/" and decrypting with "/encrypt/" (the switch names are crossed) through
// the real wizard: password pages, progress, summary, shredding of the sources, byte-exact round trip.
#include <algorithm>

#include "tests/e2e/zelvar/ZelvarFixture.h"

#include "tests/unit/support/U8.h"

namespace zelvar_e2e {
namespace {

constexpr DWORD kJobTimeoutMs = 120000;
constexpr DWORD kExitTimeoutMs = 30000;
constexpr DWORD kStaysOpenMs = 500;
constexpr int kEdit1 = 4001;
constexpr int kEdit2 = 4002;
constexpr int kEdit3 = 4003;
constexpr int kCheckBox5 = 5005;
constexpr int kProgressBar3 = 7003;
constexpr int kProgressBar5 = 7005;

using testing_support::U8;

std::string Pattern(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    std::uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1664525u + 1013904223u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

class CryptE2eTest : public ZelvarTest {
protected:
    // Runs one encryption of the objects, the password typed into the wide fields (UTF-8); returns the
    // summary's text.
    std::string Encrypt(const std::vector<std::string>& objects, const std::string& password, bool shred,
                        const std::string& screenshotPrefix = "") {
        PutOnClipboard(objects, namesInUtf8);
        StartZelvar("/decrypt/");
        HWND window = MainWindow();
        if (!window) return "no window";
        EXPECT_TRUE(e2e::Click(Control(window, kButton1)));
        HWND first = Control(window, kEdit1);
        EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::IsVisible(first); }, 5000));
        EXPECT_TRUE(e2e::SetTextUtf8(first, password));
        EXPECT_TRUE(e2e::SetTextUtf8(Control(window, kEdit2), password));
        if (shred) {
            EXPECT_TRUE(e2e::Click(Control(window, kCheckBox5)));
        }
        EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::IsChecked(Control(window, kCheckBox5)) == shred; }, 5000));
        if (!screenshotPrefix.empty()) KeepScreenshot(window, screenshotPrefix + "-passwort");
        EXPECT_TRUE(e2e::Click(Control(window, kButton1)));
        return Summary(window, kProgressBar3, screenshotPrefix);
    }

    std::string Decrypt(const std::vector<std::string>& objects, const std::string& password,
                        const std::string& screenshotPrefix = "") {
        PutOnClipboard(objects);
        StartZelvar("/encrypt/");
        HWND window = MainWindow();
        if (!window) return "no window";
        HWND field = Control(window, kEdit3);
        EXPECT_TRUE(e2e::SetTextUtf8(field, password));
        if (!screenshotPrefix.empty()) KeepScreenshot(window, screenshotPrefix + "-passwort");
        EXPECT_TRUE(e2e::Click(Control(window, kButton1)));
        const std::string summary = Summary(window, kProgressBar5, screenshotPrefix);
        EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
        return summary;
    }

    // The summary appears over the progress page when the job is done; it is answered here. It stays
    // until then: a quit asked for before it would close it at once.
    std::string Summary(HWND window, int overallBar, const std::string& screenshotPrefix) {
        const std::optional<e2e::MessageBoxInfo> box = e2e::WaitForMessageBox(zelvar.Pid(), kJobTimeoutMs);
        if (!box) return "no summary";
        EXPECT_EQ(box->caption, "Orvanta");
        summaryUtf8 = box->textUtf8;
        Sleep(kStaysOpenMs);
        EXPECT_TRUE(IsWindow(box->hwnd) && IsWindowVisible(box->hwnd)) << "the summary closed by itself";
        overallPosition = e2e::ProgressPosition(Control(window, overallBar));
        if (!screenshotPrefix.empty()) KeepScreenshot(window, screenshotPrefix + "-fortschritt");
        EXPECT_TRUE(e2e::Answer(*box, IDOK));
        return box->text;
    }

    int overallPosition = -1;
    bool namesInUtf8 = false;  // the clipboard's paths are UTF-8, handed over as Unicode text
    std::string summaryUtf8;   // the last summary as it was spelt on screen
};

TEST_F(CryptE2eTest, EncryptsTwoFilesAndAFolderAndShredsTheSources) {
    const std::string folder = DataFolder();
    const std::string a = WriteFile(folder + "\\a.txt", Pattern(30000, 1));
    const std::string b = WriteFile(folder + "\\b.bin", Pattern(12000, 2));
    const std::string c = WriteFile(folder + "\\Ordner\\c.txt", Pattern(5, 3));
    const std::string d = WriteFile(folder + "\\Ordner\\Tief\\d.doc", Pattern(250000, 4));

    const std::string summary = Encrypt({a, b, folder + "\\Ordner"}, "Geheimnis", true, "verschluesseln");
    EXPECT_EQ(summary.rfind("Verschlüsselung beendet.\n\nVerschlüsselt: 4\nÜbersprungen: 0\nFehlgeschlagen: 0", 0), 0u)
        << summary;
    // What the shredding of the sources did is part of the summary, shown after it.
    const std::string shredded = "\n\nOriginaldateien vernichtet: 4";
    EXPECT_EQ(summary.size() - std::min(summary.size(), shredded.size()), summary.rfind(shredded)) << summary;
    EXPECT_EQ(overallPosition, 4);
    EXPECT_EQ(zelvar.WaitForExit(kJobTimeoutMs), 0u);

    for (const auto& [path, size] :
         std::vector<std::pair<std::string, std::size_t>>{{a, 30000}, {b, 12000}, {c, 5}, {d, 250000}}) {
        EXPECT_FALSE(FileExists(path)) << path << " was not shredded";
        ASSERT_TRUE(FileExists(path + ".orv")) << path;
        EXPECT_EQ(ReadFile(path + ".orv").size(), size) << path;
    }
    EXPECT_NE(ReadFile(a + ".orv"), Pattern(30000, 1));
    EXPECT_TRUE(FolderExists(folder + "\\Ordner\\Tief"));

    // Back again, byte for byte.
    const std::string back = Decrypt({a + ".orv", b + ".orv", folder + "\\Ordner"}, "Geheimnis", "entschluesseln");
    EXPECT_EQ(back.rfind("Entschlüsselung beendet.\n\nEntschlüsselt: 4\n", 0), 0u) << back;
    EXPECT_EQ(ReadFile(a), Pattern(30000, 1));
    EXPECT_EQ(ReadFile(b), Pattern(12000, 2));
    EXPECT_EQ(ReadFile(c), Pattern(5, 3));
    EXPECT_EQ(ReadFile(d), Pattern(250000, 4));
    EXPECT_TRUE(FileExists(a + ".orv"));
}

TEST_F(CryptE2eTest, AWrongPasswordGivesAFileOfTheRightSizeAndAnExistingFileIsKept) {
    const std::string folder = DataFolder();
    const std::string plain = Pattern(12000 * 3 + 123, 9);
    const std::string a = WriteFile(folder + "\\brief.txt", plain);
    const std::string summary = Encrypt({a}, "richtig", false);
    EXPECT_EQ(summary.rfind("Verschlüsselung beendet.\n\nVerschlüsselt: 1\n", 0), 0u) << summary;
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
    EXPECT_EQ(ReadFile(a), plain);  // not shredded: not asked for

    // The source is still there: decrypting onto it is refused and it stays untouched.
    const std::string refused = Decrypt({a + ".orv"}, "richtig");
    EXPECT_NE(refused.find("brief.txt.orv: Zieldatei existiert bereits"), std::string::npos) << refused;
    EXPECT_EQ(ReadFile(a), plain);

    ASSERT_TRUE(DeleteFileA(a.c_str()));
    const std::string wrong = Decrypt({a + ".orv"}, "richtiG");
    EXPECT_EQ(wrong.rfind("Entschlüsselung beendet.\n\nEntschlüsselt: 1\n", 0), 0u) << wrong;
    const std::string garbage = ReadFile(a);
    EXPECT_EQ(garbage.size(), plain.size());
    EXPECT_NE(garbage.substr(0, 12000), plain.substr(0, 12000));
    EXPECT_NE(garbage.substr(36000), plain.substr(36000));
}

// The format holds no check value, but a PDF that does not begin as one was decrypted with a wrong
// password: the summary counts and names it apart; the file stays, and a text file cannot be checked.
TEST_F(CryptE2eTest, DecryptingAPdfWithAWrongPasswordSaysThePasswordIsProbablyWrong) {
    const std::string folder = DataFolder();
    const std::string pdf = "%PDF-1.7\n%" + Pattern(30000, 11);
    const std::string a = WriteFile(folder + "\\bericht.pdf", pdf);
    const std::string b = WriteFile(folder + "\\notiz.txt", Pattern(700, 12));
    const std::string made = Encrypt({a, b}, "richtig", true);
    EXPECT_EQ(made.rfind("Verschlüsselung beendet.\n\nVerschlüsselt: 2\n", 0), 0u) << made;
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
    ASSERT_FALSE(FileExists(a));

    const std::string wrong = Decrypt({a + ".orv", b + ".orv"}, "falsch");
    EXPECT_EQ(wrong.rfind("Entschlüsselung beendet.\n\nEntschlüsselt: 1\nDavon nicht prüfbar: 1\n"
                          "Passwort vermutlich falsch: 1\n",
                          0),
              0u)
        << wrong;
    EXPECT_NE(wrong.find("Passwort vermutlich falsch (der Anfang der Datei passt nicht zu ihrem Dateityp; die Datei "
                         "wurde behalten):\n" +
                         a),
              std::string::npos)
        << wrong;
    EXPECT_EQ(ReadFile(a).size(), pdf.size());
    EXPECT_TRUE(FileExists(a + ".orv"));

    ASSERT_TRUE(DeleteFileA(a.c_str()) && DeleteFileA(b.c_str()));
    const std::string right = Decrypt({a + ".orv", b + ".orv"}, "richtig");
    EXPECT_EQ(right.rfind("Entschlüsselung beendet.\n\nEntschlüsselt: 2\nDavon nicht prüfbar: 1\n"
                          "Passwort vermutlich falsch: 0\n",
                          0),
              0u)
        << right;
    EXPECT_TRUE(ReadFile(a) == pdf);
}

// The known-answer pair of the format, encrypted under a password of Windows-1252 characters beyond
// ASCII: typed into the Unicode fields it must still give the keys it gave as an ANSI field's bytes.
TEST_F(CryptE2eTest, APasswordOfUmlautsSharpSAndEuroGivesTheKeysItAlwaysGave) {
    const std::string data = e2e::AsWindowsPath(ZELVAR_CRYPT_DATA_DIR);
    const std::string expected = ReadFile(data + "\\source.bin.cp1252.orv");
    ASSERT_EQ(expected.size(), 36777u);
    const std::string source = WriteFile(DataFolder() + "\\source.bin", ReadFile(data + "\\source.bin"));
    const std::string summary = Encrypt({source}, U8(u8"Schlüssel Äß €5 «Œ» – Paß"), false);
    EXPECT_EQ(summary.rfind("Verschlüsselung beendet.\n\nVerschlüsselt: 1\n", 0), 0u) << summary;
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
    EXPECT_TRUE(ReadFile(source + ".orv") == expected) << "the keys differ from those of the ANSI field";
}

TEST_F(CryptE2eTest, ACyrillicPasswordIsRefusedForEncryptionAndConvertedForDecryption) {
    const std::string folder = DataFolder();
    const std::string plain = Pattern(12000 + 500, 7);
    const std::string a = WriteFile(folder + "\\brief.txt", plain);
    const std::string cyrillic = U8(u8"пароль");

    PutOnClipboard({a});
    StartZelvar("/decrypt/");
    HWND window = MainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(e2e::Click(Control(window, kButton1)));
    HWND first = Control(window, kEdit1);
    ASSERT_TRUE(e2e::WaitUntil([&] { return e2e::IsVisible(first); }, 5000));
    ASSERT_TRUE(e2e::SetTextUtf8(first, cyrillic));
    ASSERT_TRUE(e2e::SetTextUtf8(Control(window, kEdit2), cyrillic));
    ASSERT_TRUE(e2e::Click(Control(window, kButton1)));
    const std::optional<e2e::MessageBoxInfo> refusal = e2e::WaitForMessageBox(zelvar.Pid());
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->caption, "Orvanta");
    EXPECT_EQ(refusal->text,
              "Das Passwort darf nur Zeichen des westeuropäischen Zeichensatzes enthalten: Buchstaben, Ziffern und "
              "Satzzeichen, auch Umlaute wie ä, ö und ü, ß und €, aber zum Beispiel keine kyrillischen, griechischen "
              "oder chinesischen Schriftzeichen.\nWiederholen Sie die Eingabe!");
    EXPECT_TRUE(e2e::Answer(*refusal, IDOK));
    // Still the password page, its fields empty, and nothing written beside the file.
    EXPECT_TRUE(e2e::IsVisible(first));
    EXPECT_EQ(e2e::WindowText(first), "");
    EXPECT_EQ(e2e::wide::List(folder), std::vector<std::string>{"brief.txt"});
    EXPECT_TRUE(e2e::Click(Control(window, kButton2)));
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
    EXPECT_EQ(ReadFile(a), plain);

    // What the ANSI field of earlier versions made of that password: the file opens when it is typed again.
    const std::string made = Encrypt({a}, "??????", false);
    EXPECT_EQ(made.rfind("Verschlüsselung beendet.\n\nVerschlüsselt: 1\n", 0), 0u) << made;
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
    ASSERT_TRUE(DeleteFileA(a.c_str()));
    const std::string back = Decrypt({a + ".orv"}, cyrillic);
    EXPECT_EQ(back.rfind("Entschlüsselung beendet.\n\nEntschlüsselt: 1\n", 0), 0u) << back;
    EXPECT_NE(back.find("\n\nDas Passwort enthielt Zeichen außerhalb des westeuropäischen Zeichensatzes; sie wurden "
                        "wie in früheren Versionen in ähnliche Zeichen oder \"?\" umgewandelt."),
              std::string::npos)
        << back;
    EXPECT_EQ(ReadFile(a), plain);
}

// Reads `size` bytes at `offset` (64-bit) of a file.
std::string ReadAt(const std::string& path, std::int64_t offset, std::size_t size) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(size, '\0');
    LARGE_INTEGER at{};
    at.QuadPart = offset;
    DWORD read = 0;
    if (!SetFilePointerEx(file, at, nullptr, FILE_BEGIN) ||
        !::ReadFile(file, bytes.data(), static_cast<DWORD>(size), &read, nullptr)) {
        read = 0;
    }
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

std::int64_t SizeOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<std::int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

TEST_F(CryptE2eTest, AFileOfMoreThanTwoGibibytesIsEncryptedLikeAnyOther) {
    const std::string folder = DataFolder();
    // Zeros, sparse on the host: whole chunks past 2 GiB (the last one straddles it) and a tail of
    // 321 bytes.
    constexpr std::int64_t kChunk = 12000;
    constexpr std::int64_t kSize = 178957 * kChunk + 321;
    static_assert(kSize - 321 > (std::int64_t{1} << 31));
    const std::string big = folder + "\\gross.bin";
    HANDLE file = CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end{};
    end.QuadPart = kSize;
    ASSERT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
    CloseHandle(file);
    // 321 zeros encrypt to the first 321 bytes of the tail keystream, which every tail is XORed with.
    const std::string small = WriteFile(folder + "\\klein.bin", std::string(321, '\0'));

    const std::string summary = Encrypt({big, small}, "Gross-Passwort", false);
    EXPECT_EQ(summary.rfind("Verschlüsselung beendet.\n\nVerschlüsselt: 2\n", 0), 0u) << summary;
    EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
    ASSERT_EQ(SizeOf(big + ".orv"), kSize);
    // Equal chunks encrypt alike wherever they are: the chunks beyond 2 GiB were placed right.
    const std::string first = ReadAt(big + ".orv", 0, kChunk);
    const std::int64_t lastChunk = (kSize / kChunk - 1) * kChunk;
    EXPECT_EQ(ReadAt(big + ".orv", lastChunk, kChunk), first);
    EXPECT_NE(first, std::string(kChunk, '\0'));
    EXPECT_EQ(ReadAt(big + ".orv", kSize - 321, 321), ReadFile(small + ".orv"));
}

// Names of any script with "Originaldateien vernichten": the encrypted source is shredded, the one beside an
// existing target is skipped and named, and the summary (read back wide) spells every name and every program
// word exactly.
TEST_F(CryptE2eTest, TheSummaryNamesFilesOfAnyScriptExactly) {
    const std::string folder = DataFolder();
    const std::string done = folder + U8(u8"\\Отчёт 😀.txt");
    const std::string skipped = folder + U8(u8"\\Αρχείο 文件.txt");
    ASSERT_TRUE(e2e::wide::WriteFile(done, Pattern(30000, 1)));
    ASSERT_TRUE(e2e::wide::WriteFile(skipped, Pattern(100, 2)));
    ASSERT_TRUE(e2e::wide::WriteFile(skipped + ".orv", "an earlier encryption"));
    namesInUtf8 = true;
    (void)Encrypt({done, skipped}, "Geheimnis", true);
    EXPECT_EQ(summaryUtf8, U8(u8"Verschlüsselung beendet.\n\nVerschlüsselt: 1\nÜbersprungen: 1\nFehlgeschlagen: 0"
                              u8"\n\nÜbersprungen:\n") +
                               skipped + U8(u8": Zieldatei existiert bereits und wird nicht überschrieben") +
                               "\n\nOriginaldateien vernichtet: 1");
    EXPECT_EQ(zelvar.WaitForExit(kJobTimeoutMs), 0u);
    EXPECT_FALSE(e2e::wide::Exists(done));
    EXPECT_TRUE(e2e::wide::Exists(done + ".orv"));
    EXPECT_EQ(e2e::wide::ReadFile(skipped), Pattern(100, 2));
    EXPECT_EQ(e2e::wide::ReadFile(skipped + ".orv"), "an earlier encryption");
}

}  // namespace
}  // namespace zelvar_e2e
