// Binding the engine by name: messages for what is missing, and no call through a missing entry.
#include "tests/unit/support/StartupFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zelvar {
namespace {

using testing::ElementsAre;
using testing_support::Engine;
using testing_support::StartupFixture;

std::vector<std::string> Texts(const os::FakeOs& system) {
    std::vector<std::string> texts;
    for (const os::MessageBoxCall& box : system.MessageBoxes()) texts.push_back(box.text);
    return texts;
}

TEST(EngineBindingTest, MissingEntryPointsAreReportedAndStartUpGoesOn) {
    StartupFixture fixture({"beginne_", "istaktiv_", "Init_", "nichterfolgreich_Count"});
    fixture.system.SetClipboard("C:\\Programme\\Orvanta\\zelvar.dll");
    fixture.Start("/TweakShredder/");
    ASSERT_TRUE(fixture.form);
    EXPECT_THAT(Texts(fixture.system), ElementsAre("!myInit_", "!beginne_", "!myistaktiv_", "!nichterfolgreich_Count",
                                                   "!myInit_"));
    const os::MessageBoxCall& box = fixture.system.MessageBoxes().front();
    EXPECT_EQ(box.kind, os::MessageBoxKind::MessageBox);
    EXPECT_EQ(box.style, os::kMbOk);
    EXPECT_EQ(fixture.form->WipeEngine.Start(1), kMissingEntryPoint);
    EXPECT_FALSE(fixture.application->Terminated());
}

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

TEST(EngineBindingTest, ItemsArePassedWithTheirLengthPlusOne) {
    StartupFixture fixture;
    fixture.system.SetClipboard("C:\\Programme\\Orvanta\\zelvar.dll");
    fixture.Start("/TweakShredder/");
    ASSERT_TRUE(fixture.form);
    EXPECT_EQ(fixture.form->WipeEngine.AddDelItem(7, "C:\\ä.txt"), 0);
    EXPECT_EQ(fixture.form->WipeEngine.DeleteFolder("C:\\Leer"), 0);
    EXPECT_EQ(Engine().calls[Engine().calls.size() - 2], "AddDelItem_ 7 C:\\ä.txt 9");
    EXPECT_EQ(Engine().calls.back(), "loescheordner_ C:\\Leer 8 0");
}

}  // namespace
}  // namespace zelvar
