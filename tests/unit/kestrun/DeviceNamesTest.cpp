// Device names in any name Kestrun takes from its command line: never a file, never a folder.
#include "kestrun/DeviceNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kestrun/FakeKestrunSystem.h"
#include "kestrun/Updater.h"

namespace kestrun {
namespace {

using ::testing::ElementsAreArray;

// A part is a device when what comes before its first dot, less trailing blanks, dots and a colon,
// is a device name in any case: "CON .txt", "nul.tar.gz" and "AUX:" all count. A leading blank or
// extra letters ("xCON", "CON1", "CONIN") make it an ordinary name. COM and LPT need exactly one
// digit from 1 to 9 or one of a few high bytes, so "COM0", "LPT10", a bare "COM" and one high byte
// are not devices.
TEST(IsDeviceName, TheSystemsDevicesInEveryDisguise) {
    const struct {
        const char* part;
        bool device;
    } cases[] = {
        {"CON", true},        {"con", true},        {"Prn", true},    {"AUX", true},      {"nul", true},
        {"COM1", true},       {"com9", true},       {"LPT1", true},   {"lpt9", true},     {"COM\xB9", true},
        {"LPT\xB2", true},    {"com\xB3", true},    {"CONIN$", true}, {"conout$", true},  {"NUL.txt", true},
        {"nul.tar.gz", true}, {"CON.", true},       {"CON...", true}, {"CON  ", true},    {"CON .txt", true},
        {"COM1. .", true},    {"AUX:", true},       {"COM0", false},  {"LPT10", false},   {"COM", false},
        {"CONSOLE", false},   {"NULL", false},      {" CON", false},  {"xCON", false},    {"CON1", false},
        {"a.exe", false},     {"Setup.exe", false}, {"", false},      {"COM\xB4", false}, {"CONIN", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsDeviceName(c.part), c.device) << c.part;
    }
}

// Every component is tested on either separator, so a device as a middle folder ("nul") or as a
// name with an extension in a forward-slash path counts, and so does "\\.\CON". "console" in a
// share path only begins like a device.
TEST(NamesDevice, AnyPartOfThePath) {
    EXPECT_TRUE(NamesDevice(R"(K:\upd\CON)"));
    EXPECT_TRUE(NamesDevice(R"(K:\nul\a.exe)"));
    EXPECT_TRUE(NamesDevice("K:/prog/com1.log/x"));
    EXPECT_TRUE(NamesDevice(R"(\\.\CON)"));
    EXPECT_FALSE(NamesDevice(R"(K:\prog\inst)"));
    EXPECT_FALSE(NamesDevice(R"(\\server\share\console)"));
}

// The copy of a device fails, and its scheduling would name "\??\CON" on both sides.
TEST(DeviceNames, AreNeverInstalledOrScheduled) {
    // The failing destinations make each device copy fail as the system would. The expected calls
    // show that every device name is skipped before any Copy or ScheduleMove: "aux\x.dll" for its
    // folder and "Conin$" with no failing destination at all. Only a.exe is copied, and the run
    // still ends Done, removing the source's parent and starting Orvanta.exe.
    FakeKestrunSystem system;
    system.failingCopyDestinations = {R"(C:\p\CON)", R"(C:\p\nul.txt)", R"(C:\p\sub\COM1)", R"(C:\p\lpt9 .dll)"};
    EXPECT_EQ(RunUpdate(system, R"(C:\t\upd;C:\p;CON;nul.txt;sub\COM1;lpt9 .dll;aux\x.dll;Conin$;a.exe;)"),
              UpdateOutcome::Done);
    EXPECT_THAT(system.calls, ElementsAreArray({"Wait 200", R"(Copy C:\t\upd\a.exe -> C:\p\a.exe)", "Wait 500",
                                                R"(RemoveToRecycleBin C:\t flags 0x454)",
                                                R"(Start verb "runas" C:\p\Orvanta.exe show 1)"}));
}

// A device name anywhere in the source or installation field refuses the whole run right after the
// first wait: no copy, no removal and no start of Orvanta.exe. The outcome names which field was
// refused.
TEST(DeviceNames, InAFolderFieldDoNothingAtAll) {
    const struct {
        const char* arguments;
        UpdateOutcome outcome;
    } cases[] = {
        {R"(C:\t\upd;C:\p\NUL;a.exe;)", UpdateOutcome::InstallationFolderRefused},
        {R"(C:\t\upd;C:\prn.x\p;a.exe;)", UpdateOutcome::InstallationFolderRefused},
        {R"(C:\t\CON;C:\p;a.exe;)", UpdateOutcome::SourceFolderRefused},
        {R"(C:\aux\upd\;C:\p;a.exe;)", UpdateOutcome::SourceFolderRefused},
        {R"(\\.\COM1\;C:\p;a.exe;)", UpdateOutcome::SourceFolderRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        FakeKestrunSystem system;
        EXPECT_EQ(RunUpdate(system, c.arguments), c.outcome);
        EXPECT_THAT(system.calls, ElementsAreArray({"Wait 200"}));
    }
}

}  // namespace
}  // namespace kestrun
