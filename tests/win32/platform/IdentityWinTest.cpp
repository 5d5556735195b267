// Identity on a real (Wine) file system: a hard link, a second drive letter for the same folder and "." / ".."
// reach one object, and "inside?" follows where a name really leads.
#include "platform/os/win32/WinApi.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/os/Identity.h"
#include "platform/os/SystemOs.h"
#include "platform/text/Encoding.h"
#include "tests/win32/platform/TempFolder.h"

namespace {

using namespace os;

std::wstring W(const std::string& utf8) {
    const std::u16string wide = text::Utf8ToUtf16(utf8);
    return std::wstring(wide.begin(), wide.end());
}

void Write(Os& system, const std::string& path, const std::string& content) {
    auto file = system.OpenFile(path, FileMode::CreateAlways);
    ASSERT_TRUE(file) << path;
    ASSERT_EQ(file->Write(content.data(), content.size()), content.size());
}

// The test prefix maps V: to the same folder as the work drive W: (scripts/common.sh).
bool AliasDriveMapped(Os& system) {
    const auto w = system.Identify("W:\\");
    const auto v = system.Identify("V:\\");
    return w && v && w->SameObjectAs(*v);
}

TEST(IdentityWinTest, AHardLinkIsTheSameFileAndCountsItsNames) {
    ostest::TempFolder temp;
    auto system = CreateSystemOs();
    Write(*system, temp / "f.txt", "content");
    ASSERT_TRUE(system->CreateDirectory(temp / "other"));
    ASSERT_TRUE(CreateHardLinkW(W(temp / "other\\h.txt").c_str(), W(temp / "f.txt").c_str(), nullptr));

    EXPECT_TRUE(SameObject(*system, temp / "f.txt", temp / "other\\h.txt"));
    EXPECT_TRUE(SameObject(*system, temp / "f.txt", temp / "other\\..\\.\\f.txt"));
    EXPECT_FALSE(SameObject(*system, temp / "f.txt", temp / "other"));
    const auto identity = system->Identify(temp / "f.txt");
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->linkCount, 2u);
    // The count a job asks of each file agrees, without the volume; a file of one name, a folder and a
    // missing name as Identify has them.
    const auto count = system->CountNames(temp / "f.txt");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->linkCount, 2u);
    EXPECT_EQ(count->attributes, identity->attributes);
    Write(*system, temp / "single.txt", "content");
    const auto single = system->CountNames(temp / "single.txt");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->linkCount, 1u);
    EXPECT_FALSE(single->IsFolder());
    const auto folder = system->CountNames(temp / "other");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->IsFolder());
    EXPECT_FALSE(system->CountNames(temp / "missing.txt"));
    EXPECT_EQ(PlaceOf(*system, temp / "other\\h.txt", temp / "other"), Placement::Inside);
    EXPECT_EQ(PlaceOf(*system, temp / "f.txt", temp / "other"), Placement::Outside);
    // Where the system lists the names, both are there; where it cannot (Wine), it says so.
    if (const auto names = system->LinkNames(temp / "f.txt")) {
        EXPECT_EQ(names->size(), 2u);
    }
}

TEST(IdentityWinTest, ASecondDriveLetterReachesTheSameFolder) {
    auto system = CreateSystemOs();
    if (!AliasDriveMapped(*system)) GTEST_SKIP() << "V: is no second letter for W: in this prefix";
    const std::string base = "identity-" + std::to_string(GetCurrentProcessId());
    const std::string inst = "W:\\" + base + "\\inst";
    ASSERT_TRUE(system->CreateDirectory("W:\\" + base));
    ASSERT_TRUE(system->CreateDirectory(inst));
    Write(*system, inst + "\\prog.exe", "program");
    const std::string alias = "V:\\" + base + "\\inst";

    EXPECT_TRUE(SameObject(*system, alias + "\\prog.exe", inst + "\\prog.exe"));
    EXPECT_TRUE(SameObject(*system, alias, inst));
    EXPECT_EQ(PlaceOf(*system, alias + "\\update\\new.bin", inst), Placement::Inside);
    EXPECT_EQ(PlaceOf(*system, inst + "\\prog.exe", alias), Placement::Inside);
    EXPECT_EQ(PlaceOf(*system, "V:\\" + base, inst), Placement::Outside);
    ostest::RemoveTree("W:\\" + base);
}

}  // namespace
