// Binding the engine by name: messages for what is missing, and no call through a missing entry.
#include "tests/unit/support/StartupFixture.h"

#include "platform/text/Encoding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zelvar {
namespace {

using testing::ElementsAre;
using testing_support::Engine;
using testing_support::StartupFixture;

// Collects the text of each message box in the order the fake system recorded them.
std::vector<std::string> Texts(const os::FakeOs& system) {
    std::vector<std::string> texts;
    for (const os::MessageBoxCall& box : system.MessageBoxes()) texts.push_back(box.text);
    return texts;
}

// Each export the fake engine leaves out gets its own box, in the order listed, and start-up still
// reaches a usable form. A call through an entry that was not bound returns kMissingEntryPoint
// instead of calling anything.
TEST(EngineBindingTest, MissingEntryPointsAreReportedAndStartUpGoesOn) {
    // These names are exports the fake engine does not provide.
    StartupFixture fixture({"beginne_", "istaktiv_", "Init_", "nichterfolgreich_Count"});
    fixture.system.SetClipboard("C:\\Programme\\Orvanta\\zelvar.dll");
    fixture.Start("/TweakShredder/");
    ASSERT_TRUE(fixture.form);
    EXPECT_THAT(Texts(fixture.system),
                ElementsAre("!myInit_", "!beginne_", "!myistaktiv_", "!nichterfolgreich_Count", "!myInit_"));
    const os::MessageBoxCall& box = fixture.system.MessageBoxes().front();
    EXPECT_EQ(box.kind, os::MessageBoxKind::MessageBox);
    EXPECT_EQ(box.style, 0x0u);                                // a plain box: OK, no icon
    // The test calls through the bindings the form made, so it checks what the form will really
    // use.
    zelvar::Engine engine = fixture.form->State().WipeEngine;  // as the form bound it
    EXPECT_EQ(engine.Start(1), kMissingEntryPoint);
    EXPECT_FALSE(fixture.application->Terminated());
}

// Non-zero results from Init_ and build_Ex each produce a box titled with the application title,
// and the form is still created.
TEST(EngineBindingTest, FailedInitAndBuildShowTheirCodes) {
    StartupFixture fixture;
    Engine().results["Init_"] = 3;
    Engine().results["build_Ex"] = 1;
    fixture.system.SetClipboard("C:\\Programme\\Orvanta\\zelvar.dll");
    fixture.Start("/TweakShredder/");
    ASSERT_TRUE(fixture.form);
    EXPECT_THAT(Texts(fixture.system), ElementsAre("!myInit_", "!ZELVAR_mybuild_Ex"));
    EXPECT_EQ(fixture.system.MessageBoxes().front().caption, fixture.application->Title());
}

// The last number of a recorded call is the length passed, counted with its terminator: "C:\Leer"
// has 7 characters, so 8 is passed. The umlaut in "C:\ä.txt" counts as one character, giving 9.
// The trailing 0 on loescheordner_ is a further argument the binding passes.
TEST(EngineBindingTest, ItemsArePassedWithTheirLengthPlusOne) {
    StartupFixture fixture;
    fixture.system.SetClipboard("C:\\Programme\\Orvanta\\zelvar.dll");
    fixture.Start("/TweakShredder/");
    ASSERT_TRUE(fixture.form);
    zelvar::Engine engine = fixture.form->State().WipeEngine;
    EXPECT_EQ(engine.AddDelItem(7, "C:\\ä.txt"), 0);
    EXPECT_EQ(engine.DeleteFolder("C:\\Leer"), 0);
    EXPECT_EQ(Engine().calls[Engine().calls.size() - 2], "AddDelItem_ 7 C:\\ä.txt 9");
    EXPECT_EQ(Engine().calls.back(), "loescheordner_ C:\\Leer 8 0");
}

// The report path "C:\d\报告.txt" is 11 UTF-16 units, so 12 is passed. "C:\🔒" is 3 units plus a
// 2-unit emoji, so 6 is passed.
TEST(EngineBindingTest, WideCallsCarryUtf8PathsWholeAndFailedItemsComeBackAsUtf8) {
    StartupFixture fixture;
    fixture.system.SetClipboard("C:\\Programme\\Orvanta\\zelvar.dll");
    fixture.Start("/TweakShredder/");
    ASSERT_TRUE(fixture.form);
    zelvar::Engine engine = fixture.form->State().WipeEngine;
    const std::string report = reinterpret_cast<const char*>(u8"C:\\d\\报告.txt");
    const std::string emoji = reinterpret_cast<const char*>(u8"C:\\🔒");
    EXPECT_EQ(engine.AddItemUtf8(4, report), 0);
    EXPECT_EQ(engine.ShredFileUtf8(4, report), 0);
    EXPECT_EQ(engine.DeleteFolderUtf8(emoji), 0);
    const std::vector<std::string>& calls = testing_support::Engine().calls;
    ASSERT_GE(calls.size(), 3u);
    // Length + 1 in UTF-16 code units: the emoji is two of them.
    EXPECT_EQ(calls[calls.size() - 3], "AddDelItemW_ 4 " + report + " 12");
    EXPECT_EQ(calls[calls.size() - 2], "loeschedateiW_ 4 " + report + " 12");
    EXPECT_EQ(calls.back(), "loescheordnerW_ " + emoji + " 6 0");

    // A name longer than the first buffer the binding tries comes back whole all the same.
    const std::string longName = "C:\\" + std::string(700, 'l') + reinterpret_cast<const char*>(u8"ж.txt");
    testing_support::Engine().failedItems = {report, "C:\\plain.txt", longName};
    testing_support::Engine().failedReasons = {ZV_REASON_LOCKED, 0};  // 0 and none given read as FAILED
    std::vector<EngineFailure> failed;
    EXPECT_EQ(engine.FailedItemsUtf8(4, failed), 0);
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[0].path, report);
    EXPECT_EQ(failed[0].reason, ZV_REASON_LOCKED);
    EXPECT_EQ(failed[1].path, "C:\\plain.txt");
    EXPECT_EQ(failed[1].reason, ZV_REASON_FAILED);
    EXPECT_EQ(failed[2].path, longName);
    EXPECT_EQ(failed[2].reason, ZV_REASON_FAILED);
    // Once the wide list entry fails, FailedItemsUtf8 passes that error code back to the caller.
    testing_support::Engine().results["nichterfolgreich_StringW"] = ZV_ERR_CONTEXT;
    EXPECT_EQ(engine.FailedItemsUtf8(4, failed), ZV_ERR_CONTEXT);
}

// The item in work comes through the wide getter as it is, also a name Windows-1252 cannot spell and
// one longer than the first buffer; without it, through the narrow one.
TEST(EngineBindingTest, TheCurrentItemComesWholeAsUtf8) {
    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide);
        StartupFixture fixture(wide ? std::set<std::string>{} : std::set<std::string>{"holeaktuellendatennachrichtW_"});
        fixture.system.SetClipboard("C:\\Programme\\Orvanta\\zelvar.dll");
        fixture.Start("/TweakShredder/");
        ASSERT_TRUE(fixture.form);
        zelvar::Engine engine = fixture.form->State().WipeEngine;
        const std::string longName = "C:\\" + std::string(900, 'n') + "\xE4.txt";  // Windows-1252, as scripted
        for (const std::string& item : {std::string("C:\\d\\\xE4rger.txt"), longName}) {
            testing_support::Engine().current.item = item;
            std::string shown;
            EXPECT_EQ(engine.CurrentItemUtf8(1, shown), 0);
            // Both the wide and the narrow getter must yield the Windows-1252 item converted to
            // UTF-8, whatever its length.
            EXPECT_EQ(shown, text::Windows1252ToUtf8(item));
        }
    }
}

// Without AddDelItemW_, the UTF-8 add returns kMissingEntryPoint rather than taking another route.
// Without nichterfolgreich_StringW, the failed list is read through the narrow entry, and its
// bytes come back unchanged: the UTF-8 of the umlaut is not converted a second time.
TEST(EngineBindingTest, WithoutTheWideEntryPointsTheCallsSayMissingAndTheNarrowListIsRead) {
    StartupFixture fixture({"AddDelItemW_", "nichterfolgreich_StringW"});
    fixture.system.SetClipboard("C:\\Programme\\Orvanta\\zelvar.dll");
    fixture.Start("/TweakShredder/");
    ASSERT_TRUE(fixture.form);
    EXPECT_THAT(Texts(fixture.system), ElementsAre("!AddDelItemW_", "!nichterfolgreich_StringW"));
    zelvar::Engine engine = fixture.form->State().WipeEngine;
    EXPECT_EQ(engine.AddItemUtf8(1, "C:\\a.txt"), kMissingEntryPoint);
    testing_support::Engine().failedItems = {"C:\\\xC3\xA4.txt"};  // UTF-8 of a-umlaut
    std::vector<EngineFailure> failed;
    EXPECT_EQ(engine.FailedItemsUtf8(1, failed), 0);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].path, testing_support::Engine().failedItems[0]);
}

}  // namespace
}  // namespace zelvar
