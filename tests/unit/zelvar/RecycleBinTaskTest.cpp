// The recycle-bin task on the main form: the job for the run's user, its cancel and its end.
#include "tests/unit/support/StartupFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zelvar {
namespace {

using testing::ElementsAre;
using testing_support::Engine;
using testing_support::StartupFixture;

std::vector<std::string> CallsOf(const std::string& entryPoint) {
    std::vector<std::string> calls;
    for (const std::string& call : Engine().calls) {
        if (call.rfind(entryPoint, 0) == 0) calls.push_back(call);
    }
    return calls;
}

// What the bins hold and how they are emptied is the job's (tests/unit/shredding); here the wizard's
// part: "&Ja" runs the job for the bins of the run's user and ends it as a shredding job ends.
class RecycleBinTaskTest : public testing::Test, public StartupFixture {
protected:
    RecycleBinTaskTest() {
        system.AddDrive('D', os::DriveType::Fixed, "FAT32");
        system.AddRegKey(os::RegRoot::LocalMachine, std::string(kProfileListKey) + "\\S-1-5-21-7-1000");
        system.AddFile("C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc", "c");
        system.AddFile("D:\\RECYCLED\\Dd2\\x.txt", "d");
        system.SetRecycleBin('C', os::RecycleBinInfo{2, 10});
        Start("/recyclebin");
    }
};

TEST_F(RecycleBinTaskTest, JaEmptiesTheBinsAndEndsLikeAShreddingJob) {
    ASSERT_TRUE(form);
    ASSERT_EQ(Text("Memo1").rfind("Sind Sie sicher, dass Sie den Papierkorb (Inhalt 2 Elemente)", 0), 0u);
    Click("Button1");
    std::vector<std::string> items;
    for (const std::string& call : Engine().calls) {
        if (call.rfind("AddDelItemW_", 0) == 0) items.push_back(call);
    }
    EXPECT_THAT(items, ElementsAre("AddDelItemW_ 2 D:\\RECYCLED\\Dd2\\x.txt 22",
                                   "AddDelItemW_ 2 C:\\RECYCLER\\S-1-5-21-7-1000\\Dc1.doc 36"));
    EXPECT_FALSE(system.Exists("D:\\RECYCLED\\Dd2"));
    EXPECT_EQ(system.RecycleBinEmptyCalls().size(), 1u);
    EXPECT_EQ(Widget("Button1").Caption(), "&Details >> ");
    EXPECT_EQ(Text("Memo2"), "Es wurden alle Aufgaben erfolgreich beendet!");
    EXPECT_TRUE(application->Terminated());  // no failures and action 0
}

TEST_F(RecycleBinTaskTest, CancelStopsTheEngineAndShowsWhatSurvived) {
    Engine().script = {testing_support::EnginePoll{"Überschreibe", "D:\\RECYCLED\\Dd2\\x.txt", 10, 1, 3, 9},
                       testing_support::EnginePoll{}};
    application->AtProcessMessages(1, [&] { Click("Button2"); });
    Click("Button1");
    EXPECT_THAT(CallsOf("ende_"), ElementsAre("ende_ 2"));
    EXPECT_TRUE(system.RecycleBinEmptyCalls().empty());
    EXPECT_FALSE(form->State().ObjectList.empty());
    EXPECT_EQ(ActivePage(), "TabSheet12");
    EXPECT_FALSE(application->Terminated());
}

// What the job would not touch reaches the report: a link in a bin, and an item with a name outside the bins.
TEST_F(RecycleBinTaskTest, LinksAndItemsWithOtherNamesAreListedAsNotDestroyed) {
    system.AddFile("C:\\Daten\\wichtig.doc", "wichtig");
    system.AddLink("C:\\RECYCLER\\S-1-5-21-7-1000\\Verweis", "C:\\Daten");
    system.AddFile("D:\\Daten\\original.doc", "original");
    system.AddHardLink("D:\\RECYCLED\\Dd3.doc", "D:\\Daten\\original.doc");
    Click("Button1");
    EXPECT_EQ(Text("Memo2"), "Es konnten nicht alle Aufgaben erfolgreich beendet werden !");
    EXPECT_THAT(form->State().ObjectList,
                testing::IsSupersetOf({"C:\\RECYCLER\\S-1-5-21-7-1000\\Verweis", "D:\\RECYCLED\\Dd3.doc"}));
    EXPECT_THAT(form->State().ReportLines,
                testing::IsSupersetOf({"C:\\RECYCLER\\S-1-5-21-7-1000\\Verweis (Verkn\xC3\xBCpfung nicht verfolgt)",
                                       "D:\\RECYCLED\\Dd3.doc (weitere harte Verkn\xC3\xBCpfungen)"}));
    EXPECT_EQ(system.FileContent("C:\\Daten\\wichtig.doc").value_or(""), "wichtig");
    EXPECT_EQ(system.FileContent("D:\\Daten\\original.doc").value_or(""), "original");
    EXPECT_FALSE(application->Terminated());
}

// A "$I" record as the shell writes it (version 2), naming `path` (ASCII).
std::string DeletionRecord(const std::string& path) {
    std::string record = std::string("\x02\0\0\0\0\0\0\0", 8) + std::string(16, '\x11');
    const std::size_t units = path.size() + 1;
    record += std::string{static_cast<char>(units), static_cast<char>(units >> 8), '\0', '\0'};
    for (char c : path + '\0') record += std::string{c, '\0'};
    return record;
}

// The report names each deleted item by the path it had, and tells where it lay in the bin.
TEST_F(RecycleBinTaskTest, TheReportNamesDeletedItemsByTheirOriginalPaths) {
    const std::string bin = "C:\\$Recycle.Bin\\S-1-5-21-7-1000";
    system.AddFile(bin + "\\$RK3J9X1.txt", "inhalt");
    system.AddFile(bin + "\\$IK3J9X1.txt", DeletionRecord("C:\\Users\\Anna\\Bericht.txt"));
    system.AddFile(bin + "\\$RKAPUTT.txt", "ohne lesbaren Eintrag");
    system.AddFile(bin + "\\$IKAPUTT.txt", "kein Eintrag");
    Click("Button1");
    // Everything went, so the program ends without a summary: the report is what the log file receives.
    std::string report;
    for (const std::string& line : form->State().ReportLines) report += line + "\r\n";
    EXPECT_NE(report.find("\r\nC:\\Users\\Anna\\Bericht.txt (im Papierkorb: " + bin + "\\$RK3J9X1.txt)\r\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\r\n" + bin + "\\$IK3J9X1.txt (Papierkorb-Eintrag zu C:\\Users\\Anna\\Bericht.txt)\r\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\r\n" + bin + "\\$RKAPUTT.txt\r\n"), std::string::npos) << report;
    EXPECT_FALSE(system.Exists(bin + "\\$RK3J9X1.txt"));
    EXPECT_FALSE(system.Exists(bin + "\\$IK3J9X1.txt"));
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
    EXPECT_EQ(fixture.form->State().ProfileSid, "S-1-5-21-7-1000");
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
    EXPECT_EQ(fixture.form->State().ProfileSid, "S-1-5-21-7-1000");
}

}  // namespace
}  // namespace zelvar
