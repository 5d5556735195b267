// The new files' folder named through another name for the installation (a second drive letter, a
// share, a link, dots): every such removal is refused and the installation stays whole; links
// inside a folder that may go are removed themselves and never followed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kestrun/FakeKestrunSystem.h"
#include "kestrun/Updater.h"

namespace kestrun {
namespace {

using ::testing::Contains;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kInstallation = R"(K:\prog\inst)";
constexpr const char* kStart = R"(Start verb "runas" K:\prog\inst\Orvanta.exe show 1)";

// K:\prog\inst holds the program; K:\tools\kestrun is Kestrun's folder; K:\keep lies outside
// every update. Y: is a second drive letter for K: (SUBST), \\srv\share a share of K:\prog, and
// K:\tmp holds links to the installation and to K:\prog.
FakeKestrunSystem Machine() {
    FakeKestrunSystem system;
    system.currentFolder = R"(K:\w)";
    system.programFolder = R"(K:\tools\kestrun)";
    system.files = {R"(K:\prog\inst\Orvanta.exe)", R"(K:\prog\inst\a.exe)", R"(K:\tools\kestrun\Kestrun.exe)",
                    R"(K:\keep\Wichtig.txt)", R"(K:\tmp\upd\a.exe)"};
    system.aliases = {{"Y:", "K:"}, {R"(\\srv\share)", R"(K:\prog)"}};
    system.links = {{R"(K:\tmp\lnk)", {R"(K:\prog)"}}, {R"(K:\tmp\inst-link)", {kInstallation}}};
    return system;
}

void ExpectEverythingOutsideTheUpdateWhole(FakeKestrunSystem& system) {
    for (const char* path : {R"(K:\prog\inst\Orvanta.exe)", R"(K:\prog\inst\a.exe)", R"(K:\tools\kestrun\Kestrun.exe)",
                             R"(K:\keep\Wichtig.txt)"}) {
        EXPECT_TRUE(system.Exists(path)) << path << " was taken";
    }
}

struct AliasCase {
    const char* title;
    const char* arguments;
    const char* alias = nullptr;  // an extra alias: name and folder
    const char* aliasTarget = nullptr;
    FakeLinkKind linkKind = FakeLinkKind::Windows;  // how the links of the machine show
    bool finalPathsThroughAliases = false;
};

std::vector<AliasCase> AliasCases() {
    return {
        {"a second drive letter for the installation", R"(Y:\prog\inst\update;K:\prog\inst;a.exe;)"},
        {"a second drive letter for a folder holding it", R"(Y:\prog\update;K:\prog\inst;)"},
        {"a second drive letter for a folder holding Kestrun's", R"(Y:\tools\upd;K:\prog\inst;)"},
        {"the installation named through the second drive letter", R"(K:\prog\inst\update;Y:\prog\inst;)"},
        {"a share of the installation's parent", R"(\\srv\share\inst\update;K:\prog\inst;)"},
        {"a share spelled in another case", R"(\\SRV\Share\INST\update;K:\prog\inst;)"},
        {"a link in the path", R"(K:\tmp\lnk\inst\update;K:\prog\inst;)"},
        {"a link in the path, as Wine opens a host link", R"(K:\tmp\lnk\inst\update;K:\prog\inst;)", nullptr, nullptr,
         FakeLinkKind::HostFolder},
        {"a link that is the target", R"(K:\tmp\inst-link\update;K:\prog\inst;)"},
        {"a link that is the target, as Wine opens a host link", R"(K:\tmp\inst-link\update;K:\prog\inst;)", nullptr,
         nullptr, FakeLinkKind::HostFolder},
        {"dots", R"(K:\prog\x\..\inst\.\update;K:\prog\inst;)"},
        {"a trailing dot", R"(K:\prog\inst.\update;K:\prog\inst;)"},
        {"trailing blanks and dots", R"(K:\prog\inst. .\update;K:\prog\inst;)"},
        // Wine names a folder by the drive letter mapped deepest: the folders above that letter's
        // root never show on the way up, only a walk through the target meets the installation.
        {"a drive letter whose root lies inside the target", R"(K:\data\upd;V:\inst;)", "V:", R"(K:\data\app)",
         FakeLinkKind::Windows, true},
    };
}

TEST(AliasRemoval, EveryAliasOfTheInstallationIsRefusedAndNothingIsTaken) {
    for (const AliasCase& c : AliasCases()) {
        SCOPED_TRACE(c.title);
        FakeKestrunSystem system = Machine();
        if (c.alias != nullptr) system.aliases[c.alias] = c.aliasTarget;
        if (c.alias != nullptr) system.files.insert(R"(K:\data\app\inst\Orvanta.exe)");
        for (auto& [name, link] : system.links) link.kind = c.linkKind;
        system.finalPathsThroughAliases = c.finalPathsThroughAliases;
        EXPECT_EQ(RunUpdate(system, c.arguments), UpdateOutcome::RemovalRefused);
        EXPECT_THAT(system.calls, Not(Contains(HasSubstr("RemoveToRecycleBin"))));
        EXPECT_THAT(system.removed, ElementsAreArray(std::vector<std::string>{}));
        ExpectEverythingOutsideTheUpdateWhole(system);
        if (c.alias != nullptr) {
            EXPECT_TRUE(system.Exists(R"(V:\inst\Orvanta.exe)"));
        }
    }
}

TEST(AliasRemoval, NewFilesNamedThroughAnAliasStillGoWhenTheyHoldNothingGuarded) {
    const struct {
        const char* arguments;
        const char* removedTarget;
    } cases[] = {
        {R"(Y:\tmp\upd;K:\prog\inst;)", R"(K:\TMP)"},
        {R"(\\srv\share\neu\upd\;K:\prog\inst;)", R"(K:\PROG\NEU\UPD)"},
        {R"(K:\tmp\lnk\neu\upd;K:\prog\inst;)", R"(K:\PROG\NEU)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        FakeKestrunSystem system = Machine();
        system.links.clear();  // none inside the targets: nothing to remove first
        if (std::string(c.arguments).find("lnk") != std::string::npos) system.links = Machine().links;
        EXPECT_EQ(RunUpdate(system, c.arguments), UpdateOutcome::Done);
        EXPECT_THAT(system.removed, ElementsAreArray({c.removedTarget}));
        ExpectEverythingOutsideTheUpdateWhole(system);
    }
}

// The recycle bin of this machine follows links inside what it takes (as Wine's does when it lies
// on another file system): only removing the links first keeps their targets.
TEST(AliasRemoval, LinksInsideTheTargetAreRemovedThemselvesBeforeItGoes) {
    FakeKestrunSystem system = Machine();
    system.links[R"(K:\tmp\upd\Verweis)"] = {R"(K:\keep)"};
    system.links[R"(K:\tmp\upd\sub\Datei)"] = {R"(K:\keep\Wichtig.txt)"};
    system.files.insert(R"(K:\tmp\upd\sub\b.dll)");
    EXPECT_EQ(RunUpdate(system, R"(K:\tmp\upd\;K:\prog\inst;a.exe;)"), UpdateOutcome::Done);
    EXPECT_THAT(system.calls,
                ElementsAreArray({"Wait 200", R"(Copy K:\tmp\upd\\a.exe -> K:\prog\inst\a.exe)", "Wait 500",
                                  R"(RemoveLink K:\tmp\upd\VERWEIS)", R"(RemoveLink K:\tmp\upd\SUB\DATEI)",
                                  R"(RemoveToRecycleBin K:\tmp\upd flags 0x454)", kStart}));
    EXPECT_FALSE(system.Exists(R"(K:\tmp\upd\sub\b.dll)"));
    ExpectEverythingOutsideTheUpdateWhole(system);
}

// Wine opens a host link as its target, so no call can be sure to delete only the link: the
// folder stays with everything in it, and what the link leads to is not touched.
TEST(AliasRemoval, ALinkThatCannotBeRemovedItselfKeepsTheWholeFolder) {
    for (const FakeLinkKind kind : {FakeLinkKind::HostFolder, FakeLinkKind::HostFile}) {
        SCOPED_TRACE(static_cast<int>(kind));
        FakeKestrunSystem system = Machine();
        system.links[R"(K:\tmp\upd\Verweis)"] = {
            kind == FakeLinkKind::HostFolder ? R"(K:\keep)" : R"(K:\keep\Wichtig.txt)", kind};
        EXPECT_EQ(RunUpdate(system, R"(K:\tmp\upd\;K:\prog\inst;)"), UpdateOutcome::RemovalRefused);
        EXPECT_THAT(system.calls,
                    ElementsAreArray({"Wait 200", "Wait 500", R"(RemoveLink K:\tmp\upd\VERWEIS)", kStart}));
        EXPECT_TRUE(system.Exists(R"(K:\tmp\upd\a.exe)"));
        EXPECT_TRUE(system.Exists(R"(K:\tmp\upd\Verweis)"));
        ExpectEverythingOutsideTheUpdateWhole(system);
    }
}

// A link inside the target that leads to the installation is removed itself; the installation is
// never reached through it.
TEST(AliasRemoval, ALinkToTheInstallationInsideTheTargetIsRemovedAndTheInstallationStays) {
    FakeKestrunSystem system = Machine();
    system.links = {{R"(K:\tmp\upd\Programm)", {kInstallation}}};
    EXPECT_EQ(RunUpdate(system, R"(K:\tmp\upd\;K:\prog\inst;)"), UpdateOutcome::Done);
    EXPECT_THAT(system.calls, Contains(R"(RemoveLink K:\tmp\upd\PROGRAMM)"));
    ExpectEverythingOutsideTheUpdateWhole(system);
}

// Removing a link would take only the link on Windows, but Wine's removal follows it: a target
// that is a link is never removed, wherever it leads.
TEST(AliasRemoval, ATargetThatIsALinkIsRefusedWhereverItLeads) {
    for (const FakeLinkKind kind : {FakeLinkKind::Windows, FakeLinkKind::HostFolder}) {
        SCOPED_TRACE(static_cast<int>(kind));
        FakeKestrunSystem system = Machine();
        system.links[R"(K:\tmp\out)"] = {R"(K:\keep)", kind};
        EXPECT_EQ(RunUpdate(system, R"(K:\tmp\out\;K:\prog\inst;)"), UpdateOutcome::RemovalRefused);
        EXPECT_THAT(system.calls, ElementsAreArray({"Wait 200", "Wait 500", kStart}));
        ExpectEverythingOutsideTheUpdateWhole(system);
    }
}

TEST(AliasRemoval, ATargetThatCannotBeOpenedIsRefused) {
    FakeKestrunSystem system = Machine();
    system.removed.insert(R"(K:\TMP)");  // gone before Kestrun came
    EXPECT_EQ(RunUpdate(system, R"(K:\tmp\upd;K:\prog\inst;)"), UpdateOutcome::RemovalRefused);
    EXPECT_THAT(system.calls, ElementsAreArray({"Wait 200", "Wait 500", kStart}));
}

}  // namespace
}  // namespace kestrun
