// Encrypting with "/decrypt/" and decrypting with "/encrypt/" (the switch names are crossed) through
// the real wizard: password pages, progress, summary, shredding of the sources, byte-exact round trip.
#include "tests/e2e/zelvar/ZelvarFixture.h"

namespace zelvar_e2e {
namespace {

constexpr DWORD kJobTimeoutMs = 120000;
constexpr DWORD kExitTimeoutMs = 30000;
constexpr int kEdit1 = 4001;
constexpr int kEdit2 = 4002;
constexpr int kEdit3 = 4003;
constexpr int kCheckBox5 = 5005;
constexpr int kProgressBar3 = 7003;
constexpr int kProgressBar5 = 7005;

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
    // Runs one encryption of the objects; returns the summary's text.
    std::string Encrypt(const std::vector<std::string>& objects, const std::string& password, bool shred,
                        const std::string& screenshotPrefix = "") {
        PutOnClipboard(objects);
        StartZelvar("/decrypt/");
        HWND window = MainWindow();
        if (!window) return "no window";
        EXPECT_TRUE(e2e::Click(Control(window, kButton1)));
        HWND first = Control(window, kEdit1);
        EXPECT_TRUE(e2e::WaitUntil([&] { return e2e::IsVisible(first); }, 5000));
        EXPECT_TRUE(e2e::SetText(first, password));
        EXPECT_TRUE(e2e::SetText(Control(window, kEdit2), password));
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
        EXPECT_TRUE(e2e::SetText(field, password));
        if (!screenshotPrefix.empty()) KeepScreenshot(window, screenshotPrefix + "-passwort");
        EXPECT_TRUE(e2e::Click(Control(window, kButton1)));
        const std::string summary = Summary(window, kProgressBar5, screenshotPrefix);
        EXPECT_EQ(zelvar.WaitForExit(kExitTimeoutMs), 0u);
        return summary;
    }

    // The summary appears over the progress page when the job is done; it is answered here.
    std::string Summary(HWND window, int overallBar, const std::string& screenshotPrefix) {
        const std::optional<e2e::MessageBoxInfo> box = e2e::WaitForMessageBox(zelvar.Pid(), kJobTimeoutMs);
        if (!box) return "no summary";
        EXPECT_EQ(box->caption, "Orvanta");
        overallPosition = e2e::ProgressPosition(Control(window, overallBar));
        if (!screenshotPrefix.empty()) KeepScreenshot(window, screenshotPrefix + "-fortschritt");
        EXPECT_TRUE(e2e::Answer(*box, IDOK));
        return box->text;
    }

    int overallPosition = -1;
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

}  // namespace
}  // namespace zelvar_e2e
