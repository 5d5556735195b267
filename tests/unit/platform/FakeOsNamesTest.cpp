// The fake file system holds every name Windows can: UTF-8 names, case folding beyond ASCII, exact names
// with trailing dots, long paths, and entries another process holds.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/os/fake/FakeOs.h"
#include "tests/unit/support/U8.h"

namespace os {
namespace {

using testing_support::U8;

std::vector<std::string> Names(Os& system, const std::string& pattern) {
    std::vector<std::string> names;
    auto listing = system.ListDirectory(pattern);
    if (!listing) return {"<null>"};
    FindData entry;
    while (listing->Next(entry)) {
        if (entry.name != "." && entry.name != "..") names.push_back(entry.name);
    }
    return names;
}

std::string Read(Os& system, const std::string& path) {
    auto file = system.OpenFile(path, FileMode::Read);
    if (!file) return "<cannot open>";
    std::string content(static_cast<std::size_t>(file->Size()), '\0');
    content.resize(file->Read(content.data(), content.size()).bytes);
    return content;
}

// Everyday names, scripts no code page shares, an emoji (a surrogate pair in UTF-16), a look-alike separator.
const char8_t* const kNames[] = {
    u8"Привет.txt", u8"报告.txt", u8"Łódź.docx", u8"Dvořák", u8"İstanbul", u8"😀 Foto.jpg", u8"..＼keep",
};

class FakeOsNamesTest : public ::testing::Test {
protected:
    FakeOsNamesTest() { fake.AddDrive('M'); }
    FakeOs fake;
    Os& system = fake;
};

TEST_F(FakeOsNamesTest, EveryNameIsListedOpenedMovedAndDeletedAsItself) {
    for (const char8_t* name : kNames) fake.AddFile("M:\\t\\" + U8(name), U8(name));
    const std::vector<std::string> listed = Names(system, "M:\\t\\*");
    ASSERT_EQ(listed.size(), std::size(kNames));
    for (const char8_t* raw : kNames) {
        const std::string name = U8(raw);
        const std::string path = "M:\\t\\" + name;
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
        EXPECT_EQ(Read(system, path), name);
        ASSERT_TRUE(system.MoveFile(path, "M:\\t\\moved-" + name)) << name;
        EXPECT_EQ(system.GetAttributes(path), kInvalidAttributes) << name;
        ASSERT_TRUE(system.DeleteFile("M:\\t\\moved-" + name)) << name;
    }
    EXPECT_TRUE(Names(system, "M:\\t\\*").empty());
    // The look-alike backslash is a character of the name, never a separator: nothing lies at M:\keep.
    EXPECT_FALSE(fake.Exists("M:\\keep"));
}

TEST_F(FakeOsNamesTest, CaseIsFoldedBeyondAsciiButMalformedBytesStayApart) {
    // (Literals outside Windows-1252 stay out of the assertion macros, which spell their arguments.)
    const std::string privet = U8(u8"Привет.txt");
    const std::string lodz = U8(u8"Łódź.docx");
    fake.AddFile("M:\\" + privet, "ru");
    fake.AddFile("M:\\" + lodz, "pl");
    const std::string privetUpper = U8(u8"M:\\ПРИВЕТ.TXT");
    const std::string lodzMixed = U8(u8"m:\\łÓdŹ.DOCX");
    EXPECT_EQ(Read(system, privetUpper), "ru");
    EXPECT_EQ(Read(system, lodzMixed), "pl");
    // Three names of Windows-1252 bytes (not UTF-8): each keeps its own entry.
    fake.AddFile("M:\\M\xFCll", "1");
    fake.AddFile("M:\\M\xDCll", "2");
    fake.AddFile("M:\\M\xFDll", "3");
    EXPECT_EQ(Read(system, "M:\\M\xFCll"), "1");
    EXPECT_EQ(Read(system, "M:\\M\xDCll"), "2");
    EXPECT_EQ(Read(system, "M:\\M\xFDll"), "3");
    EXPECT_EQ(Names(system, "M:\\M*").size(), 3u);
    // Patterns match characters, not bytes, without regard to case.
    const std::string cyrillicPattern = U8(u8"M:\\при???.*");
    EXPECT_EQ(Names(system, cyrillicPattern), std::vector<std::string>{privet});
    EXPECT_EQ(Names(system, "M:\\?\xC3\xB3*"), std::vector<std::string>{lodz});
}

TEST_F(FakeOsNamesTest, NamesDifferingOnlyInCaseLiveInACaseSensitiveFolder) {
    const std::string small = U8(u8"M:\\cs\\привет.txt");
    const std::string capital = U8(u8"M:\\cs\\ПРИВЕТ.txt");
    const std::string mixed = U8(u8"M:\\cs\\Привет.txt");
    fake.AddFolder("M:\\cs");
    fake.SetCaseSensitive("M:\\cs");
    fake.AddFile(small, "small");
    fake.AddFile(capital, "capital");
    EXPECT_EQ(Names(system, "M:\\cs\\*").size(), 2u);
    EXPECT_EQ(Read(system, small), "small");
    EXPECT_EQ(Read(system, capital), "capital");
    EXPECT_EQ(system.GetAttributes(mixed), kInvalidAttributes);
    ASSERT_TRUE(system.DeleteFile(capital));
    EXPECT_EQ(Read(system, small), "small");
    EXPECT_THROW(fake.SetCaseSensitive("M:\\missing"), std::invalid_argument);
    fake.AddFile(capital);
    EXPECT_THROW(fake.SetCaseSensitive("M:\\cs", false), std::invalid_argument);
}

TEST_F(FakeOsNamesTest, TrailingDotsAndBlanksArePartOfTheName) {
    // As the wide calls with "\\?\" see them (WinOs always prefixes): "a." is not "a", "b " is not "b".
    fake.AddFile("M:\\d\\a.", "dot");
    fake.AddFile("M:\\d\\a", "plain");
    fake.AddFolder("M:\\d\\b ");
    EXPECT_EQ(Read(system, "M:\\d\\a."), "dot");
    EXPECT_EQ(Read(system, "M:\\d\\a"), "plain");
    EXPECT_EQ(system.GetAttributes("M:\\d\\b"), kInvalidAttributes);
    EXPECT_EQ(system.GetAttributes("M:\\d\\b \\"), kAttrDirectory);
    ASSERT_TRUE(system.DeleteFile("M:\\d\\a."));
    EXPECT_EQ(Read(system, "M:\\d\\a"), "plain");
    // The extended form is taken as is: '.' and '..' do not resolve there, '/' is no separator.
    EXPECT_EQ(Read(system, "\\\\?\\M:\\d\\a"), "plain");
    for (const char* path : {"\\\\?\\M:\\d\\..\\d\\a", "\\\\?\\M:\\d/a", "\\\\?\\M:\\d\\\\a"}) {
        EXPECT_EQ(system.GetAttributes(path), kInvalidAttributes) << path;
        EXPECT_EQ(system.LastError(), ErrorCode::kInvalidName) << path;
    }
}

TEST_F(FakeOsNamesTest, PathsPastMaxPathWorkUpToTheSystemLimits) {
    std::string folder = "M:";
    for (int i = 0; i < 12; ++i) folder += U8(u8"\\Ordner-Łódź-") + std::string(12, static_cast<char>('a' + i));
    const std::string file = folder + U8(u8"\\报告.txt");
    ASSERT_GT(file.size(), 300u);
    fake.AddFolder(folder);
    auto created = system.OpenFile(file, FileMode::CreateAlways);
    ASSERT_TRUE(created);
    ASSERT_EQ(created->Write("long", 4), 4u);
    created.reset();
    const std::string report = U8(u8"报告.txt");
    EXPECT_EQ(Names(system, folder + "\\*"), std::vector<std::string>{report});
    EXPECT_EQ(Read(system, file), "long");
    ASSERT_TRUE(system.MoveFile(file, folder + "\\moved"));
    ASSERT_TRUE(system.DeleteFile(folder + "\\moved"));
    // A name of 255 UTF-16 units is the longest; an emoji counts two.
    std::string longest;
    for (int i = 0; i < 127; ++i) longest += U8(u8"😀");
    ASSERT_TRUE(system.CreateDirectory("M:\\" + longest + "x"));
    EXPECT_FALSE(system.CreateDirectory("M:\\" + longest + "xy"));
    EXPECT_EQ(system.LastError(), ErrorCode::kFilenameExcedRange);
    EXPECT_EQ(system.GetAttributes("M:\\" + std::string(32800, 'a')), kInvalidAttributes);
    EXPECT_EQ(system.LastError(), ErrorCode::kFilenameExcedRange);
}

TEST_F(FakeOsNamesTest, EntriesHeldByAnotherProcessCannotBeOpenedOrRemoved) {
    const std::string file = U8(u8"M:\\held\\报告.txt");
    const std::string folder = U8(u8"M:\\held\\Привет");
    fake.AddFile(file, "secret");
    fake.AddFile(folder + "\\inner.txt");
    fake.LockFile(file);
    fake.LockFile(folder);
    EXPECT_FALSE(system.OpenFile(file, FileMode::ReadWrite));
    EXPECT_EQ(system.LastError(), ErrorCode::kSharingViolation);
    EXPECT_FALSE(system.DeleteFile(file));
    EXPECT_EQ(system.LastError(), ErrorCode::kSharingViolation);
    EXPECT_EQ(Names(system, folder + "\\*"), std::vector<std::string>{"inner.txt"});  // listed as usual
    ASSERT_TRUE(system.DeleteFile(folder + "\\inner.txt"));
    EXPECT_FALSE(system.RemoveDirectory(folder));
    EXPECT_EQ(system.LastError(), ErrorCode::kSharingViolation);
    EXPECT_FALSE(system.MoveFile("M:\\held", "M:\\elsewhere"));
    EXPECT_EQ(system.LastError(), ErrorCode::kSharingViolation);
    EXPECT_EQ(fake.FileContent(file), "secret");
    fake.LockFile(folder, false);
    EXPECT_TRUE(system.RemoveDirectory(folder));
}

}  // namespace
}  // namespace os
