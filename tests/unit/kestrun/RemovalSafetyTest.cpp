// Command lines whose removal target would take more than the update with it: each must leave the
// installation, Kestrun and everything beside the source folder alone, and say so in the outcome.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kestrun/FakeKestrunSystem.h"
#include "kestrun/Updater.h"

namespace kestrun {
namespace {

using ::testing::ElementsAreArray;

// The start of Orvanta.exe from the installation field as written. Each removal case ends with it,
// whether the removal was refused or not.
constexpr const char* kStart = R"(Start verb "runas" K:\prog\inst\Orvanta.exe show 1)";
// Present only when a.exe follows the two folders in the arguments.
constexpr const char* kCopy = R"(Copy K:\prog\inst\update\a.exe -> K:\prog\inst\a.exe)";
constexpr const char* kInstallation = R"(K:\prog\inst)";
constexpr UpdateOutcome kRefused = UpdateOutcome::RemovalRefused;
constexpr UpdateOutcome kDone = UpdateOutcome::Done;

// Arguments read "source;installation;files;". programFolder and currentFolder matter because
// refusals compare the target with Kestrun's folder and resolve rooted or relative sources against
// the current drive and folder.
struct RemovalCase {
    const char* title;
    const char* arguments;
    const char* programFolder;  // where Kestrun.exe lies
    const char* currentFolder;
    std::vector<std::string> calls;
    UpdateOutcome outcome;
};

std::vector<RemovalCase> RemovalCases() {
    return {
        {"the installation folder itself",
         R"(K:\prog\inst\update;K:\prog\inst;a.exe;)",
         kInstallation,
         R"(K:\w)",
         {"Wait 200", kCopy, "Wait 500", kStart},
         kRefused},
        {"the installation folder in another spelling",
         R"(k:/PROG/Inst/\update;K:\prog\inst;)",
         kInstallation,
         R"(K:\w)",
         {"Wait 200", "Wait 500", kStart},
         kRefused},
        {"the installation folder spelled with dots in its own field",
         R"(K:\prog\inst\update;K:\prog\x\..\inst\.\;)",
         R"(K:\tools)",
         R"(K:\w)",
         {"Wait 200", "Wait 500", R"(Start verb "runas" K:\prog\x\..\inst\.\\Orvanta.exe show 1)"},
         kRefused},
        {"a folder holding the installation",
         R"(K:\prog\update;K:\prog\inst;)",
         R"(K:\tools)",
         R"(K:\w)",
         {"Wait 200", "Wait 500", kStart},
         kRefused},
        {"a folder holding Kestrun",
         R"(K:\tools\update;K:\prog\inst;)",
         R"(K:\tools\kestrun)",
         R"(K:\w)",
         {"Wait 200", "Wait 500", kStart},
         kRefused},
        {"Kestrun's own folder",
         R"(K:\tools\upd\;K:\prog\inst;)",
         R"(K:\Tools\UPD)",
         R"(K:\w)",
         {"Wait 200", "Wait 500", kStart},
         kRefused},
        {"a folder that does not hold the source",
         R"(K:\tmp\upd/../../data;K:\prog\inst;)",
         kInstallation,
         R"(K:\w)",
         {"Wait 200", "Wait 500", kStart},
         kRefused},
        {"a rooted source resolved on the current drive",
         R"(\prog\inst\update;K:\prog\inst;)",
         kInstallation,
         R"(K:\w)",
         {"Wait 200", "Wait 500", kStart},
         kRefused},
        {"a relative source resolved in the current folder",
         R"(inst\update;K:\prog\inst;)",
         R"(K:\tools)",
         R"(K:\prog)",
         {"Wait 200", "Wait 500", kStart},
         kRefused},
        {"a drive root",
         R"(K:\upd;K:\prog\inst;)",
         kInstallation,
         R"(K:\w)",
         {"Wait 200", "Wait 500", kStart},
         kRefused},
        {"a share root written with a doubled separator",
         R"(\\server\\share\upd;K:\prog\inst;)",
         kInstallation,
         R"(K:\w)",
         {"Wait 200", "Wait 500", kStart},
         kRefused},
        {"a share installation in another spelling",
         R"(\\srv\apps\inst\upd;\\SRV\\Apps\inst\;)",
         R"(K:\tools)",
         R"(K:\w)",
         {"Wait 200", "Wait 500", R"(Start verb "runas" \\SRV\\Apps\inst\\Orvanta.exe show 1)"},
         kRefused},
        {"Kestrun's folder unknown",
         R"(K:\tmp\upd;K:\prog\inst;)",
         "",
         R"(K:\w)",
         {"Wait 200", "Wait 500", kStart},
         kRefused},
        {"allowed: the source folder inside the installation",
         R"(K:\prog\inst\update\;K:\prog\inst;a.exe;)",
         kInstallation,
         R"(K:\w)",
         {"Wait 200", R"(Copy K:\prog\inst\update\\a.exe -> K:\prog\inst\a.exe)", "Wait 500",
          R"(RemoveToRecycleBin K:\prog\inst\update flags 0x454)", kStart},
         kDone},
        {"allowed: the folder holding the source, beside the installation",
         R"(K:\tmp\upd;K:\prog\inst;)",
         kInstallation,
         R"(K:\w)",
         {"Wait 200", "Wait 500", R"(RemoveToRecycleBin K:\tmp flags 0x454)", kStart},
         kDone},
        {"allowed: a name that only begins like the installation",
         R"(K:\prog\inst2\upd;K:\prog\inst;)",
         kInstallation,
         R"(K:\w)",
         {"Wait 200", "Wait 500", R"(RemoveToRecycleBin K:\prog\inst2 flags 0x454)", kStart},
         kDone},
    };
}

// Each case gets a fresh fake system, so no recorded call or removal carries over into the next
// case.
TEST(RemovalSafety, RefusedTargetsAreLeftAloneAndTheRestOfTheRunGoesOn) {
    for (const RemovalCase& c : RemovalCases()) {
        SCOPED_TRACE(c.title);
        FakeKestrunSystem system;
        system.programFolder = c.programFolder;
        system.currentFolder = c.currentFolder;
        EXPECT_EQ(static_cast<int>(RunUpdate(system, c.arguments)), static_cast<int>(c.outcome));
        EXPECT_THAT(system.calls, ElementsAreArray(c.calls));
    }
}

// With a replacement pending nothing is removed at all, so there is nothing to refuse.
TEST(RemovalSafety, PendingReplacementRemovesNothingAndEndsNormally) {
    // The copy into the installation fails, so a.exe is scheduled to move at restart and the user
    // is asked. No RemoveToRecycleBin follows, since the scheduled move still reads a.exe from the
    // source folder, yet the outcome stays Done.
    FakeKestrunSystem system;
    system.programFolder = kInstallation;
    system.failingCopyDestinations = {R"(K:\prog\inst\a.exe)"};
    EXPECT_EQ(RunUpdate(system, R"(K:\prog\inst\update;K:\prog\inst;a.exe;)"), kDone);
    EXPECT_THAT(system.calls,
                ElementsAreArray({"Wait 200", kCopy,
                                  R"(ScheduleMove K:\prog\inst\update\a.exe -> K:\prog\inst\a.exe flags 0x5)",
                                  "Ask Orvanta style 0x1024", "Wait 500", kStart}));
}

// An empty, rooted or relative installation folder depends on where Kestrun runs: every file would
// land there (the current drive's root for an empty one) and Orvanta.exe would be started from there.
TEST(RemovalSafety, InstallationFolderThatIsNoFullPathDoesNothingAtAll) {
    // These cases cover an empty field, a lone backslash, a relative name, a drive-relative
    // "K:prog", a bare server, a server name with a colon, and a share path holding a control
    // character. Each is refused right after the first wait.
    for (const char* arguments :
         {R"(K:\tmp\upd;;a.exe;)", R"(K:\tmp\upd\;;)", R"(K:\tmp\upd;\;a.exe;)", R"(K:\tmp\upd;prog;a.exe;)",
          R"(K:\tmp\upd;K:prog;a.exe;)", R"(K:\tmp\upd;\\srv;a.exe;)", R"(K:\tmp\upd;\\srv:\x;a.exe;)",
          "K:\\tmp\\upd;\\\\srv\\a\x02"
          "b;a.exe;"}) {
        SCOPED_TRACE(arguments);
        FakeKestrunSystem system;
        EXPECT_EQ(RunUpdate(system, arguments), UpdateOutcome::InstallationFolderRefused);
        EXPECT_THAT(system.calls, ElementsAreArray({"Wait 200"}));
    }
}

// An empty source, a drive with or without its backslash, a lone backslash, or a control character
// in a name would make the removal target a root or nothing. The run stops right after the first
// wait, before any copy.
TEST(RemovalSafety, SourceFolderThatIsEmptyARootOrHoldsControlCharactersDoesNothingAtAll) {
    for (const char* arguments : {R"(;K:\prog;a.exe;)", R"(;K:\prog;a.exe;b.dll;)", R"(K:;K:\prog;a.dll;)",
                                  R"(\;K:\prog;a.dll;)", R"(K:\;K:\prog;a.dll;)", "K:\\u\x01pd;K:\\prog;a.dll;"}) {
        SCOPED_TRACE(arguments);
        FakeKestrunSystem system;
        EXPECT_EQ(RunUpdate(system, arguments), UpdateOutcome::SourceFolderRefused);
        EXPECT_THAT(system.calls, ElementsAreArray({"Wait 200"}));
    }
}

}  // namespace
}  // namespace kestrun
