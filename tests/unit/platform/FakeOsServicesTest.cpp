// The fake's registry, clipboard, message boxes, time, libraries and process behave as the logic's tests expect.
#include <gtest/gtest.h>

#include "platform/os/fake/FakeOs.h"
#include "tests/unit/support/U8.h"

namespace os {
namespace {

// Short names for the two registry roots; the first test checks that a key written under one root
// is not seen under the other.
constexpr auto kHkcu = RegRoot::CurrentUser;
constexpr auto kHklm = RegRoot::LocalMachine;

// A plain function that the library test registers as an export, so that the pointer BindFunction
// returns can be called: Twice(21) gives 42.
int Twice(int x) { return 2 * x; }

TEST(FakeOsRegistryTest, KeysAndValuesIgnoreCaseAndKeepTheirType) {
    FakeOs fake;
    Os& system = fake;
    // Neither the value nor any key on its path exists, so the read fails and sets kFileNotFound.
    EXPECT_FALSE(system.RegRead(kHkcu, "Software\\Orvanta\\Options", "InstallLocation"));
    EXPECT_EQ(system.LastError(), ErrorCode::kFileNotFound);
    EXPECT_FALSE(fake.HasRegKey(kHkcu, "Software\\Orvanta")) << "reading creates nothing";

    // RegWrite creates each missing key along the path, so the intermediate Shredder key exists
    // afterwards, and the next check finds it under different casing.
    ASSERT_TRUE(system.RegWrite(kHkcu, "Software\\Orvanta\\Shredder\\Options", "maskfile", RegValue::String("101")));
    EXPECT_TRUE(system.RegKeyExists(kHkcu, "SOFTWARE\\orvanta\\shredder"));
    EXPECT_EQ(fake.RegStringOf(kHkcu, "software\\orvanta\\shredder\\options", "MASKFILE"), "101");
    EXPECT_FALSE(system.RegKeyExists(kHklm, "Software\\Orvanta"));

    // SetRegDword seeds the value through the fake alone. The lower-case read below still finds it
    // and must report RegType::Dword.
    fake.SetRegDword(kHkcu, "Software\\Orvanta\\Shredder\\Options", "FileShredMethod", 3);
    const auto value = system.RegRead(kHkcu, "Software\\Orvanta\\Shredder\\Options", "fileshredmethod");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, RegType::Dword);
    EXPECT_EQ(*value, RegValue::Dword(3));
    // RegStringOf yields nothing for a DWORD value: a number is not read as text.
    EXPECT_FALSE(fake.RegStringOf(kHkcu, "Software\\Orvanta\\Shredder\\Options", "FileShredMethod"));

    // The value was written as maskfile and is deleted as MaskFile. The second delete fails
    // because the value is already gone.
    EXPECT_TRUE(system.RegDeleteValue(kHkcu, "Software\\Orvanta\\Shredder\\Options", "MaskFile"));
    EXPECT_FALSE(system.RegDeleteValue(kHkcu, "Software\\Orvanta\\Shredder\\Options", "MaskFile"));
    // Order matters here: Shredder can be removed only after its Options subkey is deleted, and
    // the next call names that subkey in upper case.
    EXPECT_FALSE(system.RegDeleteSubkey(kHkcu, "Software\\Orvanta", "Shredder")) << "it still has a subkey";
    EXPECT_TRUE(system.RegDeleteSubkey(kHkcu, "Software\\Orvanta\\Shredder", "OPTIONS"));
    EXPECT_FALSE(fake.HasRegKey(kHkcu, "Software\\Orvanta\\Shredder\\Options"));
}

// As on Windows: a text written wide reads back whole through the wide call and with '?' through the ANSI one.
TEST(FakeOsRegistryTest, TextValuesHaveAWideAndAnAnsiForm) {
    // The concrete FakeOs is used directly because SetRegText, SetRegString and SetRegDword are
    // setters of the fake alone.
    FakeOs system;
    const std::string folder = testing_support::U8(u8"C:\\Дмитрий\\Zelvar ü");
    // SetRegText stores the wide form. RegReadText returns the UTF-8 text whole, while RegRead,
    // the ANSI view, turns each of the seven Cyrillic letters of Дмитрий into '?' and keeps 'ü',
    // which Windows-1252 can spell.
    system.SetRegText(RegRoot::CurrentUser, "Software\\Orvanta\\Options", "InstallLocation", folder);
    EXPECT_EQ(system.RegReadText(RegRoot::CurrentUser, "software\\orvanta\\options", "installlocation"), folder);
    EXPECT_EQ(system.RegRead(RegRoot::CurrentUser, "Software\\Orvanta\\Options", "InstallLocation"),
              RegValue::String("C:\\???????\\Zelvar ü"));

    // A value stored as an ANSI string reads back through RegReadText converted to UTF-8.
    system.SetRegString(RegRoot::CurrentUser, "Software\\Orvanta\\Options", "InstallLocation", "C:\\Müll");
    EXPECT_EQ(system.RegReadText(RegRoot::CurrentUser, "Software\\Orvanta\\Options", "InstallLocation"),
              testing_support::U8(u8"C:\\Müll"));
    // RegReadText yields nothing both for a DWORD value and for a value that does not exist.
    system.SetRegDword(RegRoot::CurrentUser, "Software\\Orvanta\\Options", "Zahl", 3);
    EXPECT_FALSE(system.RegReadText(RegRoot::CurrentUser, "Software\\Orvanta\\Options", "Zahl"));
    EXPECT_FALSE(system.RegReadText(RegRoot::CurrentUser, "Software\\Orvanta\\Options", "Fehlt"));
}

// Subkeys are listed sorted without regard to case, a missing key lists nothing, and FailRegKey
// turns one key into an access-denied failure without touching its parent.
TEST(FakeOsRegistryTest, SubkeysComeSortedAndAFailedKeyCannotBeOpened) {
    FakeOs fake;
    Os& system = fake;
    const std::string profiles = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList";
    // The SIDs are added out of order and in mixed case. Sorting ignores case, so s-1-5-20 lands
    // between S-1-5-19 and S-1-5-21-9 with its own spelling; a case-sensitive sort would put it
    // last.
    for (const char* sid : {"S-1-5-21-9", "S-1-5-18", "s-1-5-20", "S-1-5-19"})
        fake.AddRegKey(kHklm, profiles + "\\" + sid);
    EXPECT_EQ(system.RegSubkeys(kHklm, profiles),
              (std::vector<std::string>{"S-1-5-18", "S-1-5-19", "s-1-5-20", "S-1-5-21-9"}));
    EXPECT_FALSE(system.RegSubkeys(kHklm, profiles + "\\Missing"));

    // After FailRegKey, listing the key fails with kAccessDenied and writing a new subkey below it
    // fails too, while SOFTWARE\Microsoft above it still lists.
    fake.FailRegKey(kHklm, profiles);
    EXPECT_FALSE(system.RegSubkeys(kHklm, profiles));
    EXPECT_EQ(system.LastError(), ErrorCode::kAccessDenied);
    EXPECT_FALSE(system.RegWrite(kHklm, profiles + "\\New", "x", RegValue::String("y")));
    EXPECT_TRUE(system.RegSubkeys(kHklm, "SOFTWARE\\Microsoft"));
}

// The clipboard starts empty and is filled through the fake. ClipboardEmpty clears it and is
// counted, and ClipboardSetText through the interface fills it again.
TEST(FakeOsClipboardTest, TextIsReadAndEmptied) {
    FakeOs fake;
    Os& system = fake;
    EXPECT_FALSE(system.ClipboardText());
    // The text comes back exactly, CR LF pairs included; it is not split into paths.
    fake.SetClipboard("C:\\a.txt\r\nC:\\Ordner\r\n");
    EXPECT_EQ(system.ClipboardText(), "C:\\a.txt\r\nC:\\Ordner\r\n");
    system.ClipboardEmpty();
    EXPECT_FALSE(fake.Clipboard());
    EXPECT_EQ(fake.ClipboardEmptyCount(), 1);
    ASSERT_TRUE(system.ClipboardSetText("x"));
    EXPECT_EQ(system.ClipboardText(), "x");
}

// Queued answers are used first. With the queue empty, the answer is the style's default: kIdYes
// for YesNoCancel and kIdOk for Ok, until SetDefaultAnswer replaces it.
TEST(FakeOsMessageBoxTest, AnswersComeFromTheQueueThenTheStyleDefault) {
    FakeOs fake;
    Os& system = fake;
    fake.QueueAnswer(kIdNo);
    EXPECT_EQ(system.MessageBoxEx(7, "Wirklich?", "Orvanta", kMbYesNo | kMbIconWarning | kMbSystemModal, 0x407), kIdNo);
    EXPECT_EQ(system.MessageBoxEx(7, "Noch einmal?", "Orvanta", kMbYesNoCancel, 0x407), kIdYes);
    EXPECT_EQ(system.MessageBox(0, "Fertig", "Hinweis  ", kMbOk), kIdOk);
    fake.SetDefaultAnswer(kIdCancel);
    EXPECT_EQ(system.MessageBox(0, "?", "X", kMbYesNoCancel), kIdCancel);

    // Each call is recorded with its kind, owner, text, style, language and answer; the first
    // style, 0x1034, is the OR of the three flags passed.
    ASSERT_EQ(fake.MessageBoxes().size(), 4u);
    const MessageBoxCall& first = fake.MessageBoxes()[0];
    EXPECT_EQ(first.kind, MessageBoxKind::MessageBoxEx);
    EXPECT_EQ(first.owner, 7u);
    EXPECT_EQ(first.text, "Wirklich?");
    EXPECT_EQ(first.style, 0x1034u);
    EXPECT_EQ(first.languageId, 0x407);
    EXPECT_EQ(first.answer, kIdNo);
    EXPECT_EQ(fake.MessageBoxes()[2].kind, MessageBoxKind::MessageBox);
    // Each log line is the kind, the caption and the style in hex. The caption "Hinweis  " keeps
    // its two trailing blanks, which gives three spaces before 0x0.
    EXPECT_EQ(fake.LogStartingWith("MessageBox"),
              (std::vector<std::string>{"MessageBoxEx Orvanta 0x1034", "MessageBoxEx Orvanta 0x3",
                                        "MessageBox Hinweis   0x0", "MessageBox X 0x3"}));
}

TEST(FakeOsMessageBoxTest, AHandlerSeesTheBoxAndAnswers) {
    FakeOs fake;
    // The handler receives the recorded call, and its return value becomes the answer; here it
    // decides by caption.
    fake.SetMessageBoxHandler([](const MessageBoxCall& call) { return call.caption == "Nein" ? kIdNo : kIdYes; });
    EXPECT_EQ(fake.MessageBoxEx(0, "", "Nein", kMbYesNo, 0), kIdNo);
    EXPECT_EQ(fake.MessageBoxEx(0, "", "Ja", kMbYesNo, 0), kIdYes);
}

// A box is recorded as the user saw it, in UTF-8, and in Windows-1252 for comparing with program literals.
TEST(FakeOsMessageBoxTest, TheTextIsRecordedExactlyAndInTheCodePage) {
    using testing_support::U8;
    // The path mixes Cyrillic, Greek, Han and an emoji, none of which Windows-1252 can spell.
    const std::string shown = U8(u8"C:\\Отчёт 😀\\Αρχείο 文件.txt");
    FakeOs fake;
    (void)fake.MessageBoxExUtf8(0, shown, "Orvanta", kMbOk, 0);
    (void)fake.MessageBoxEx(0, "Größe: 5 €", "Orvanta", kMbOk, 0);
    ASSERT_EQ(fake.MessageBoxes().size(), 2u);
    EXPECT_EQ(fake.MessageBoxes()[0].kind, MessageBoxKind::MessageBoxExUtf8);
    EXPECT_EQ(fake.MessageBoxes()[0].textUtf8, shown);
    // In the code-page text each such character becomes one '?'. The emoji, a surrogate pair,
    // still yields a single '?', and Отчёт yields five.
    EXPECT_EQ(fake.MessageBoxes()[0].text, "C:\\????? ?\\?????? ??.txt");
    // For the ANSI call the direction is reversed: the literal is kept unchanged in text and
    // converted to UTF-8 in textUtf8.
    EXPECT_EQ(fake.MessageBoxes()[1].textUtf8, U8(u8"Größe: 5 €"));
    EXPECT_EQ(fake.MessageBoxes()[1].text, "Größe: 5 €");
    EXPECT_EQ(fake.LogStartingWith("MessageBox"),
              (std::vector<std::string>{"MessageBoxExUtf8 Orvanta 0x0", "MessageBoxEx Orvanta 0x0"}));
}

// A path value written through the wide call keeps every character; the ANSI call sees '?' for what the code
// page cannot spell, and a value written through the ANSI call reads the same through the wide one.
TEST(FakeOsRegistryTest, TextValuesKeepTheirNameThroughTheWideCalls) {
    using testing_support::U8;
    FakeOs fake;
    Os& system = fake;
    const std::string key = "Software\\Orvanta\\Shredder\\Options";
    const std::string path = U8(u8"D:\\Журнал\\zelvar.log");
    // RegWriteText stores the wide form, which reads back whole under a value name in any case,
    // while RegStringOf sees the ANSI form with one '?' for each of the six letters of Журнал.
    ASSERT_TRUE(system.RegWriteText(kHkcu, key, "logfile", path));
    EXPECT_EQ(system.RegReadText(kHkcu, key, "LOGFILE"), path);
    EXPECT_EQ(fake.RegStringOf(kHkcu, key, "logfile"), "D:\\??????\\zelvar.log");
    // Overwriting through the ANSI RegWrite replaces the value, and the wide read returns it
    // converted to UTF-8.
    ASSERT_TRUE(system.RegWrite(kHkcu, key, "logfile", RegValue::String("D:\\Löschprotokoll.log")));
    EXPECT_EQ(system.RegReadText(kHkcu, key, "logfile"), U8(u8"D:\\Löschprotokoll.log"));
}

// DateTimeText writes day.month.year with a zero-padded four-digit year and appends hh:mm:ss. The
// time is left out only when hour, minute, second and the last field are all zero, which is why
// the third case, differing only in that last field, keeps 00:00:00.
TEST(FakeOsTimeTest, DateTimeTextIsGermanAndDropsMidnight) {
    FakeOs fake;
    const struct {
        LocalTime time;
        const char* text;
    } cases[] = {
        {{2024, 3, 5, 2, 14, 7, 9, 0}, "05.03.2024 14:07:09"},
        {{2024, 12, 31, 2, 0, 0, 0, 0}, "31.12.2024"},
        {{2024, 12, 31, 2, 0, 0, 0, 1}, "31.12.2024 00:00:00"},
        {{999, 1, 1, 0, 0, 0, 1, 0}, "01.01.0999 00:00:01"},
    };
    for (const auto& c : cases) EXPECT_EQ(fake.DateTimeText(c.time), c.text);
    // The decimal separator is a comma until SetDecimalSeparator changes it.
    EXPECT_EQ(fake.DecimalSeparator(), ',');
    fake.SetDecimalSeparator('.');
    EXPECT_EQ(fake.DecimalSeparator(), '.');
}

// Sleep does not wait: it adds its milliseconds to the tick count (500 + 50 + 0 = 550) and records
// every call, the zero included.
TEST(FakeOsTimeTest, SleepAdvancesTheTickCount) {
    FakeOs fake;
    fake.SetTickCount(500);
    fake.Sleep(50);
    fake.Sleep(0);
    EXPECT_EQ(fake.TickCount(), 550u);
    EXPECT_EQ(fake.SleepCalls(), (std::vector<std::uint32_t>{50, 0}));
    // With a step set, each TickCount read returns the current value and then advances by the
    // step, so two reads give 550 and then 560.
    fake.SetTickStep(10);
    EXPECT_EQ(fake.TickCount(), 550u);
    EXPECT_EQ(fake.TickCount(), 560u);
}

TEST(FakeOsLibraryTest, LoadsRegisteredLibrariesAndBindsByName) {
    FakeOs fake;
    Os& system = fake;
    fake.AddDrive('C');
    // The engine library, registered with true, fails to load until its file is added; HHCTRL.OCX,
    // registered without that argument, loads with no file at all.
    fake.RegisterLibrary("C:\\Programme\\Orvanta\\zelvar.dll", {{"beginne_", FakeOs::Fn(&Twice)}}, true);
    fake.RegisterLibrary("HHCTRL.OCX", {{"HtmlHelpA", FakeOs::Fn(&Twice)}});

    EXPECT_EQ(system.LoadLibrary("c:\\programme\\orvanta\\ZELVAR.DLL"), nullptr) << "its file is missing";
    EXPECT_EQ(system.LastError(), ErrorCode::kModNotFound);
    fake.AddFile("C:\\Programme\\Orvanta\\zelvar.dll");
    // The library path is matched without regard to case.
    const LibHandle engine = system.LoadLibrary("c:\\programme\\orvanta\\ZELVAR.DLL");
    ASSERT_NE(engine, nullptr);
    // BindFunction returns an untyped pointer, which is cast back to the registered function's
    // type before the call.
    auto* bound = reinterpret_cast<int (*)(int)>(system.BindFunction(engine, "beginne_"));
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound(21), 42);
    EXPECT_EQ(system.BindFunction(engine, "BEGINNE_"), nullptr) << "names are case-sensitive";
    EXPECT_EQ(system.LastError(), ErrorCode::kProcNotFound);

    const LibHandle help = system.LoadLibrary("hhctrl.ocx");
    ASSERT_NE(help, nullptr);
    EXPECT_NE(system.BindFunction(help, "HtmlHelpA"), nullptr);
    // A library that was never registered fails to load.
    EXPECT_EQ(system.LoadLibrary("C:\\other.dll"), nullptr);
    // Every BindFunction call is logged by name, the failed one included.
    EXPECT_EQ(fake.BindFunctionCalls(), (std::vector<std::string>{"beginne_", "BEGINNE_", "HtmlHelpA"}));
}

// ExitProcess never returns here: it throws FakeExit carrying the code, which the fake also keeps
// for ExitCode. The log lists the CommandLine read and the exit in call order.
TEST(FakeOsProcessTest, ExitProcessThrowsAndIsRecorded) {
    FakeOs fake;
    Os& system = fake;
    fake.SetCommandLine("Zelvar.exe /TweakShredder/");
    EXPECT_EQ(system.CommandLine(), "Zelvar.exe /TweakShredder/");
    try {
        system.ExitProcess(1);
        FAIL() << "ExitProcess returned";
    } catch (const FakeExit& exit) {
        EXPECT_EQ(exit.code, 1u);
    }
    EXPECT_EQ(fake.ExitCode(), 1u);
    EXPECT_EQ(fake.Log(), (std::vector<std::string>{"CommandLine", "ExitProcess 1"}));
}

// ExitWindows is recorded with its flags, 0x1C being the OR of the three passed, and the privilege
// call succeeds until SetShutdownPrivilegeFails makes it fail.
TEST(FakeOsPowerAndShellTest, CallsAreRecordedNeverCarriedOut) {
    FakeOs fake;
    Os& system = fake;
    EXPECT_TRUE(system.EnableShutdownPrivilege());
    EXPECT_TRUE(system.ExitWindows(kEwxPowerOff | kEwxForce | kEwxForceIfHung, 0));
    ASSERT_EQ(fake.ExitWindowsCalls().size(), 1u);
    EXPECT_EQ(fake.ExitWindowsCalls()[0].flags, 0x1Cu);
    fake.SetShutdownPrivilegeFails(true);
    EXPECT_FALSE(system.EnableShutdownPrivilege());
    EXPECT_EQ(system.Version().platformId, kPlatformWin32Nt);

    // FindWindow answers only from windows added by class, and gives 0 for any other class.
    // SendMessage writes its handle, message and parameters in hex to the log.
    fake.AddWindow("ExploreWClass", "C:\\", 0x42);
    EXPECT_EQ(system.FindWindow("ExploreWClass", ""), 0x42u);
    EXPECT_EQ(system.FindWindow("CabinetWClass", ""), 0u);
    system.SendMessage(0x42, 0x111, 0xA220, 0);
    EXPECT_EQ(fake.Log().back(), "SendMessage 0x42 0x111 0xa220 0x0");

    // BrowseForFolder consumes queued answers one at a time and yields nothing once the queue is
    // empty.
    fake.QueueBrowseAnswer("D:\\Ziel");
    EXPECT_EQ(system.BrowseForFolder(5, "Ordner bestimmen"), "D:\\Ziel");
    EXPECT_FALSE(system.BrowseForFolder(5, "Ordner bestimmen"));
    EXPECT_TRUE(system.ShellExecute(1, "open", "C:\\log.txt", "", "", kSwShowNormal));
    EXPECT_EQ(fake.ShellExecuteCalls().at(0).file, "C:\\log.txt");
}

}  // namespace
}  // namespace os
