// The recycle-bin job: which folders are searched, what is handed to the engine, the shell's emptying.
#include "tests/unit/support/StartupFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zelvar {
namespace {

using testing::ElementsAre;
using testing_support::Engine;
using testing_support::StartupFixture;

class RecycleBinJobTest : public testing::Test, public StartupFixture {
protected:
    RecycleBinJobTest() {
        system.AddDrive('D', os::DriveType::Fixed, "FAT32");
        system.AddDrive('E', os::DriveType::CdRom, "CDFS");
        system.AddRegKey(os::RegRoot::LocalMachine, std::string(kProfileListKey) + "\\S-1-5-21-7-1000");
        system.AddFile("C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc", "c");
        system.AddFile("C:\\RECYCLER\\S-1-5-21-7-1000\\INFO2", "index");
        system.AddFile("C:\\RECYCLER\\S-1-5-21-7-9999\\fremd.doc", "anderer Benutzer");
        system.AddFile("D:\\RECYCLED\\Dd2\\x.txt", "d");
        system.AddFile("D:\\RECYCLED\\desktop.ini", "ini");
        system.SetRecycleBin('C', os::RecycleBinInfo{2, 10});
        Start("/recyclebin");
    }
};

TEST_F(RecycleBinJobTest, ShredsTheBinsOfTheLocalHardDrivesLaterLettersFirst) {
    ASSERT_TRUE(form && form->RecycleBinJob);
    Click("Button1");
    std::vector<std::string> items;
    for (const std::string& call : Engine().calls) {
        if (call.rfind("AddDelItemW_", 0) == 0) items.push_back(call);
    }
    EXPECT_THAT(items, ElementsAre("AddDelItemW_ 2 D:\\RECYCLED\\Dd2\\x.txt 22",
                                   "AddDelItemW_ 2 C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc 36"));
    EXPECT_TRUE(RecycleBinScan);
    EXPECT_FALSE(system.Exists("D:\\RECYCLED\\Dd2"));  // the sub-folder is removed
    EXPECT_TRUE(system.Exists("D:\\RECYCLED"));        // the bin itself is not
    EXPECT_TRUE(system.FileExists("C:\\RECYCLER\\S-1-5-21-7-9999\\fremd.doc"));
    ASSERT_EQ(system.RecycleBinEmptyCalls().size(), 1u);
    EXPECT_EQ(system.RecycleBinEmptyCalls()[0].root, "");
    EXPECT_EQ(system.RecycleBinEmptyCalls()[0].flags, 0x7u);
    ASSERT_EQ(system.FindWindowCalls().size(), 1u);
    EXPECT_EQ(system.FindWindowCalls()[0].className, "ExploreWClass");
    EXPECT_TRUE(form->JobFinished);
}

TEST_F(RecycleBinJobTest, CancelSkipsFolderRemovalAndEmptyingButStillEndsTheJob) {
    Engine().script = {testing_support::EnginePoll{"Überschreibe", "D:\\RECYCLED\\Dd2\\x.txt", 10, 1, 3, 9},
                       testing_support::EnginePoll{}};
    system.AddWindow("ExploreWClass", "Papierkorb", 77);
    application->AtProcessMessages(1, [&] { Click("Button2"); });
    Click("Button1");
    EXPECT_TRUE(system.RecycleBinEmptyCalls().empty());
    EXPECT_TRUE(system.Exists("D:\\RECYCLED\\Dd2"));
    ASSERT_EQ(system.SendMessageCalls().size(), 1u);
    EXPECT_EQ(system.SendMessageCalls()[0].window, 77u);
    EXPECT_EQ(system.SendMessageCalls()[0].message, 0x0111u);
    EXPECT_EQ(system.SendMessageCalls()[0].wParam, 41504u);
    EXPECT_TRUE(form->JobFinished);
    EXPECT_FALSE(form->ObjectList.empty());
}

TEST(RecycleBinOwnerTest, TheBinOfTheUserTheProgramRunsAsIsShreddedNotTheLongestProfile) {
    StartupFixture fixture;
    fixture.system.AddRegKey(os::RegRoot::LocalMachine, std::string(kProfileListKey) + "\\S-1-5-21-7-1000");
    fixture.system.AddRegKey(os::RegRoot::LocalMachine, std::string(kProfileListKey) + "\\S-1-5-21-7-1000-lang");
    fixture.system.SetProcessUserSid("S-1-5-21-7-1000");
    fixture.system.AddFile("C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$Rmein.doc", "meins");
    fixture.system.AddFile("C:\\$Recycle.Bin\\S-1-5-21-7-1000-lang\\$Rfremd.doc", "fremd");
    fixture.system.SetRecycleBin('C', os::RecycleBinInfo{1, 5});
    fixture.Start("/recyclebin");
    ASSERT_TRUE(fixture.form);
    EXPECT_EQ(fixture.form->ProfileSid, "S-1-5-21-7-1000");
    fixture.Click("Button1");
    EXPECT_FALSE(fixture.system.Exists("C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$Rmein.doc"));
    EXPECT_TRUE(fixture.system.Exists("C:\\$Recycle.Bin\\S-1-5-21-7-1000-lang\\$Rfremd.doc"));
}

TEST(RecycleBinOwnerTest, WithoutATokenTheProfileListRuleDecides) {
    StartupFixture fixture;
    fixture.system.AddRegKey(os::RegRoot::LocalMachine, std::string(kProfileListKey) + "\\S-1-5-21-7-1000");
    fixture.system.AddRegKey(os::RegRoot::LocalMachine, std::string(kProfileListKey) + "\\S-1-5-18");
    fixture.system.SetRecycleBin('C', os::RecycleBinInfo{1, 5});
    fixture.Start("/recyclebin");
    ASSERT_TRUE(fixture.form);
    EXPECT_EQ(fixture.form->ProfileSid, "S-1-5-21-7-1000");
}

}  // namespace
}  // namespace zelvar
