// What the settings dialog stores: "Übernehmen", OK with its order and its effect on the main form, and closing without
// OK.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/settings/SettingsDialogFixture.h"
#include "tests/unit/support/U8.h"

namespace zelvar {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// "Übernehmen" stores the custom pass count at once. Cancelling afterwards neither takes it back
// nor resolves the method again.
TEST_F(SettingsDialogTest, AppliedPassCountsSurviveACancelledDialog) {
    // Pointers to members let one body run against both pages. Each row names its list, spin edit,
    // apply button, chosen label and the option field the count lands in.
    const struct {
        const char* valueName;
        std::unique_ptr<ui::ListView> TForm2::*list;
        std::unique_ptr<ui::SpinEdit> TForm2::*spin;
        std::unique_ptr<ui::Button> TForm2::*apply;
        std::unique_ptr<ui::Label> TForm2::*chosen;
        std::int32_t ShredderOptions::*option;
    } pages[] = {
        {"PassesPseudoFiles", &TForm2::ListView1, &TForm2::CSpinEdit1, &TForm2::Button3, &TForm2::Label4,
         &ShredderOptions::PassesPseudoFiles},
        {"PassesPseudoWipe", &TForm2::ListView2, &TForm2::CSpinEdit2, &TForm2::Button7, &TForm2::Label7,
         &ShredderOptions::PassesPseudoWipe},
    };
    const std::string custom12 = "Benutzerdefiniertes Löschen - 12 Durchläufe";
    for (const auto& page : pages) {
        SCOPED_TRACE(page.valueName);
        // Each page starts a fresh task, and the form and application are reset at the end of the
        // loop, so the next page begins with a new dialog.
        StartShredding();
        const std::string caption = form->Caption();
        // Clears the log so WrittenNames sees only the writes made while the dialog is open.
        system.ClearLog();
        Open([&](TForm2& d) {
            (d.*page.list)->SelectFromUser(1);
            (d.*page.spin)->SetText("12");
            (d.*page.apply)->Click();
            EXPECT_EQ((d.*page.list)->Rows()[1].front(), custom12);
            EXPECT_EQ((d.*page.list)->Selected(), 1);
            EXPECT_EQ((d.*page.chosen)->Caption(), custom12);
            d.Button2->Click();
            EXPECT_EQ(d.ModalResult(), ui::kModalCancel);
        });
        // Exactly one value is written: the applied pass count. Nothing else is written, because
        // the dialog is then cancelled.
        EXPECT_THAT(WrittenNames(), ElementsAre(page.valueName));
        EXPECT_EQ(Stored(page.valueName), "12");
        EXPECT_EQ(form->State().Options.*page.option, 12);
        EXPECT_EQ(form->Caption(), caption);  // the method is resolved again only after OK
        // Reopening shows the applied count again, both in the custom row and in the spin edit.
        Open([&](TForm2& d) {
            EXPECT_EQ((d.*page.list)->Rows()[1].front(), custom12);
            EXPECT_EQ((d.*page.spin)->Value(), 12);
        });
        form.reset();
        application.reset();
    }
}

TEST_F(SettingsDialogTest, PassCountIsKeptWithinItsRange) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"0", "1"}, {"1000", "999"}, {"abc", "1"}, {"999", "999"}, {"1", "1"}};
    // One task serves every case; each case opens the dialog afresh and stores with the file
    // page's apply button.
    StartShredding();
    for (const auto& c : cases) {
        Open([&](TForm2& d) {
            d.CSpinEdit1->SetText(c.typed);
            d.Button3->Click();
        });
        EXPECT_EQ(Stored("PassesPseudoFiles"), c.stored) << c.typed;
    }
}

TEST_F(SettingsDialogTest, OkStoresEverySettingInItsOrder) {
    // Presets a log file so that the typed path replaces a stored one.
    Preset("logfile", "C:\\Logs\\alt.log");
    StartShredding();
    system.ClearLog();
    Open([&](TForm2& d) {
        d.CheckBox4->Click();  // "Alternate Data Streams" off
        d.CheckBox6->Click();
        d.ListView2->SelectFromUser(3);
        d.ListView1->SelectFromUser(0);
        d.ComboBox2->Select(4);
        d.CheckBox1->Click();
        d.Edit1->SetText("D:\\Protokoll\\zelvar.log");
        d.RadioButton2->Click();
        // Enter acts as OK and closes the dialog with kModalOk.
        d.DialogKey(ui::kKeyEnter);
        EXPECT_EQ(d.ModalResult(), ui::kModalOk);
    });
    // OK writes these nine values in this order. The pass counts are not among them, so
    // PassesPseudoFiles stays unstored.
    EXPECT_THAT(WrittenNames(),
                ElementsAre("maskfile", "maskwipe", "WipeShredMethod", "FileShredMethod", "ActionAfterWork",
                            "logshredder", "logfile", "logappend", "verifylastpass"));
    // Clicking CheckBox4 turned the third file box off, giving "110". Clicking CheckBox6 turned
    // the middle wipe box off, giving "101".
    EXPECT_EQ(Stored("maskfile"), "110");
    EXPECT_EQ(Stored("maskwipe"), "101");
    EXPECT_EQ(Stored("WipeShredMethod"), "3");
    EXPECT_EQ(Stored("FileShredMethod"), "0");
    EXPECT_EQ(Stored("ActionAfterWork"), "4");
    EXPECT_EQ(Stored("logshredder"), "1");
    EXPECT_EQ(Stored("logfile"), "D:\\Protokoll\\zelvar.log");
    EXPECT_EQ(Stored("logappend"), "1");
    // verifylastpass is written even though it was left untouched.
    EXPECT_EQ(Stored("verifylastpass"), "0");
    EXPECT_EQ(Stored("PassesPseudoFiles"), std::nullopt);

    const ShredderOptions& options = form->State().Options;
    EXPECT_EQ(options.WipeShredMethod, 3);
    EXPECT_EQ(options.FileShredMethod, 0);
    EXPECT_EQ(options.ActionAfterWork, 4);
    EXPECT_TRUE(options.LogEnabled);
    EXPECT_TRUE(options.LogAppend);
    EXPECT_EQ(options.LogFileName, "D:\\Protokoll\\zelvar.log");
    // Method resolution re-read the masks just written.
    EXPECT_EQ(options.FileOptionFlags, 0x03);
    EXPECT_EQ(options.WipeOptionFlags, 0xA0);
}

// The log file's folder may have any name: chosen, stored, read at the next start and shown again exactly;
// a path an earlier version stored through the ANSI call reads as it was.
TEST_F(SettingsDialogTest, TheLogPathKeepsEveryCharacterAndAnOldValueStillReads) {
    // The name mixes scripts and an emoji, which no single code page can hold.
    const std::string path = testing_support::U8(u8"D:\\Журнал 😀\\Αρχείο 文件.log");
    StartShredding();
    Open([&](TForm2& d) {
        d.Edit1->SetTextUtf8(path);
        d.Button1->Click();
    });
    // RegReadText must return the full UTF-8 text that was stored.
    EXPECT_EQ(system.RegReadText(os::RegRoot::CurrentUser, kOptionsKey, "logfile"), path);
    EXPECT_EQ(form->State().Options.LogFileName, path);
    Open([&](TForm2& d) { EXPECT_EQ(d.Edit1->TextUtf8(), path); });

    // Each case writes the value one way before a fresh start. The first uses SetRegText; the
    // second uses the narrow SetRegString and must still read back as the UTF-8 text below.
    const struct {
        std::function<void(os::FakeOs&)> store;
        std::string read;
    } cases[] = {
        {[&](os::FakeOs& s) { s.SetRegText(os::RegRoot::CurrentUser, kOptionsKey, "logfile", path); }, path},
        {[](os::FakeOs& s) { s.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, "logfile", "C:\\Lösch €.log"); },
         testing_support::U8(u8"C:\\Lösch €.log")},
    };
    for (const auto& c : cases) {
        // A separate fixture per case, so each start sees only what that case stored.
        testing_support::StartupFixture next;
        c.store(next.system);
        next.system.AddFile(kShredObject, "x");
        next.system.SetClipboard(kShredObject);
        next.Start("/TweakShredder/");
        ASSERT_TRUE(next.form);
        EXPECT_EQ(next.form->State().Options.LogFileName, c.read);
    }
}

// "Letzten Durchgang prüfen": off when nothing is stored, stored as a switch of its own, shown again
// as stored, and handed to the engine as its read-back bit in both flag bytes (and no other bit).
TEST_F(SettingsDialogTest, TheReadBackOfTheLastPassIsStoredReadAndHandedToTheEngine) {
    StartShredding();
    EXPECT_FALSE(form->State().Options.VerifyLastPass);
    // With all three file boxes on and no read-back, the file flags are 0x07.
    EXPECT_EQ(form->State().Options.FileOptionFlags, 0x07);
    Open([&](TForm2& d) {
        EXPECT_EQ(d.CheckBox8->Caption(), "Letzten Durchgang prüfen");
        EXPECT_FALSE(d.CheckBox8->Checked());
        d.CheckBox8->Click();
        d.Button1->Click();
    });
    EXPECT_EQ(Stored("verifylastpass"), "1");
    const ShredderOptions& options = form->State().Options;
    EXPECT_TRUE(options.VerifyLastPass);
    // Read-back adds 0x10 to each flag byte: file 0x07 becomes 0x17 and wipe 0xE0 becomes 0xF0.
    EXPECT_EQ(options.FileOptionFlags, 0x17);
    EXPECT_EQ(options.WipeOptionFlags, 0xF0);
    Open([&](TForm2& d) {
        EXPECT_TRUE(d.CheckBox8->Checked());
        d.CheckBox8->Click();
        d.Button1->Click();
    });
    EXPECT_EQ(Stored("verifylastpass"), "0");
    EXPECT_EQ(form->State().Options.FileOptionFlags, 0x07);
    EXPECT_EQ(form->State().Options.WipeOptionFlags, 0xE0);
}

TEST_F(SettingsDialogTest, OkNamesTheNewMethodInTheCaptionAndTheQuestion) {
    const struct {
        int fileMethod;
        int wipeMethod;
        const char* passes;  // applied with "Übernehmen" first, if given
        std::string label;
        int engineCode;
        int passCount;
    } cases[] = {
        {4, 2, nullptr, kGutmannLabel, 1, 35},
        {0, 2, nullptr, "Schnelles Löschen mit einem Durchgang", 4, 1},
        {1, 2, "12", "Benutzerdefiniertes Löschen, 12 Durchgänge", 4, 12},
        {2, 4, nullptr, kDoDLabel, 3, 3},  // the free-space method does not name a shredding task
    };
    StartShredding();
    // Before any change, the question names the label of file method 2, the fallback index when
    // nothing is stored.
    ASSERT_EQ(Text("Memo1"), FileQuestion(kDoDLabel));
    for (const auto& c : cases) {
        Open([&](TForm2& d) {
            d.ListView1->SelectFromUser(c.fileMethod);
            d.ListView2->SelectFromUser(c.wipeMethod);
            // The custom count is applied before OK, so the label and pass count show 12 rather
            // than the stored count.
            if (c.passes) {
                d.CSpinEdit1->SetText(c.passes);
                d.Button3->Click();
            }
            d.Button1->Click();
        });
        EXPECT_EQ(form->Caption(), c.label);
        EXPECT_EQ(Text("Memo1"), FileQuestion(c.label));
        // Example: the 35-pass method maps to engine code 1, while the quick and custom methods
        // both use code 4 with their own pass counts.
        EXPECT_EQ(form->State().Method.EngineMethodCode, c.engineCode);
        EXPECT_EQ(form->State().Method.PassCount, c.passCount);
    }
}

TEST_F(SettingsDialogTest, RecycleBinTaskKeepsItsQuestionWithTheNewMethod) {
    // Three items at start; the count is raised to four before the dialog opens, so a question
    // naming four proves OK counted again.
    system.SetRecycleBin('C', os::RecycleBinInfo{3, 300});
    Start("/recyclebin");
    ASSERT_TRUE(form);
    form->SetSettingsDialog(ShowSettingsDialog);
    system.SetRecycleBin('C', os::RecycleBinInfo{4, 400});  // counted again, not remembered
    Open([&](TForm2& d) {
        d.ListView1->SelectFromUser(4);
        d.Button1->Click();
    });
    EXPECT_EQ(form->Caption(), kGutmannLabel);
    EXPECT_EQ(Text("Memo1"), std::string("Sind Sie sicher, dass Sie den Papierkorb (Inhalt 4 Elemente) mit der "
                                         "Methode \"") +
                                 kGutmannLabel + "\" leeren wollen?");
}

// A list (or the action box) without a chosen entry keeps what is stored for it.
TEST_F(SettingsDialogTest, OkWithoutAChosenEntryKeepsTheStoredValue) {
    const struct {
        const char* valueName;
        const char* stored;
        std::function<void(TForm2&)> clear;
    } cases[] = {
        {"FileShredMethod", "3", [](TForm2& d) { d.ListView1->SelectFromUser(-1); }},
        {"WipeShredMethod", "0", [](TForm2& d) { d.ListView2->SelectFromUser(-1); }},
        {"FileShredMethod", "7", [](TForm2&) {}},  // out of range: nothing is selected on opening
        {"ActionAfterWork", "9", [](TForm2&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.valueName + std::string(" ") + c.stored);
        Preset(c.valueName, c.stored);
        StartShredding();
        Open([&](TForm2& d) {
            c.clear(d);
            d.Button1->Click();
        });
        EXPECT_EQ(Stored(c.valueName), c.stored);
        form.reset();
        application.reset();
        // Resets the value to empty, so it falls back to its default in the cases that follow.
        system.SetRegString(os::RegRoot::CurrentUser, kOptionsKey, c.valueName, "");
    }
}

TEST_F(SettingsDialogTest, ClosingWithoutOkStoresNothing) {
    const struct {
        const char* way;
        std::function<void(TForm2&)> close;
    } ways[] = {
        {"Abbrechen", [](TForm2& d) { d.Button2->Click(); }},
        {"Escape", [](TForm2& d) { d.DialogKey(ui::kKeyEscape); }},
        {"window closed", [](TForm2& d) { d.Close(); }},
    };
    StartShredding();
    // The options, caption and question are snapshotted before any way of closing, so every close
    // is compared with the same state.
    const ShredderOptions before = form->State().Options;
    const std::string caption = form->Caption();
    const std::string question = Text("Memo1");
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        system.ClearLog();
        Open([&](TForm2& d) {
            d.ListView1->SelectFromUser(4);
            d.ListView2->SelectFromUser(0);
            d.CheckBox2->Click();
            d.CheckBox7->Click();
            d.ComboBox2->Select(2);
            d.CheckBox1->Click();
            d.Edit1->SetText("C:\\neu.log");
            w.close(d);
            EXPECT_EQ(d.ModalResult(), ui::kModalCancel);
        });
        // No write at all may happen, whichever way the dialog was closed.
        EXPECT_THAT(system.LogStartingWith("RegWrite"), IsEmpty());
        EXPECT_EQ(form->State().Options.FileShredMethod, before.FileShredMethod);
        EXPECT_EQ(form->State().Options.WipeShredMethod, before.WipeShredMethod);
        EXPECT_EQ(form->State().Options.ActionAfterWork, before.ActionAfterWork);
        EXPECT_EQ(form->State().Options.LogEnabled, before.LogEnabled);
        EXPECT_EQ(form->State().Options.LogFileName, before.LogFileName);
        EXPECT_EQ(form->Caption(), caption);
        EXPECT_EQ(Text("Memo1"), question);
    }
}

}  // namespace
}  // namespace zelvar
