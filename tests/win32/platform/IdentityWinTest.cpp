// Identity on a real (Wine) file system: a hard link, a second drive letter for the same folder and "." / ".."
// reach one object, and "inside?" follows where a name really leads.
#include <windows.h>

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

// A drive letter for a folder, as SUBST makes one, for the life of the test.
class DriveAlias {
public:
    explicit DriveAlias(const std::string& folder) {
        for (wchar_t letter = L'Q'; letter <= L'V'; ++letter) {
            const std::wstring device{letter, L':'};
            if (GetLogicalDrives() & (1u << (letter - L'A'))) continue;
            if (DefineDosDeviceW(0, device.c_str(), W(folder).c_str())) {
                device_ = device;
                folder_ = W(folder);
                return;
            }
        }
    }
    ~DriveAlias() {
        if (!device_.empty()) {
            DefineDosDeviceW(DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, device_.c_str(), folder_.c_str());
        }
    }
    bool Made() const { return !device_.empty(); }
    std::string Root() const { return std::string(1, static_cast<char>(device_[0])) + ":\\"; }

private:
    std::wstring device_;
    std::wstring folder_;
};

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
    EXPECT_EQ(PlaceOf(*system, temp / "other\\h.txt", temp / "other"), Placement::Inside);
    EXPECT_EQ(PlaceOf(*system, temp / "f.txt", temp / "other"), Placement::Outside);
    // Where the system lists the names, both are there; where it cannot (Wine), it says so.
    if (const auto names = system->LinkNames(temp / "f.txt")) EXPECT_EQ(names->size(), 2u);
}

TEST(IdentityWinTest, ASecondDriveLetterReachesTheSameFolder) {
    ostest::TempFolder temp;
    auto system = CreateSystemOs();
    Write(*system, temp / "inst\\prog.exe", "program");
    const DriveAlias alias(temp.Path());
    if (!alias.Made()) GTEST_SKIP() << "no drive letter could be defined";
    const std::string root = alias.Root();

    EXPECT_TRUE(SameObject(*system, root + "inst\\prog.exe", temp / "inst\\prog.exe"));
    EXPECT_TRUE(SameObject(*system, root + "inst", temp / "inst"));
    EXPECT_EQ(PlaceOf(*system, root + "inst\\update\\new.bin", temp / "inst"), Placement::Inside);
    EXPECT_EQ(PlaceOf(*system, temp / "inst\\prog.exe", root + "inst"), Placement::Inside);
    EXPECT_EQ(PlaceOf(*system, root + "elsewhere", temp / "inst"), Placement::Outside);
}

}  // namespace
