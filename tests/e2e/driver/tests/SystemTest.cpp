// Registry helpers, the temporary installation, Wine path mapping, hard links and text conversion.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/e2e/driver/Driver.h"

namespace e2e::testing {
namespace {

// Checks the driver helpers that touch the machine rather than a window: string values under the
// current user's registry hive, the temporary install folder and the registry value that points at
// it, the work root, and the mapping between Windows and host paths under Wine. It also covers
// hard links and the conversions between Windows-1252, UTF-16 and UTF-8. ReadFile, WriteFile and
// Exists are small file helpers for these checks. Fixtures that change the registry restore it in
// TearDown, so each test starts from the same state.
constexpr char kTestKey[] = "Software\\Orvanta\\E2eDriverTest";

// Reads in binary mode so that bytes such as an embedded NUL come back unchanged.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool WriteFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    // Returns true only if both opening and writing succeeded.
    return static_cast<bool>(out);
}

// A file and a folder both count as existing.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class RegistryTest : public ::testing::Test {
protected:
    // Each test starts with no key, so values left by an earlier run cannot satisfy the checks.
    // Deleting a tree that is missing counts as success.
    void SetUp() override { ASSERT_TRUE(hkcu::DeleteTree(kTestKey)); }
    void TearDown() override { EXPECT_TRUE(hkcu::DeleteTree(kTestKey)); }
};

TEST_F(RegistryTest, StringsRoundTripAndDeleteTreeRemovesEverything) {
    const std::string sub = std::string(kTestKey) + "\\Tief\\Tiefer";
    ASSERT_TRUE(hkcu::SetString(sub, "Pfad", "C:\\Programme\\Größe"));
    // An empty value name addresses the key's default value.
    ASSERT_TRUE(hkcu::SetString(kTestKey, "", "Standard"));
    ASSERT_TRUE(hkcu::SetString(kTestKey, "Leer", ""));
    EXPECT_EQ(hkcu::GetString(sub, "Pfad"), "C:\\Programme\\Größe");
    EXPECT_EQ(hkcu::GetString(kTestKey, ""), "Standard");
    EXPECT_EQ(hkcu::GetString(kTestKey, "Leer"), "");
    // A missing value and a missing key both give nullopt, which is distinct from an empty string
    // value.
    EXPECT_EQ(hkcu::GetString(kTestKey, "Fehlt"), std::nullopt);
    EXPECT_EQ(hkcu::GetString(std::string(kTestKey) + "\\Fehlt", "Pfad"), std::nullopt);

    ASSERT_TRUE(hkcu::DeleteValue(sub, "Pfad"));
    EXPECT_EQ(hkcu::GetString(sub, "Pfad"), std::nullopt);
    EXPECT_TRUE(hkcu::DeleteValue(sub, "Pfad")) << "nothing left to delete is fine";

    ASSERT_TRUE(hkcu::DeleteTree(kTestKey));
    EXPECT_FALSE(hkcu::KeyExists(kTestKey));
    EXPECT_TRUE(hkcu::DeleteTree(kTestKey)) << "deleting a missing tree is fine";
}

TEST_F(RegistryTest, GetStringRejectsOtherValueTypes) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    DWORD number = 7;
    // The value is a DWORD, not a string, so GetString must report it as absent.
    RegSetValueExA(key, "Zahl", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
    RegCloseKey(key);
    EXPECT_EQ(hkcu::GetString(kTestKey, "Zahl"), std::nullopt);
}

// Leaves InstallLocation as found: set to previous, or absent when previous is empty.
class TempInstallTest : public ::testing::TestWithParam<const char*> {
protected:
    // The real value is recorded before the case's state is set. An empty parameter means the
    // value is removed instead of set.
    void SetUp() override {
        saved_ = hkcu::GetString(kInstallOptionsKey, kInstallLocationValue);
        std::string previous = GetParam();
        ASSERT_TRUE(previous.empty() ? hkcu::DeleteValue(kInstallOptionsKey, kInstallLocationValue)
                                     : hkcu::SetString(kInstallOptionsKey, kInstallLocationValue, previous));
    }
    void TearDown() override {
        if (saved_) {
            EXPECT_TRUE(hkcu::SetString(kInstallOptionsKey, kInstallLocationValue, *saved_));
        } else {
            EXPECT_TRUE(hkcu::DeleteValue(kInstallOptionsKey, kInstallLocationValue));
        }
    }
    std::optional<std::string> saved_;
};

TEST_P(TempInstallTest, MakesFolderWithEngineAndRestoresTheRegistry) {
    std::optional<std::string> source = MakeWorkFolder("engine");
    ASSERT_TRUE(source);
    const std::string engine = *source + "\\engine.bin";
    // The length 9 keeps the embedded NUL; without it the string would stop after "MZ".
    ASSERT_TRUE(WriteFile(engine, std::string("MZ\0engine", 9)));
    std::string folder;
    {
        TempInstall install(engine);
        ASSERT_TRUE(install.Ok()) << install.Error();
        folder = install.Folder();
        // rfind at position 0 is a starts-with check: the folder must lie inside the work root.
        // The next line checks that it has no trailing backslash.
        EXPECT_EQ(folder.rfind(WorkRoot() + '\\', 0), 0u) << folder;
        EXPECT_NE(folder.back(), '\\');
        EXPECT_EQ(hkcu::GetString(kInstallOptionsKey, kInstallLocationValue), folder);
        // The engine is copied into the folder under the library name, with its contents intact.
        EXPECT_EQ(ReadFile(install.PathOf("zelvar.dll")), std::string("MZ\0engine", 9));
        // A file and a subfolder are added here to check that removal also takes content the
        // install did not create.
        ASSERT_TRUE(WriteFile(install.PathOf("Protokoll.txt"), "Rest"));
        ASSERT_TRUE(CreateDirectoryA(install.PathOf("Unterordner").c_str(), nullptr));
    }
    EXPECT_FALSE(Exists(folder)) << "folder removed with its contents";
    std::string previous = GetParam();
    EXPECT_EQ(hkcu::GetString(kInstallOptionsKey, kInstallLocationValue),
              previous.empty() ? std::nullopt : std::optional<std::string>(previous));
    EXPECT_TRUE(RemoveFolderTree(*source));
}

INSTANTIATE_TEST_SUITE_P(Previous, TempInstallTest, ::testing::Values("", "C:\\Programme\\Orvanta"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // The parameter's first character picks the test name: the empty
                             // string gives WasAbsent.
                             return std::string(*info.param ? "WasSet" : "WasAbsent");
                         });

TEST(TempInstall, WithoutEngineTheFolderStaysEmptyAndAMissingEngineIsAnError) {
    {
        TempInstall install;
        ASSERT_TRUE(install.Ok()) << install.Error();
        EXPECT_FALSE(Exists(install.PathOf("zelvar.dll")));
    }
    // A missing engine path makes the install fail, and its error names the file.
    TempInstall broken(WorkRoot() + "\\no-such-engine.dll");
    EXPECT_FALSE(broken.Ok());
    EXPECT_NE(broken.Error().find("no-such-engine.dll"), std::string::npos) << broken.Error();
}

TEST(TempInstall, WipeShredderOptionsRemovesTheSettingsKey) {
    ASSERT_TRUE(hkcu::SetString(std::string(kShredderOptionsKey), "LogFile", "1"));
    ASSERT_TRUE(WipeShredderOptions());
    EXPECT_FALSE(hkcu::KeyExists(kShredderOptionsKey));
}

TEST(WorkRoot, FollowsTheEnvironmentAndMapsHostPaths) {
    std::optional<std::string> folder = MakeWorkFolder("root");
    ASSERT_TRUE(folder);
    std::optional<std::string> host = HostPath(*folder);
    ASSERT_TRUE(host);
    char saved[MAX_PATH * 2] = {};
    // The variable is saved so it can be restored after WorkRoot has been pointed elsewhere.
    bool hadValue = GetEnvironmentVariableA("ZELVAR_E2E_WORK", saved, sizeof(saved)) > 0;

    // WorkRoot is read twice: once from a host path, and once from a Windows path with a trailing
    // backslash, which it drops.
    SetEnvironmentVariableA("ZELVAR_E2E_WORK", host->c_str());
    std::string fromHost = WorkRoot();
    SetEnvironmentVariableA("ZELVAR_E2E_WORK", (*folder + "\\").c_str());
    std::string fromWindows = WorkRoot();
    // Passing nullptr removes the variable when it was not set before.
    SetEnvironmentVariableA("ZELVAR_E2E_WORK", hadValue ? saved : nullptr);

    // The host form is compared through HostPath, because the Windows name WorkRoot gives it may
    // differ from folder.
    EXPECT_EQ(HostPath(fromHost), host) << fromHost;
    EXPECT_EQ(fromWindows, *folder);
    EXPECT_TRUE(RemoveFolderTree(*folder));
}

TEST(WineHost, PathsMapBothWays) {
    ASSERT_TRUE(IsWine());
    std::optional<std::string> windowsFolder = HostPath("C:\\windows");
    ASSERT_TRUE(windowsFolder);
    // Wine names the drive's symbolic link rather than what it points to.
    EXPECT_EQ(windowsFolder->front(), '/');
    EXPECT_NE(windowsFolder->find("/dosdevices/c:/windows"), std::string::npos) << *windowsFolder;

    std::optional<std::string> folder = MakeWorkFolder("paths");
    ASSERT_TRUE(folder);
    std::optional<std::string> host = HostPath(*folder);
    ASSERT_TRUE(host);
    std::optional<std::string> back = WindowsPath(*host);
    ASSERT_TRUE(back);
    // The paths are compared on the host side, because one folder can have more than one Windows
    // name.
    EXPECT_EQ(HostPath(*back), host) << *back << " names the same host folder";
    // Windows paths pass through AsWindowsPath unchanged, while host paths are mapped to their
    // Windows name.
    EXPECT_EQ(AsWindowsPath(*folder), *folder);
    EXPECT_EQ(AsWindowsPath(*host), *back);
    EXPECT_TRUE(RemoveFolderTree(*folder));
}

TEST(WineHost, HardLinkSeesInPlaceOverwritesAndOutlivesTheName) {
    std::optional<std::string> folder = MakeWorkFolder("links");
    ASSERT_TRUE(folder);
    const std::string original = *folder + "\\geheim.txt";
    const std::string link = *folder + "\\beweis.txt";
    ASSERT_TRUE(WriteFile(original, "streng geheim"));
    ASSERT_TRUE(CreateHardLinkTo(original, link));
    EXPECT_FALSE(CreateHardLinkTo(original, link)) << "the link name is taken";

    {
        // Opening for both input and output does not truncate the file, so the 13 X's overwrite
        // the 13 bytes of "streng geheim" in place. The enclosing scope closes the stream before
        // the delete.
        std::fstream inPlace(original, std::ios::binary | std::ios::in | std::ios::out);
        inPlace << "XXXXXXXXXXXXX";
    }
    ASSERT_TRUE(DeleteFileA(original.c_str()));
    // The link still reaches the overwritten data after the original name is gone.
    EXPECT_EQ(ReadFile(link), "XXXXXXXXXXXXX");
    EXPECT_TRUE(RemoveFolderTree(*folder));
}

TEST(Text, Windows1252RoundTripsAndForeignCharactersBecomeQuestionMarks) {
    std::string all;
    // Bytes 1 to 255 are used; each must survive the round trip through UTF-16.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(AnsiFromWide(WideFromAnsi(all)), all);
    EXPECT_EQ(WideFromAnsi("Löschen"), L"L\u00f6schen");
    // 0x80 is the euro sign in Windows-1252.
    EXPECT_EQ(WideFromAnsi("\x80"), L"\u20ac");
    // U+0416 has no Windows-1252 byte, so it becomes '?'.
    EXPECT_EQ(AnsiFromWide(L"a\u0416b"), "a?b");
    const std::string utf8 =
        "/tmp/Gr\xC3\xB6\xC3\x9F"
        "e";  // sources become Windows-1252: spell UTF-8 out
    EXPECT_EQ(WideFromUtf8(utf8), L"/tmp/Gr\u00f6\u00dfe");
    EXPECT_EQ(Utf8FromWide(WideFromUtf8(utf8)), utf8);
}

}  // namespace
}  // namespace e2e::testing
