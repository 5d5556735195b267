// The recycle-bin job object: which bins it searches, in which order, and the shell's emptying.
#include "zelvar/shredding/RecycleBinJob.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/fake/FakeOs.h"
#include "tests/unit/support/FakeEngine.h"
#include "tests/unit/support/RecordingView.h"

namespace zelvar {
namespace {

using testing::ElementsAre;

class RecycleBinJobTest : public testing::Test {
protected:
    RecycleBinJobTest() {
        testing_support::ResetEngine();
        system.AddDrive('C');
        system.AddDrive('D', os::DriveType::Fixed, "FAT32");
        system.AddDrive('E', os::DriveType::Remote, "NTFS");
        system.RegisterLibrary("C:\\zelvar.dll", testing_support::EngineEntryPoints());
        BindEngineFunctions(system, system.LoadLibrary("C:\\zelvar.dll"), engine.functions,
                            [](const std::string& message) { FAIL() << message; });
        testing_support::Engine().files = &system;
        (void)engine.BuildEx(&context, ZV_METHOD_RANDOM, 1, 0);
        system.AddFile("C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc", "c");
        system.AddFile("D:\\RECYCLED\\Dd2\\x.txt", "d");
        system.AddFile("E:\\RECYCLER\\S-1-5-21-7-1000\\Netz.doc", "n");
    }
    ~RecycleBinJobTest() override {
        testing_support::ResetEngine();
        RecycleBinScan = false;
    }

    os::FakeOs system;
    Engine engine;
    ZvContext context = 0;
    bool cancel = false;
    testing_support::RecordingView view;
    StringList files, folders;
};

TEST_F(RecycleBinJobTest, ShredsTheLocalBinsLaterDrivesFirstAndThenEmptiesThem) {
    EmptyRecycleBinJob(system, engine, context, cancel, view).Run("S-1-5-21-7-1000", files, folders);
    EXPECT_THAT(files, ElementsAre("D:\\RECYCLED\\Dd2\\x.txt", "C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc"));
    EXPECT_THAT(folders, ElementsAre("D:\\RECYCLED\\Dd2"));
    EXPECT_FALSE(system.Exists("C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc"));
    EXPECT_TRUE(system.Exists("E:\\RECYCLER\\S-1-5-21-7-1000\\Netz.doc"));  // not a local hard drive
    EXPECT_EQ(system.RecycleBinEmptyCalls().size(), 1u);
    EXPECT_EQ(view.overallMax, 3);
}

TEST_F(RecycleBinJobTest, CancelLeavesTheBinsToTheUser) {
    testing_support::Engine().script = {testing_support::EnginePoll{}, testing_support::EnginePoll{}};
    view.atProcessMessages[1] = [&] { cancel = true; };
    EmptyRecycleBinJob(system, engine, context, cancel, view).Run("S-1-5-21-7-1000", files, folders);
    EXPECT_TRUE(system.RecycleBinEmptyCalls().empty());
    EXPECT_TRUE(system.Exists("D:\\RECYCLED\\Dd2"));
}

}  // namespace
}  // namespace zelvar
