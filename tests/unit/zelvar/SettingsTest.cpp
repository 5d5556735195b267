// The settings store: type letters, defaults, masks and switches, the profile identifier.
#include "platform/os/fake/FakeOs.h"
#include "zelvar/settings/RegistryStore.h"
#include "zelvar/settings/ShredderOptions.h"

#include <gtest/gtest.h>

namespace zelvar {
namespace {

using os::RegRoot;

// Each test gets a fresh fake system. Store writes a string value under the current user's options
// key, and Load runs both loaders into one options object, so a test sees only what it stored.
class SettingsTest : public testing::Test {
protected:
    void Store(const std::string& name, const std::string& value) {
        system.SetRegString(RegRoot::CurrentUser, kOptionsKey, name, value);
    }
    ShredderOptions Load() {
        ShredderOptions options;
        LoadMethodSettings(system, options);
        LoadLogAndActionSettings(system, options);
        return options;
    }
    os::FakeOs system;
};

// Defaults are method 2, 5 passes, logging off with no file name, and action 0. An absent mask
// decodes to all three file bits (0x07) and all three wipe bits (0xE0). Reading creates no key;
// only the first write makes the options key.
TEST_F(SettingsTest, EmptyRegistryGivesDefaultsAndCreatesNoKey) {
    const ShredderOptions options = Load();
    EXPECT_EQ(options.FileShredMethod, 2);
    EXPECT_EQ(options.WipeShredMethod, 2);
    EXPECT_EQ(options.PassesPseudoFiles, 5);
    EXPECT_EQ(options.PassesPseudoWipe, 5);
    EXPECT_FALSE(options.LogEnabled);
    EXPECT_FALSE(options.LogAppend);
    EXPECT_EQ(options.LogFileName, "");
    EXPECT_EQ(options.ActionAfterWork, 0);
    EXPECT_EQ(DecodeFileMask(ReadOption(system, "maskfile")), 0x07);
    EXPECT_EQ(DecodeWipeMask(ReadOption(system, "maskwipe")), 0xE0);
    EXPECT_FALSE(system.HasRegKey(RegRoot::CurrentUser, kOptionsKey));
    WriteOption(system, "logfile", "C:\\log.txt");
    EXPECT_TRUE(system.HasRegKey(RegRoot::CurrentUser, kOptionsKey));
}

// Pass counts are taken as stored without a cap, so 999 comes back as 999.
TEST_F(SettingsTest, StoredValuesAreRead) {
    Store("FileShredMethod", "4");
    Store("WipeShredMethod", "1");
    Store("PassesPseudoFiles", "12");
    Store("PassesPseudoWipe", "999");
    Store("logshredder", "1");
    Store("logfile", "D:\\Protokoll.txt");
    Store("logappend", "1");
    Store("ActionAfterWork", "3");
    const ShredderOptions options = Load();
    EXPECT_EQ(options.FileShredMethod, 4);
    EXPECT_EQ(options.WipeShredMethod, 1);
    EXPECT_EQ(options.PassesPseudoFiles, 12);
    EXPECT_EQ(options.PassesPseudoWipe, 999);
    EXPECT_TRUE(options.LogEnabled);
    EXPECT_EQ(options.LogFileName, "D:\\Protokoll.txt");
    EXPECT_TRUE(options.LogAppend);
    EXPECT_EQ(options.ActionAfterWork, 3);
}

// A DWORD where text is expected, an empty string, or non-digits fall back to the default. A flag
// reads as on from "1" but not from "true" or "01".
TEST_F(SettingsTest, ValuesThatAreNotUsableTextReadAsDefaults) {
    system.SetRegDword(RegRoot::CurrentUser, kOptionsKey, "FileShredMethod", 4);  // not a string
    Store("PassesPseudoFiles", "");
    Store("PassesPseudoWipe", "zwölf");  // not a number
    Store("logshredder", "true");
    Store("logappend", "01");
    const ShredderOptions options = Load();
    EXPECT_EQ(options.FileShredMethod, 2);
    EXPECT_EQ(options.PassesPseudoFiles, 5);
    EXPECT_EQ(options.PassesPseudoWipe, 5);
    EXPECT_FALSE(options.LogEnabled);
    EXPECT_FALSE(options.LogAppend);
}

// A mask string and the file and wipe flags it must decode to.
struct MaskCase {
    const char* mask;
    std::uint8_t fileFlags;
    std::uint8_t wipeFlags;
};

class MaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, DecodesPositionByPosition) {
    EXPECT_EQ(DecodeFileMask(GetParam().mask), GetParam().fileFlags);
    EXPECT_EQ(DecodeWipeMask(GetParam().mask), GetParam().wipeFlags);
}

// A '1' at position i sets file bit 1<<i and wipe bit 0x20<<i, and any other character leaves that
// bit clear. So "101" gives 0x01|0x04 = 0x05 and 0x20|0x80 = 0xA0. Positions past the third are
// ignored, and only the empty mask means all on.
INSTANTIATE_TEST_SUITE_P(Table, MaskTest,
                         testing::Values(MaskCase{"", 0x07, 0xE0}, MaskCase{"1", 0x01, 0x20},
                                         MaskCase{"11", 0x03, 0x60}, MaskCase{"110", 0x03, 0x60},
                                         MaskCase{"101", 0x05, 0xA0}, MaskCase{"000", 0x00, 0x00},
                                         MaskCase{"x1y", 0x02, 0x40}, MaskCase{"1111", 0x07, 0xE0}));

// "i" stores the whole part, so "12.9" reads back as "12". "b" round-trips hex byte text. A
// multi-string read with "z" ends each entry with "\n", and "e" stores an expandable string.
TEST_F(SettingsTest, TypeLettersReadAndWriteTheirForms) {
    const std::string key = "Software\\Test";
    WriteReg(system, 1, key, "s", "Größe", "s");
    WriteReg(system, 1, key, "i", "12.9", "i");
    WriteReg(system, 1, key, "b", "0A FF 10", "b");
    WriteReg(system, 1, key, "m", std::string("eins\0zwei\0", 10), "m");
    WriteReg(system, 1, key, "e", "%TEMP%", "e");
    EXPECT_EQ(ReadReg(system, 1, key, "s", "s"), "Größe");
    EXPECT_EQ(ReadReg(system, 1, key, "i", "i"), "12");
    EXPECT_EQ(ReadReg(system, 1, key, "b", "b"), "0A FF 10");
    EXPECT_EQ(ReadReg(system, 1, key, "m", "z"), "eins\nzwei\n");
    EXPECT_EQ(system.RegValueOf(RegRoot::CurrentUser, key, "e")->type, os::RegType::ExpandSz);
    // A letter that does not match the stored type, or an unknown letter, reads as empty.
    EXPECT_EQ(ReadReg(system, 1, key, "i", "s"), "");
    EXPECT_EQ(ReadReg(system, 1, key, "s", "x"), "");
    EXPECT_EQ(ReadReg(system, 1, key, "missing", "s"), "");
}

// The whole part must fit the 32 bits of a REG_DWORD; a number that does not is never written, so
// the stored value stays as it was.
TEST_F(SettingsTest, IntegerWritesOnlyNumbersThatFitADword) {
    const std::string key = "Software\\Test";
    const struct {
        const char* text;
        const char* stored;  // as ReadReg gives it back; "old" when nothing was written
    } cases[] = {
        {"4294967295", "4294967295"},
        {"4294967295.9", "4294967295"},
        {"-2147483648", "2147483648"},
        {"-1", "4294967295"},
        {"-0.9", "0"},
        {"7e3", "7000"},
        {"2e62", "old"},
        {"4294967296", "old"},
        {"-2147483649", "old"},
        {"1e10", "old"},
        {"-1e300", "old"},
        {"inf", "old"},
        {"nan", "old"},
    };
    // Each round first stores "old" as a string. A refused integer write then leaves ReadReg with
    // "i" empty, and the string read shows "old". Negative numbers that fit are kept as 32-bit
    // two's complement, so -1 reads 4294967295. Fractions drop toward zero, so -0.9 gives 0.
    for (const auto& c : cases) {
        WriteReg(system, RegRootIndex::CurrentUser, key, "i", "old", RegForm::String);
        WriteReg(system, RegRootIndex::CurrentUser, key, "i", c.text, RegForm::Integer);
        const std::string stored = ReadReg(system, 1, key, "i", "i");
        EXPECT_EQ(stored.empty() ? ReadReg(system, 1, key, "i", "s") : stored, c.stored) << c.text;
    }
}

// The named forms and roots are the letters and indexes callers have always passed.
TEST_F(SettingsTest, NamedFormsAndRootsAreTheStoredLettersAndIndexes) {
    const struct {
        const char* letter;
        RegForm form;
    } forms[] = {{"s", RegForm::String},     {"i", RegForm::Integer},  {"b", RegForm::Binary},
                 {"z", RegForm::MultiLines}, {"m", RegForm::MultiRaw}, {"e", RegForm::ExpandString}};
    for (const auto& f : forms) {
        EXPECT_EQ(RegFormFromLetter(f.letter), f.form) << f.letter;
    }
    // A form letter must be exactly one lower-case character.
    EXPECT_EQ(RegFormFromLetter("S"), std::nullopt);
    EXPECT_EQ(RegFormFromLetter("ss"), std::nullopt);
    EXPECT_EQ(RegFormFromLetter(""), std::nullopt);
    const RegRoot roots[] = {RegRoot::ClassesRoot, RegRoot::CurrentUser,   RegRoot::LocalMachine,
                             RegRoot::Users,       RegRoot::CurrentConfig, RegRoot::DynData};
    // Indexes 0 to 5 give the same root whether passed as an int or as RegRootIndex. The index -1
    // falls back to the current user.
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(RootFromIndex(index), roots[index]);
        EXPECT_EQ(RootFromIndex(static_cast<RegRootIndex>(index)), roots[index]);
    }
    EXPECT_EQ(RootFromIndex(-1), RegRoot::CurrentUser);
    WriteReg(system, RegRootIndex::LocalMachine, "Software\\Test", "v", "x", RegForm::String);
    EXPECT_EQ(system.RegStringOf(RegRoot::LocalMachine, "Software\\Test", "v"), "x");
    EXPECT_TRUE(DeleteReg(system, RegRootIndex::LocalMachine, "Software\\Test", "v", RegDeleteKind::Value));
}

// Index 9 lies outside the table and lands under the current user. Index 2 is the local machine
// and round-trips through ReadReg.
TEST_F(SettingsTest, RootIndexesOutsideTheTableUseTheCurrentUser) {
    WriteReg(system, 9, "Software\\Test", "v", "1", "s");
    EXPECT_EQ(system.RegStringOf(RegRoot::CurrentUser, "Software\\Test", "v"), "1");
    WriteReg(system, 2, "Software\\Test", "v", "2", "s");
    EXPECT_EQ(ReadReg(system, 2, "Software\\Test", "v", "s"), "2");
}

// Kind "v" deletes a value and "k" a subkey of the given key. A repeated delete, a missing parent
// key or an unknown kind returns false.
TEST_F(SettingsTest, DeleteRegReportsWhetherSomethingWasDeleted) {
    WriteReg(system, 1, "Software\\Test\\Sub", "v", "1", "s");
    EXPECT_TRUE(DeleteReg(system, 1, "Software\\Test\\Sub", "v", "v"));
    EXPECT_FALSE(DeleteReg(system, 1, "Software\\Test\\Sub", "v", "v"));
    EXPECT_TRUE(DeleteReg(system, 1, "Software\\Test", "Sub", "k"));
    EXPECT_FALSE(DeleteReg(system, 1, "Software\\Missing", "Sub", "k"));
    EXPECT_FALSE(DeleteReg(system, 1, "Software\\Test", "Sub", "q"));
}

// With no subkeys the result is empty. The two longest names tie at equal length, and "1000" wins
// although "1001" was added first, so "first" follows the order the subkeys are listed in, not the
// order they were added.
TEST_F(SettingsTest, ProfileSidIsTheLongestSubkeyFirstOfEqualLengthWinning) {
    EXPECT_EQ(ReadProfileSid(system), "");
    system.AddRegKey(RegRoot::LocalMachine, std::string(kProfileListKey) + "\\S-1-5-18");
    system.AddRegKey(RegRoot::LocalMachine, std::string(kProfileListKey) + "\\S-1-5-21-1-2-3-1001");
    system.AddRegKey(RegRoot::LocalMachine, std::string(kProfileListKey) + "\\S-1-5-21-1-2-3-1000");
    EXPECT_EQ(ReadProfileSid(system), "S-1-5-21-1-2-3-1000");
}

}  // namespace
}  // namespace zelvar
