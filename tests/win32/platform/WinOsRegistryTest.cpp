// WinOs on the real registry: round trips, types, missing keys and values, subkey enumeration.
#include <gtest/gtest.h>

#include "platform/os/SystemOs.h"
#include "platform/os/ErrorCode.h"
#include "platform/os/win32/WinApi.h"

namespace {

using namespace os;

// Each process works under its own key, named with the process id. The destructor deletes that
// key's whole tree whether the test passed or not.
class WinOsRegistryTest : public ::testing::Test {
protected:
    WinOsRegistryTest() : key("Software\\ZelvarTests\\Os" + std::to_string(GetCurrentProcessId())) {}
    ~WinOsRegistryTest() override { RegDeleteTreeA(HKEY_CURRENT_USER, key.c_str()); }

    std::unique_ptr<Os> system = CreateSystemOs();
    const std::string key;
};

TEST_F(WinOsRegistryTest, ValuesRoundTripWithTheirType) {
    // At the start the key doesn't exist.
    EXPECT_FALSE(system->RegKeyExists(RegRoot::CurrentUser, key));
    // RegWrite creates the missing "Shredder" and "Options" keys on the way.
    ASSERT_TRUE(
        system->RegWrite(RegRoot::CurrentUser, key + "\\Shredder\\Options", "maskfile", RegValue::String("Lösch 101")));
    ASSERT_TRUE(system->RegWrite(RegRoot::CurrentUser, key + "\\Shredder\\Options", "FileShredMethod",
                                 RegValue::Dword(0x01020304)));
    // Key names compare without regard to case, so "SHREDDER" finds "Shredder"; value names too,
    // as "MASKFILE" shows below.
    EXPECT_TRUE(system->RegKeyExists(RegRoot::CurrentUser, key + "\\SHREDDER"));

    const auto text = system->RegRead(RegRoot::CurrentUser, key + "\\shredder\\options", "MASKFILE");
    ASSERT_TRUE(text);
    // The comparison covers the type and the stored bytes, not just the text.
    EXPECT_EQ(*text, RegValue::String("Lösch 101"));
    const auto number = system->RegRead(RegRoot::CurrentUser, key + "\\Shredder\\Options", "FileShredMethod");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->type, RegType::Dword);
    EXPECT_EQ(*number, RegValue::Dword(0x01020304));

    // An empty value name addresses the key's default value; the empty string still carries its
    // NUL.
    const RegValue empty = RegValue::String("");
    ASSERT_TRUE(system->RegWrite(RegRoot::CurrentUser, key, "", empty));
    EXPECT_EQ(system->RegRead(RegRoot::CurrentUser, key, ""), empty) << "the default value";
}

TEST_F(WinOsRegistryTest, MissingKeysAndValuesReadAsNothingAndCreateNothing) {
    // Reading under a missing key fails with kFileNotFound. The checks that follow show the read
    // created no key.
    EXPECT_FALSE(system->RegRead(RegRoot::CurrentUser, key + "\\Nowhere", "x"));
    EXPECT_EQ(system->LastError(), ErrorCode::kFileNotFound);
    EXPECT_FALSE(system->RegKeyExists(RegRoot::CurrentUser, key + "\\Nowhere"));
    EXPECT_FALSE(system->RegSubkeys(RegRoot::CurrentUser, key + "\\Nowhere"));
    ASSERT_TRUE(system->RegWrite(RegRoot::CurrentUser, key, "present", RegValue::String("1")));
    EXPECT_FALSE(system->RegRead(RegRoot::CurrentUser, key, "absent"));
    EXPECT_EQ(system->LastError(), ErrorCode::kFileNotFound);
    // Deleting a value that isn't there fails, while "PRESENT" deletes "present" whatever the
    // case.
    EXPECT_FALSE(system->RegDeleteValue(RegRoot::CurrentUser, key, "absent"));
    EXPECT_TRUE(system->RegDeleteValue(RegRoot::CurrentUser, key, "PRESENT"));
    EXPECT_FALSE(system->RegRead(RegRoot::CurrentUser, key, "present"));
    EXPECT_FALSE(system->RegDeleteSubkey(RegRoot::CurrentUser, key, "Nowhere"));
}

// A folder another program wrote through the wide calls: the text read comes back whole as UTF-8, where
// the ANSI read can only give '?' for what Windows-1252 cannot spell.
TEST_F(WinOsRegistryTest, TextValuesWrittenWideReadBackWholeAsUtf8) {
    // A value written through the wide API, bypassing Os, with letters that Windows-1252 can't
    // hold.
    const std::wstring folder = L"C:\\Users\\\u0414\u043c\u0438\u0442\u0440\u0438\u0439\\Zelvar \u00fc";
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &opened, nullptr),
              ERROR_SUCCESS);
    const auto put = [&](const wchar_t* name, DWORD type, const void* data, std::size_t bytes) {
        return RegSetValueExW(opened, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(bytes));
    };
    // The size counts the NUL.
    ASSERT_EQ(put(L"InstallLocation", REG_SZ, folder.c_str(), (folder.size() + 1) * sizeof(wchar_t)), ERROR_SUCCESS);
    ASSERT_EQ(put(L"Expand", REG_EXPAND_SZ, L"%TEMP%\\x", 10 * sizeof(wchar_t)), ERROR_SUCCESS);
    // Stored without a terminator, exactly three units, so a reader must not rely on finding a
    // NUL.
    ASSERT_EQ(put(L"NoTerminator", REG_SZ, L"abc", 3 * sizeof(wchar_t)), ERROR_SUCCESS);
    // Five bytes hold two whole UTF-16 units and half of a third, which the reader must drop.
    ASSERT_EQ(put(L"OddSize", REG_SZ, L"abc", 5), ERROR_SUCCESS);
    const DWORD number = 7;
    // A DWORD value checks that RegReadText refuses data that is not text.
    ASSERT_EQ(put(L"Number", REG_DWORD, &number, sizeof number), ERROR_SUCCESS);
    RegCloseKey(opened);

    const char* expected =
        reinterpret_cast<const char*>(u8"C:\\Users\\\u0414\u043c\u0438\u0442\u0440\u0438\u0439\\Zelvar \u00fc");
    // The value name in lower case still matches, and the text comes back whole as UTF-8.
    EXPECT_EQ(system->RegReadText(RegRoot::CurrentUser, key, "installlocation"), expected);
    // The ANSI read turns each of the seven letters Windows-1252 can't hold into '?', while the ü,
    // which it can hold, survives.
    EXPECT_EQ(system->RegRead(RegRoot::CurrentUser, key, "InstallLocation"),
              RegValue::String("C:\\Users\\???????\\Zelvar ü"));
    // REG_EXPAND_SZ text comes back as stored; %TEMP% is not replaced.
    EXPECT_EQ(system->RegReadText(RegRoot::CurrentUser, key, "Expand"), "%TEMP%\\x") << "not expanded";
    EXPECT_EQ(system->RegReadText(RegRoot::CurrentUser, key, "NoTerminator"), "abc");
    EXPECT_EQ(system->RegReadText(RegRoot::CurrentUser, key, "OddSize"), "ab") << "half a character is dropped";
    EXPECT_FALSE(system->RegReadText(RegRoot::CurrentUser, key, "Number"));
    // A missing value gives nothing and sets kFileNotFound, as RegRead does.
    EXPECT_FALSE(system->RegReadText(RegRoot::CurrentUser, key, "Absent"));
    EXPECT_EQ(system->LastError(), ErrorCode::kFileNotFound);
    EXPECT_FALSE(system->RegReadText(RegRoot::CurrentUser, key + "\\Nowhere", "x"));
}

// A path written through the wide call (the log file's folder) is stored as a REG_SZ holding the exact name
// and reads back whole; a value an earlier version wrote through the ANSI call reads through the wide call
// as the text it was.
TEST_F(WinOsRegistryTest, TextValuesWrittenWideKeepEveryCharacterAndOldAnsiValuesStillRead) {
    // The path mixes several scripts and one character outside the basic plane, which takes two
    // UTF-16 units.
    const std::wstring wide = L"D:\\\u0416\u0443\u0440\u043d\u0430\u043b \U0001F600\\\u0391\u03c1 \u6587\u4ef6.log";
    const std::string utf8 = reinterpret_cast<const char*>(
        u8"D:\\\u0416\u0443\u0440\u043d\u0430\u043b \U0001F600\\\u0391\u03c1 \u6587\u4ef6.log");
    // RegWriteText creates the "Options" key, and the read below finds it with other case in both
    // key and value name.
    ASSERT_TRUE(system->RegWriteText(RegRoot::CurrentUser, key + "\\Options", "logfile", utf8));
    EXPECT_EQ(system->RegReadText(RegRoot::CurrentUser, key + "\\options", "LOGFILE"), utf8);

    HKEY opened = nullptr;
    // Reading with the raw wide call, bypassing Os, shows the exact type and bytes stored.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, (key + "\\Options").c_str(), 0, KEY_READ, &opened), ERROR_SUCCESS);
    wchar_t stored[128] = {};
    DWORD type = 0;
    DWORD size = sizeof stored;
    ASSERT_EQ(RegQueryValueExW(opened, L"logfile", nullptr, &type, reinterpret_cast<BYTE*>(stored), &size),
              ERROR_SUCCESS);
    RegCloseKey(opened);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The expected size is the UTF-16 units plus the NUL, times two bytes; the character outside
    // the basic plane counts as two units in wide.size().
    EXPECT_EQ(size, (wide.size() + 1) * sizeof(wchar_t)) << "the text and its NUL";
    EXPECT_EQ(std::wstring(stored), wide);

    // RegWrite with a String value stores Windows-1252 bytes through the ANSI call; the wide read
    // must turn them back into ö and €.
    ASSERT_TRUE(system->RegWrite(RegRoot::CurrentUser, key + "\\Options", "logfile",
                                 RegValue::String("C:\\Protokolle\\Lösch € 1.log")));
    EXPECT_EQ(system->RegReadText(RegRoot::CurrentUser, key + "\\Options", "logfile"),
              reinterpret_cast<const char*>(u8"C:\\Protokolle\\L\u00f6sch \u20ac 1.log"));
}

TEST_F(WinOsRegistryTest, SubkeysComeSortedAndOnlyLeavesAreDeleted) {
    // One name is in lower case, and the nested "S-1-5-19\\Inner" creates "S-1-5-19" as an
    // intermediate key.
    for (const char* name : {"S-1-5-21-9", "S-1-5-18", "s-1-5-20", "S-1-5-19\\Inner"}) {
        ASSERT_TRUE(system->RegWrite(RegRoot::CurrentUser, key + "\\List\\" + name, "v", RegValue::Dword(1)));
    }
    // The order ignores case: "s-1-5-20" sits between "S-1-5-19" and "S-1-5-21-9", though a
    // byte-wise order would put it last. Only direct children are listed, so "Inner" is absent.
    EXPECT_EQ(system->RegSubkeys(RegRoot::CurrentUser, key + "\\List"),
              (std::vector<std::string>{"S-1-5-18", "S-1-5-19", "s-1-5-20", "S-1-5-21-9"}));
    // A key with no subkeys gives an empty list, not nothing.
    EXPECT_EQ(system->RegSubkeys(RegRoot::CurrentUser, key + "\\List\\S-1-5-18"), std::vector<std::string>{});
    EXPECT_TRUE(system->RegDeleteSubkey(RegRoot::CurrentUser, key + "\\List", "S-1-5-18"));
    // "S-1-5-19" still holds "Inner", so deleting it is refused.
    EXPECT_FALSE(system->RegDeleteSubkey(RegRoot::CurrentUser, key + "\\List", "S-1-5-19")) << "has a subkey";
    // Four subkeys minus the one deleted leave three.
    EXPECT_EQ(system->RegSubkeys(RegRoot::CurrentUser, key + "\\List")->size(), 3u);
}

TEST_F(WinOsRegistryTest, ProfileListOfTheMachineIsReadable) {
    // A machine-wide key read with read access; this expects the system to have at least one
    // profile listed.
    const auto profiles =
        system->RegSubkeys(RegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList");
    ASSERT_TRUE(profiles);
    EXPECT_FALSE(profiles->empty());
}

}  // namespace
