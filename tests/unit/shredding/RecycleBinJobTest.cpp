// The recycle-bin job object: which bins it searches, in which order, and the shell's emptying.
#include "zelvar/shredding/RecycleBinJob.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/fake/FakeOs.h"
#include "tests/unit/support/FakeEngine.h"
#include "tests/unit/support/RecordingView.h"

namespace zelvar {
namespace {

using testing::ElementsAre;

// Sets up three drives: C, D as FAT32, and E as a remote NTFS drive. It loads the engine's entry
// points from a fake library, where any binding failure fails the test, and builds one engine
// context. The files lay out the user's bin on C with its INFO2, another user's bin, a FAT bin on
// D with a sub-folder and desktop.ini, and a bin on the network drive.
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
        system.AddFile("C:\\RECYCLER\\S-1-5-21-7-1000\\INFO2", "index");
        system.AddFile("C:\\RECYCLER\\S-1-5-21-7-9999\\fremd.doc", "anderer Benutzer");
        system.AddFile("D:\\RECYCLED\\Dd2\\x.txt", "d");
        system.AddFile("D:\\RECYCLED\\desktop.ini", "ini");
        system.AddFile("E:\\RECYCLER\\S-1-5-21-7-1000\\Netz.doc", "n");
    }
    // Keeps only the engine calls that hand an item over, in the order made, each in the form
    // "AddDelItemW_ context path count".
    std::vector<std::string> HandedOver() const {
        std::vector<std::string> items;
        for (const std::string& call : testing_support::Engine().calls) {
            if (call.rfind("AddDelItemW_", 0) == 0) items.push_back(call);
        }
        return items;
    }
    // RecycleBinScan is a global the job sets, so it is put back to false for the next test.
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
    // Later drive letters come first, so D's item precedes C's, and INFO2 and desktop.ini are not
    // collected. Each handed-over count is the path's length plus one: D:\RECYCLED\Dd2\x.txt has
    // 21 characters and gives 22.
    EmptyRecycleBinJob(system, engine, context, cancel, view).Run("S-1-5-21-7-1000", files, folders);
    EXPECT_THAT(files, ElementsAre("D:\\RECYCLED\\Dd2\\x.txt", "C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc"));
    EXPECT_THAT(folders, ElementsAre("D:\\RECYCLED\\Dd2"));
    const std::string c = std::to_string(context);
    EXPECT_THAT(HandedOver(), ElementsAre("AddDelItemW_ " + c + " D:\\RECYCLED\\Dd2\\x.txt 22",
                                          "AddDelItemW_ " + c + " C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc 36"));
    EXPECT_TRUE(RecycleBinScan);
    EXPECT_FALSE(system.Exists("C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc"));
    EXPECT_FALSE(system.Exists("D:\\RECYCLED\\Dd2"));                            // the sub-folder is removed
    EXPECT_TRUE(system.Exists("D:\\RECYCLED"));                                  // the bin itself is not
    EXPECT_TRUE(system.FileExists("C:\\RECYCLER\\S-1-5-21-7-9999\\fremd.doc"));  // another user's bin
    EXPECT_TRUE(system.Exists("E:\\RECYCLER\\S-1-5-21-7-1000\\Netz.doc"));       // not a local hard drive
    // After shredding, the job asks the shell once to empty the bin, with an empty root, and looks
    // up one window of class ExploreWClass.
    ASSERT_EQ(system.RecycleBinEmptyCalls().size(), 1u);
    EXPECT_EQ(system.RecycleBinEmptyCalls()[0].root, "");
    EXPECT_EQ(system.RecycleBinEmptyCalls()[0].flags, 0x7u);
    ASSERT_EQ(system.FindWindowCalls().size(), 1u);
    EXPECT_EQ(system.FindWindowCalls()[0].className, "ExploreWClass");
    EXPECT_EQ(view.overallMax, 3);
}

TEST_F(RecycleBinJobTest, CancelLeavesTheBinsToTheUserAndStillRefreshesExplorer) {
    testing_support::Engine().script = {testing_support::EnginePoll{}, testing_support::EnginePoll{}};
    system.AddWindow("ExploreWClass", "Papierkorb", 77);
    // Cancel is raised on the view's process call numbered 1, and through the or it stays raised
    // for every later call. The engine's script holds two polls.
    view.onProcess = [&](int call) { cancel = cancel || call == 1; };
    EmptyRecycleBinJob(system, engine, context, cancel, view).Run("S-1-5-21-7-1000", files, folders);
    // Once cancelled, the job neither empties the bin nor removes D's sub-folder. It still sends
    // one message to the window registered with handle 77.
    EXPECT_TRUE(system.RecycleBinEmptyCalls().empty());
    EXPECT_TRUE(system.Exists("D:\\RECYCLED\\Dd2"));
    ASSERT_EQ(system.SendMessageCalls().size(), 1u);
    EXPECT_EQ(system.SendMessageCalls()[0].window, 77u);
    EXPECT_EQ(system.SendMessageCalls()[0].message, 0x0111u);
    EXPECT_EQ(system.SendMessageCalls()[0].wParam, 41504u);
}

// A bin where every drive is empty, for cases that build their own.
class RecycleBinAliasTest : public testing::Test {
protected:
    // Uses the same engine set-up as above on two drives, plus victim files outside any bin. One
    // victim sits under a folder named like the user's SID with a $R name, so paths that only look
    // like bin items can be told apart from real ones.
    RecycleBinAliasTest() {
        testing_support::ResetEngine();
        system.AddDrive('C');
        system.AddDrive('D', os::DriveType::Fixed, "FAT32");
        system.RegisterLibrary("C:\\zelvar.dll", testing_support::EngineEntryPoints());
        BindEngineFunctions(system, system.LoadLibrary("C:\\zelvar.dll"), engine.functions,
                            [](const std::string& message) { FAIL() << message; });
        testing_support::Engine().files = &system;
        (void)engine.BuildEx(&context, ZV_METHOD_RANDOM, 1, 0);
        system.AddFile("C:\\Opfer\\wichtig.doc", "wichtig");
        system.AddFile("C:\\Opfer\\S-1-5-21-7-1000\\$Rwichtig.doc", "auch wichtig");
        system.AddFile("D:\\Opfer\\wichtig.doc", "wichtig");
    }
    ~RecycleBinAliasTest() override {
        testing_support::ResetEngine();
        RecycleBinScan = false;
    }
    // kSid is the user whose bins are searched, and each call runs a new job on the fixture's
    // files and folders lists.
    RecycleBinRun Run() { return EmptyRecycleBinJob(system, engine, context, cancel, view).Run(kSid, files, folders); }
    std::vector<std::string> HandedOver() const {
        std::vector<std::string> items;
        for (const std::string& call : testing_support::Engine().calls) {
            // Cuts the prefix off each call. "AddDelItemW_ " is 13 characters, so the space found
            // from index 13 on is the one after the context, and what follows is "path count".
            if (call.rfind("AddDelItemW_", 0) == 0) items.push_back(call.substr(call.find(' ', 13) + 1));
        }
        return items;
    }
    // The three victims keep their contents, and no item handed to the engine has a path through
    // an Opfer folder.
    void ExpectVictimsUntouched() {
        EXPECT_EQ(system.FileContent("C:\\Opfer\\wichtig.doc").value_or(""), "wichtig");
        EXPECT_EQ(system.FileContent("C:\\Opfer\\S-1-5-21-7-1000\\$Rwichtig.doc").value_or(""), "auch wichtig");
        EXPECT_EQ(system.FileContent("D:\\Opfer\\wichtig.doc").value_or(""), "wichtig");
        for (const std::string& item : HandedOver()) EXPECT_EQ(item.find("Opfer"), std::string::npos) << item;
    }

    static constexpr const char* kSid = "S-1-5-21-7-1000";
    os::FakeOs system;
    Engine engine;
    ZvContext context = 0;
    bool cancel = false;
    testing_support::RecordingView view;
    StringList files, folders;
};

struct LinkCase {
    const char* link;
    const char* target;
    // toFile picks a file link in place of a folder link for the case.
    bool toFile;
};

class RecycleBinLinkTest : public RecycleBinAliasTest, public testing::WithParamInterface<LinkCase> {};

// Whoever can make a folder at a drive's root can plant a link where the bin is looked for: what it leads to
// was never deleted by anyone. A link on the way to a bin, or in it, is listed and never followed.
TEST_P(RecycleBinLinkTest, ALinkOnTheWayToABinOrInsideItIsListedAndNeverFollowed) {
    // A real item is laid in the user's bin next to each link. The run must report exactly the
    // link as refused, shred nothing behind it, and leave the link itself in place.
    const LinkCase& c = GetParam();
    system.AddFile("C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RECHT.txt", "echt geloescht");
    c.toFile ? system.AddFileLink(c.link, c.target) : system.AddLink(c.link, c.target);
    const RecycleBinRun run = Run();
    EXPECT_THAT(run.refused, ElementsAre(c.link));
    ExpectVictimsUntouched();
    EXPECT_TRUE(system.Exists(c.link));
}

// The cases put a link in place of each bin folder, of the user's SID folder under both NTFS
// layouts, and of items inside a bin, both a folder and a file.
INSTANTIATE_TEST_SUITE_P(
    Links, RecycleBinLinkTest,
    testing::Values(LinkCase{"C:\\$Recycle.Bin", "C:\\Opfer", false}, LinkCase{"C:\\RECYCLER", "C:\\Opfer", false},
                    LinkCase{"D:\\RECYCLED", "D:\\Opfer", false},
                    LinkCase{"C:\\$Recycle.Bin\\S-1-5-21-7-1000", "C:\\Opfer", false},
                    LinkCase{"C:\\RECYCLER\\S-1-5-21-7-1000", "C:\\Opfer", false},
                    LinkCase{"C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RVERWEIS", "C:\\Opfer", false},
                    LinkCase{"C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RDATEI.doc", "C:\\Opfer\\wichtig.doc", true},
                    LinkCase{"D:\\RECYCLED\\Dd1", "D:\\Opfer", false}));

TEST_F(RecycleBinAliasTest, AnItemStillHardLinkedOutsideTheBinKeepsItsContentAndIsListed) {
    system.AddFile("C:\\Users\\B\\original.doc", "original");
    const std::string bin = "C:\\$Recycle.Bin\\S-1-5-21-7-1000\\";
    // $RORIG.doc shares its content with a file outside the bin, while $RBEIDE.doc and
    // $RBEIDE2.doc are two names of one file, both inside the bin.
    system.AddHardLink(bin + "$RORIG.doc", "C:\\Users\\B\\original.doc");
    system.AddFile(bin + "$RBEIDE.doc", "beide im Papierkorb");
    system.AddHardLink(bin + "$RBEIDE2.doc", bin + "$RBEIDE.doc");
    // The run is repeated with the fake file system first able, then unable, to list a file's
    // other names. In both rounds only $RORIG.doc is reported as left alone, and the outside
    // original keeps its content.
    for (const bool listed : {true, false}) {
        SCOPED_TRACE(listed);
        system.SetLinkNamesListed(listed);
        // Cleared each round so the counts below cover one run only.
        testing_support::Engine().calls.clear();
        const RecycleBinRun run = Run();
        EXPECT_THAT(run.leftAlone, ElementsAre(bin + "$RORIG.doc"));
        EXPECT_EQ(system.FileContent("C:\\Users\\B\\original.doc").value_or(""), "original");
        const std::vector<std::string> handed = HandedOver();
        const auto item = [&](const std::string& name) {
            // Builds the handed-over form "path count". The bin prefix is 32 characters, so
            // $RORIG.doc gives 32 + 10 + 1 = 43.
            return bin + name + " " + std::to_string(bin.size() + name.size() + 1);
        };
        EXPECT_EQ(std::count(handed.begin(), handed.end(), item("$RORIG.doc")), 0);
        // Both names lie in the bin: where the names can be listed, it is shredded.
        EXPECT_EQ(std::count(handed.begin(), handed.end(), item("$RBEIDE.doc")), listed ? 1 : 0);
    }
}

TEST_F(RecycleBinAliasTest, ABinIsSearchedOnceAndALetterForAFolderHasNoBin) {
    system.AddFile("C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RX.txt", "x");
    // V names the whole of C, so C's bin is reached twice but must be searched once, under V as
    // the later letter. W names a folder, so the $Recycle.Bin under it stays untouched.
    system.AddDriveAlias('V', "C:\\");
    system.AddFile("C:\\Daten\\$Recycle.Bin\\S-1-5-21-7-1000\\eigene.txt", "Benutzerdaten");
    system.AddDriveAlias('W', "C:\\Daten");
    const RecycleBinRun run = Run();
    EXPECT_TRUE(run.refused.empty());
    EXPECT_EQ(files, StringList{"V:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RX.txt"});  // later letters first
    EXPECT_EQ(system.FileContent("C:\\Daten\\$Recycle.Bin\\S-1-5-21-7-1000\\eigene.txt").value_or(""), "Benutzerdaten");
}

struct LayoutCase {
    const char* name;
    std::vector<std::string> present;  // files put on the drives
    std::vector<std::string> files;    // what the job must collect, in order
    std::vector<std::string> folders;
};

class RecycleBinLayoutTest : public testing::TestWithParam<LayoutCase> {};

// Calls the collection step alone, with no engine. The drives are C, D as FAT32, R as a RAM disk
// and X as a removable drive, and each path of the case is written as a marker file.
TEST_P(RecycleBinLayoutTest, CollectsEveryItemAndRecordOfTheUsersBins) {
    os::FakeOs system;
    system.AddDrive('C');
    system.AddDrive('D', os::DriveType::Fixed, "FAT32");
    system.AddDrive('R', os::DriveType::RamDisk, "NTFS");
    system.AddDrive('X', os::DriveType::Removable, "FAT32");
    for (const std::string& path : GetParam().present) system.AddFile(path, "marker");
    bool cancel = false;
    StringList files, folders;
    LocateRecycledItems(system, "S-1-5-21-7-1000", cancel, files, folders);
    EXPECT_EQ(files, GetParam().files) << GetParam().name;
    EXPECT_EQ(folders, GetParam().folders) << GetParam().name;
    // Without a fixture destructor, the test resets the global itself.
    RecycleBinScan = false;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, RecycleBinLayoutTest,
    testing::Values(
        LayoutCase{
            "only the current layout",
            {"C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RAB12.docx", "C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$IAB12.docx",
             "C:\\$Recycle.Bin\\S-1-5-21-7-1000\\desktop.ini", "C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RCD34\\Info.txt",
             "C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RCD34\\Unter\\b.txt", "C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$ICD34",
             "C:\\$Recycle.Bin\\S-1-5-21-7-9999\\$RFremd.doc"},
            {"C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$IAB12.docx", "C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$ICD34",
             "C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RAB12.docx", "C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RCD34\\Info.txt",
             "C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RCD34\\Unter\\b.txt"},
            {"C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RCD34", "C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RCD34\\Unter"}},
        LayoutCase{"only the older NTFS layout",
                   {"C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc", "C:\\RECYCLER\\S-1-5-21-7-1000\\INFO2"},
                   {"C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc"},
                   {}},
        LayoutCase{"both layouts on one drive, older first",
                   {"C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc", "C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RX.txt"},
                   {"C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc", "C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RX.txt"},
                   {}},
        LayoutCase{"FAT and a RAM disk, later letters first; removable drives are not local hard drives",
                   {"C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RC.txt", "D:\\RECYCLED\\Dd2.txt",
                    "D:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RD.txt", "R:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RR.txt",
                    "X:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RX.txt"},
                   {"R:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RR.txt", "D:\\RECYCLED\\Dd2.txt",
                    "D:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RD.txt", "C:\\$Recycle.Bin\\S-1-5-21-7-1000\\$RC.txt"},
                   {}}));

}  // namespace
}  // namespace zelvar
