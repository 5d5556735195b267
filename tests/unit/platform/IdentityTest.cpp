// "Same object?" and "inside?" against the fake's links, hard links and drive aliases: the answers must follow
// the objects, whatever the texts say.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/os/Identity.h"
#include "platform/os/fake/FakeOs.h"

namespace {

using namespace os;

// The fixture places files on C and D and adds the alias Y: for C:\data. It adds C:\lnk linking to
// C:\data and C:\data\out leading to D:\elsewhere. It also gives f.txt a file link and a hard
// link, so several names reach one object.
class IdentityTest : public ::testing::Test {
protected:
    IdentityTest() {
        system.AddDrive('C');
        system.AddDrive('D', DriveType::Fixed, "NTFS", 1'000'000, 500'000, "", 0x12345678);
        system.AddFile("C:\\data\\f.txt", "content");
        system.AddFile("C:\\data\\sub\\g.txt", "more");
        system.AddFile("D:\\elsewhere\\e.txt", "elsewhere");
        system.AddDriveAlias('Y', "C:\\data");
        system.AddLink("C:\\lnk", "C:\\data");
        system.AddLink("C:\\data\\out", "D:\\elsewhere");
        system.AddFileLink("C:\\flink.txt", "C:\\data\\f.txt");
        // The hard link gives f.txt's bytes a second name: its link count becomes 2, and its 7
        // bytes are freed only when both names are gone.
        system.AddHardLink("C:\\other\\h.txt", "C:\\data\\f.txt");
    }
    FakeOs system;
};

// SameObject folds '.', '..', case and slashes, and resolves aliases, folder links along the way
// and hard links. A link named at the end is compared as itself rather than its target, and a
// missing path does not match an existing one.
TEST_F(IdentityTest, NamesOfOneObjectAreTheSameObject) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } kCases[] = {
        {"C:\\data\\f.txt", "C:\\data\\.\\f.txt", true},
        {"C:\\data\\f.txt", "C:\\data\\sub\\..\\f.txt", true},
        {"C:\\data\\f.txt", "c:/DATA/F.TXT", true},
        {"C:\\data\\f.txt", "Y:\\f.txt", true},         // a second drive letter
        {"C:\\data\\f.txt", "C:\\lnk\\f.txt", true},    // a folder link on the way
        {"C:\\data\\f.txt", "C:\\other\\h.txt", true},  // a hard link
        {"C:\\data", "Y:\\", true},                     // the alias's root is the folder
        {"C:\\data\\f.txt", "C:\\flink.txt", false},    // a link at the end is an object of its own
        {"C:\\data", "C:\\lnk", false},                 // likewise a folder link
        {"C:\\data\\f.txt", "C:\\data\\sub\\g.txt", false},
        {"C:\\data\\f.txt", "C:\\data\\missing.txt", false},
    };
    for (const auto& c : kCases) EXPECT_EQ(SameObject(system, c.a, c.b), c.same) << c.a << " / " << c.b;
}

// Identify reports whether an entry is a link or a folder and how many names it has. LinkNames
// lists the names in no fixed order, hence the sort, and yields nothing after
// SetLinkNamesListed(false).
TEST_F(IdentityTest, IdentifyTellsLinksAndCountsNames) {
    const auto link = system.Identify("C:\\lnk");
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->IsLink());
    EXPECT_TRUE(link->IsFolder());
    const auto file = system.Identify("C:\\data\\f.txt");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->linkCount, 2u);
    EXPECT_FALSE(file->IsLink());
    EXPECT_EQ(system.Identify("C:\\data\\sub\\g.txt")->linkCount, 1u);

    auto names = system.LinkNames("Y:\\f.txt");
    ASSERT_TRUE(names);
    std::sort(names->begin(), names->end());
    EXPECT_EQ(*names, (std::vector<std::string>{"C:\\data\\f.txt", "C:\\other\\h.txt"}));
    system.SetLinkNamesListed(false);
    EXPECT_FALSE(system.LinkNames("C:\\data\\f.txt"));
}

// FinalPath resolves aliases, folder links and file links, even one leading to another drive, and
// returns the stored casing; a missing path yields nothing.
TEST_F(IdentityTest, FinalPathFollowsEveryLinkAndAlias) {
    EXPECT_EQ(system.FinalPath("Y:\\sub\\g.txt"), "C:\\data\\sub\\g.txt");
    EXPECT_EQ(system.FinalPath("c:\\LNK\\f.txt"), "C:\\data\\f.txt");
    EXPECT_EQ(system.FinalPath("C:\\flink.txt"), "C:\\data\\f.txt");
    EXPECT_EQ(system.FinalPath("C:\\data\\out\\e.txt"), "D:\\elsewhere\\e.txt");
    EXPECT_FALSE(system.FinalPath("C:\\data\\missing.txt"));
}

// PlaceOf compares resolved objects, not texts. C:\dat is outside C:\data despite the shared
// prefix, a hard link elsewhere is outside, a path not created yet is placed by its nearest
// existing folder, and an unknown folder gives Unknown rather than Outside.
TEST_F(IdentityTest, PlacementFollowsTheObjects) {
    const struct {
        const char* path;
        const char* folder;
        Placement expected;
    } kCases[] = {
        {"C:\\data\\f.txt", "C:\\data", Placement::Inside},
        {"C:\\data", "C:\\data", Placement::Inside},
        {"C:\\data\\new\\x.bin", "C:\\data", Placement::Inside},  // not there yet: its nearest folder is asked
        {"Y:\\sub\\g.txt", "C:\\data", Placement::Inside},
        {"C:\\lnk\\sub", "C:\\data", Placement::Inside},
        {"C:\\data\\sub", "C:\\lnk", Placement::Inside},  // the folder named through a link
        {"C:\\data\\sub\\g.txt", "Y:\\", Placement::Inside},
        {"C:\\other\\h.txt", "C:\\data", Placement::Outside},      // a hard link elsewhere lies elsewhere
        {"C:\\data\\out\\e.txt", "C:\\data", Placement::Outside},  // a link inside leads out
        {"C:\\dat", "C:\\data", Placement::Outside},
        {"D:\\elsewhere", "C:\\data", Placement::Outside},
        {"C:\\data\\f.txt", "C:\\nowhere", Placement::Unknown},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(PlaceOf(system, c.path, c.folder), c.expected) << c.path << " in " << c.folder;
    }
}

// Deleting one name of the hard-linked file frees nothing; deleting the last name frees the 7
// bytes of "content", so free space grows by 7.
TEST_F(IdentityTest, HardLinksShareBytesAndSpace) {
    const std::int64_t before = system.DriveFreeBytes('C');
    ASSERT_TRUE(system.DeleteFile("C:\\other\\h.txt"));
    EXPECT_EQ(system.FileContent("C:\\data\\f.txt"), "content");
    EXPECT_EQ(system.DriveFreeBytes('C'), before);  // the bytes still have a name
    EXPECT_EQ(system.Identify("C:\\data\\f.txt")->linkCount, 1u);
    ASSERT_TRUE(system.DeleteFile("C:\\data\\f.txt"));
    EXPECT_EQ(system.DriveFreeBytes('C'), before + 7);
}

// Removing a folder link or a file link deletes only the link, and the target's content and
// subfolders remain.
TEST_F(IdentityTest, RemovingALinkLeavesItsTarget) {
    ASSERT_TRUE(system.RemoveDirectory("C:\\lnk"));
    ASSERT_TRUE(system.DeleteFile("C:\\flink.txt"));
    EXPECT_EQ(system.FileContent("C:\\data\\f.txt"), "content");
    EXPECT_TRUE(system.FolderExists("C:\\data\\sub"));
}

// CreateNew fails when the name already reaches an object through an alias or a link. A new file
// created through Y: appears under C:\data.
TEST_F(IdentityTest, CreateNewRefusesWhatExists) {
    EXPECT_FALSE(system.OpenFile("Y:\\f.txt", FileMode::CreateNew));
    EXPECT_FALSE(system.OpenFile("C:\\lnk", FileMode::CreateNew));
    EXPECT_TRUE(system.OpenFile("Y:\\new.txt", FileMode::CreateNew));
    EXPECT_TRUE(system.FileExists("C:\\data\\new.txt"));
}

// ParentFolder works on the text alone: it folds '..' and a trailing separator, returns the root
// with its backslash for a child of it, and yields nothing for a drive root, a share root or a
// relative path.
TEST(ParentFolderTest, StopsAtTheRoot) {
    const struct {
        const char* path;
        std::optional<std::string> parent;
    } kCases[] = {
        {"C:\\a\\b", "C:\\a"},
        {"C:\\a\\b\\", "C:\\a"},
        {"C:\\a", "C:\\"},
        {"C:\\", std::nullopt},
        {"\\\\srv\\sh\\a", "\\\\srv\\sh\\"},
        {"\\\\srv\\sh\\", std::nullopt},
        {"C:\\a\\..\\b\\c", "C:\\b"},
        {"relative\\x", std::nullopt},
    };
    for (const auto& c : kCases) EXPECT_EQ(ParentFolder(c.path), c.parent) << c.path;
}

}  // namespace
