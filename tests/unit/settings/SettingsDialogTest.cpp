// The settings dialog's design, how it opens, and its list, log-switch, log-file and help rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/unit/settings/SettingsDialogFixture.h"

namespace zelvar {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Reduces a list view to the text of each row's first cell, in row order, so a whole list of
// method names can be checked in one expectation. Each row must hold at least one cell, because
// front() is taken unchecked.
std::vector<std::string> FirstCells(const ui::ListView& list) {
    std::vector<std::string> cells;
    for (const auto& row : list.Rows()) cells.push_back(row.front());
    return cells;
}

std::vector<std::string> PageCaptions(const ui::PageControl& pages) {
    std::vector<std::string> captions;
    for (const ui::TabSheet* page : pages.Pages()) captions.push_back(page->Caption());
    return captions;
}

// The six controls that belong to the custom method's pass count, three per page. Label5,
// CSpinEdit1 and Button3 follow ListView1, and Label8, CSpinEdit2 and Button7 follow ListView2,
// the same pairing the list-rule test below uses.
std::vector<const ui::Control*> PassControls(const TForm2& d) {
    return {d.Label5.get(), d.CSpinEdit1.get(), d.Button3.get(), d.Label8.get(), d.CSpinEdit2.get(), d.Button7.get()};
}

// The controls that follow the log switch CheckBox1. Button5 and Button6 are left out because they
// stay enabled whatever the switch says.
std::vector<const ui::Control*> LogFields(const TForm2& d) {
    return {d.Edit1.get(), d.Button4.get(), d.RadioButton1.get(), d.RadioButton2.get()};
}

TEST_F(SettingsDialogTest, OpensWithTheDefaultsOfAnEmptyRegistry) {
    StartShredding();
    // Clearing the log before opening leaves only the dialog's own actions for the RegWrite check
    // at the end. That check shows that opening with an empty registry writes none of the defaults
    // back.
    system.ClearLog();
    Open([&](TForm2& d) {
        EXPECT_EQ(d.ClassName(), "TForm2");
        EXPECT_EQ(d.Caption(), "Einstellungen");
        EXPECT_EQ(d.Owner(), form.get());
        EXPECT_EQ(d.ClientWidth(), 466);
        EXPECT_EQ(d.ClientHeight(), 316);
        EXPECT_TRUE(d.PageControl1->ShowTabs());
        EXPECT_THAT(PageCaptions(*d.PageControl1), ElementsAre("Dateien und Ordner", "WipeFreeSpace", "Löschoptionen"));
        EXPECT_EQ(d.PageControl1->ActivePage(), d.TabSheet1.get());
        EXPECT_EQ(d.DefaultButton(), d.Button1.get());
        EXPECT_EQ(d.CancelButton(), d.Button2.get());
        EXPECT_EQ(d.Button1->Caption(), "&OK");
        EXPECT_EQ(d.Button2->Caption(), "&Abbrechen");

        // Both lists carry the same five entries in this order. With nothing stored, index 2 is
        // chosen on both pages, which is why Label4 and Label7 show kDoDLabel. Entry 1's text
        // carries the spin editors' default of 5 passes.
        const std::vector<std::string> methods = {
            "Schnelles Löschen mit einem Durchgang", "Benutzerdefiniertes Löschen - 5 Durchläufe", kDoDLabel,
            "US DoD 5220.22-M (8-306. / E, C and E) - 7 Durchgänge", kGutmannLabel};
        EXPECT_EQ(FirstCells(*d.ListView1), methods);
        EXPECT_EQ(FirstCells(*d.ListView2), methods);
        ASSERT_EQ(d.ListView1->Columns().size(), 1u);
        EXPECT_EQ(d.ListView1->Columns()[0].caption, "Löschmethoden für Dateien und Ordner");
        EXPECT_EQ(d.ListView1->Columns()[0].width, 330);
        EXPECT_EQ(d.ListView2->Columns()[0].caption, "Löschmethoden freien Speicherplatz überschreiben");
        EXPECT_EQ(d.ListView1->Selected(), 2);
        EXPECT_EQ(d.ListView2->Selected(), 2);
        EXPECT_EQ(d.Label4->Caption(), kDoDLabel);
        EXPECT_EQ(d.Label7->Caption(), kDoDLabel);
        EXPECT_EQ(d.CSpinEdit1->Value(), 5);
        EXPECT_EQ(d.CSpinEdit1->MinValue(), 1);
        EXPECT_EQ(d.CSpinEdit1->MaxValue(), 999);
        EXPECT_EQ(d.CSpinEdit2->Value(), 5);
        // Hidden because the default selection is entry 2, and only entry 1, the custom method,
        // shows them.
        for (const ui::Control* passControl : PassControls(d)) {
            EXPECT_FALSE(passControl->Visible()) << passControl->Name();
        }

        for (const ui::CheckBox* box : {d.CheckBox2.get(), d.CheckBox3.get(), d.CheckBox4.get(), d.CheckBox5.get(),
                                        d.CheckBox6.get(), d.CheckBox7.get()}) {
            EXPECT_TRUE(box->Checked()) << box->Name();
        }
        EXPECT_FALSE(d.CheckBox3->Enabled());
        EXPECT_EQ(d.CheckBox3->Caption(), "Dateinamen überschreiben");
        EXPECT_EQ(d.CheckBox5->Caption(), "freien Speicherplatz überschreiben (Master File Table Records)");

        EXPECT_THAT(d.ComboBox2->Items(),
                    ElementsAre("Bei keinen Fehlern Programm beenden, sonst Bericht anzeigen", "Bericht anzeigen",
                                "Abmelden", "PC ausschalten", "PC neu starten"));
        EXPECT_EQ(d.ComboBox2->ItemIndex(), 0);
        EXPECT_EQ(d.Edit1->Text(), "");
        EXPECT_FALSE(d.CheckBox1->Checked());
        EXPECT_TRUE(d.RadioButton1->Checked());
        EXPECT_FALSE(d.RadioButton2->Checked());
        // With the switch off by default, all four log fields start disabled while the open and
        // delete buttons stay usable.
        for (const ui::Control* logField : LogFields(d)) {
            EXPECT_FALSE(logField->Enabled()) << logField->Name();
        }
        EXPECT_TRUE(d.Button5->Enabled());
        EXPECT_TRUE(d.Button6->Enabled());

        EXPECT_EQ(d.Image1->Width(), 20);
        EXPECT_EQ(d.Image1->Height(), 20);
        EXPECT_EQ(d.Image1->GetCursor(), ui::Cursor::Hand);
        EXPECT_EQ(d.Label9->GetCursor(), ui::Cursor::Hand);
        EXPECT_EQ(d.Label9->Caption(), "Hilfe");
        EXPECT_TRUE(d.Label9->GetFont().underline);
        EXPECT_TRUE(d.Label1->GetFont().bold);
        EXPECT_EQ(d.GetFont().name, "Tahoma");
        EXPECT_EQ(d.GetColor(), ui::kColorWhite);
    });
    EXPECT_THAT(system.LogStartingWith("RegWrite"), IsEmpty());
}

TEST_F(SettingsDialogTest, OpensWithTheStoredSettings) {
    // Each character of maskfile and maskwipe sets one check box in order, '1' on and '0' off.
    // "01" gives CheckBox2 off and CheckBox3 on, and CheckBox4, with no character left for it, is
    // off. "101" gives CheckBox5 on, CheckBox6 off and CheckBox7 on.
    Preset("maskfile", "01");
    Preset("maskwipe", "101");
    Preset("FileShredMethod", "4");
    Preset("WipeShredMethod", "1");
    Preset("PassesPseudoWipe", "12");
    Preset("ActionAfterWork", "3");
    Preset("logshredder", "1");
    Preset("logfile", "C:\\Logs\\zelvar.log");
    Preset("logappend", "1");
    StartShredding();
    Open([&](TForm2& d) {
        EXPECT_FALSE(d.CheckBox2->Checked());
        EXPECT_TRUE(d.CheckBox3->Checked());
        EXPECT_FALSE(d.CheckBox4->Checked());  // beyond the stored text: off
        EXPECT_TRUE(d.CheckBox5->Checked());
        EXPECT_FALSE(d.CheckBox6->Checked());
        EXPECT_TRUE(d.CheckBox7->Checked());
        // The stored method numbers are used as list indices as they stand. "4" selects entry 4,
        // whose text goes to Label4, and "1" selects the custom entry on the wipe page.
        EXPECT_EQ(d.ListView1->Selected(), 4);
        EXPECT_EQ(d.Label4->Caption(), kGutmannLabel);
        EXPECT_EQ(d.ListView2->Selected(), 1);
        // The stored pass count 12 reaches only the wipe page's label and spin editor. Row 1 of
        // ListView1 keeps the default 5, so the two pages count their passes separately.
        EXPECT_EQ(d.Label7->Caption(), "Benutzerdefiniertes Löschen - 12 Durchläufe");
        EXPECT_EQ(d.ListView1->Rows()[1].front(), "Benutzerdefiniertes Löschen - 5 Durchläufe");
        EXPECT_EQ(d.CSpinEdit2->Value(), 12);
        EXPECT_TRUE(d.CSpinEdit2->Visible());  // the list rule ran when the dialog was shown
        EXPECT_FALSE(d.CSpinEdit1->Visible());
        EXPECT_EQ(d.ComboBox2->ItemIndex(), 3);
        EXPECT_EQ(d.Edit1->Text(), "C:\\Logs\\zelvar.log");
        EXPECT_TRUE(d.CheckBox1->Checked());
        // logappend "1" chooses RadioButton2 in place of the default RadioButton1, and logshredder
        // "1" has already enabled the log fields.
        EXPECT_TRUE(d.RadioButton2->Checked());
        EXPECT_FALSE(d.RadioButton1->Checked());
        EXPECT_TRUE(d.Edit1->Enabled());
        EXPECT_TRUE(d.Button4->Enabled());
    });
}

// The list rule on both pages, for every entry and for a cleared selection.
TEST_F(SettingsDialogTest, OnlyTheCustomMethodShowsThePassControls) {
    // Pointers to members let one loop body check both pages. For each page they name its list,
    // the label that echoes the chosen entry, and its three pass controls.
    struct Page {
        std::unique_ptr<ui::ListView> TForm2::*list;
        std::unique_ptr<ui::Label> TForm2::*chosen;
        std::unique_ptr<ui::Label> TForm2::*passLabel;
        std::unique_ptr<ui::SpinEdit> TForm2::*spin;
        std::unique_ptr<ui::Button> TForm2::*apply;
    };
    const Page pages[] = {
        {&TForm2::ListView1, &TForm2::Label4, &TForm2::Label5, &TForm2::CSpinEdit1, &TForm2::Button3},
        {&TForm2::ListView2, &TForm2::Label7, &TForm2::Label8, &TForm2::CSpinEdit2, &TForm2::Button7},
    };
    StartShredding();
    for (const Page& page : pages) {
        Open([&](TForm2& d) {
            ui::ListView& list = *(d.*page.list);
            // Entry 1 comes back after other entries to show that the pass controls reappear after
            // being hidden. -1 clears the selection, which must hide them too.
            for (int entry : {1, 0, 1, 2, 3, 1, 4, -1}) {
                // Kept so a cleared selection can be shown to leave the chosen label as it was,
                // while any real entry copies that row's first cell into it.
                const std::string before = (d.*page.chosen)->Caption();
                list.SelectFromUser(entry);
                const bool custom = entry == 1;
                EXPECT_EQ((d.*page.passLabel)->Visible(), custom) << list.Name() << " " << entry;
                EXPECT_EQ((d.*page.spin)->Visible(), custom) << list.Name() << " " << entry;
                EXPECT_EQ((d.*page.apply)->Visible(), custom) << list.Name() << " " << entry;
                EXPECT_EQ((d.*page.chosen)->Caption(), entry < 0 ? before : list.Rows()[entry].front());
            }
        });
    }
}

TEST_F(SettingsDialogTest, LogSwitchEnablesTheLogFieldsOnly) {
    StartShredding();
    Open([&](TForm2& d) {
        for (bool on : {true, false, true}) {
            // The switch starts off with an empty registry, so the three clicks toggle it on, off
            // and on. The loop's values are the states expected after each click.
            d.CheckBox1->Click();
            EXPECT_EQ(d.CheckBox1->Checked(), on);
            for (const ui::Control* field : LogFields(d)) {
                EXPECT_EQ(field->Enabled(), on) << field->Name();
            }
            EXPECT_TRUE(d.Button5->Enabled());
            EXPECT_TRUE(d.Button6->Enabled());
        }
    });
}

// The log is opened from the stored logfile value. After the switch is turned on and Edit1 changed
// to neu.log, Button5 still hands the shell alt.log in a single open call, with no parameters and
// the application's window as owner.
TEST_F(SettingsDialogTest, OpenLogOpensTheStoredPathNotTheEditedOne) {
    Preset("logfile", "C:\\Logs\\alt.log");
    StartShredding();
    Open([&](TForm2& d) {
        d.CheckBox1->Click();
        d.Edit1->SetText("C:\\Logs\\neu.log");
        d.Button5->Click();
    });
    ASSERT_EQ(system.ShellExecuteCalls().size(), 1u);
    const os::ShellExecuteCall& call = system.ShellExecuteCalls().front();
    EXPECT_EQ(call.verb, "open");
    EXPECT_EQ(call.file, "C:\\Logs\\alt.log");
    EXPECT_EQ(call.parameters, "");
    EXPECT_EQ(call.showCommand, 5);  // SW_SHOW
    EXPECT_EQ(call.owner, application->Handle());
}

// With no stored log path, Button5 makes no shell call at all, even with text typed into Edit1.
TEST_F(SettingsDialogTest, OpenLogWithoutAStoredPathAsksTheShellNothing) {
    StartShredding();
    Open([&](TForm2& d) {
        d.Edit1->SetText("C:\\Logs\\neu.log");
        d.Button5->Click();
    });
    EXPECT_THAT(system.ShellExecuteCalls(), IsEmpty());
}

TEST_F(SettingsDialogTest, ChoosingALogFileFillsTheFieldOnlyWhenConfirmed) {
    // A nullopt answer is the file dialog closed without a choice, which leaves the stored path in
    // the field. A path answer replaces the field's text.
    const struct {
        std::optional<std::string> answer;
        std::string field;
    } cases[] = {
        {std::nullopt, "C:\\Logs\\alt.log"},
        {"D:\\Protokoll\\neu.log", "D:\\Protokoll\\neu.log"},
    };
    Preset("logfile", "C:\\Logs\\alt.log");
    Preset("logshredder", "1");
    StartShredding();
    for (const auto& c : cases) {
        int asked = 0;
        // Counts the dialog's requests, so each case shows that one click on Button4 asks exactly
        // once.
        application->onOpenFileDialog = [&] {
            ++asked;
            return c.answer;
        };
        system.ClearLog();
        Open([&](TForm2& d) {
            d.Button4->Click();
            EXPECT_EQ(d.Edit1->Text(), c.field);
            // Button2 is the cancel button, so even a chosen file is not kept. After the dialog
            // closes, no registry write was logged, and both the stored value and the main form's
            // option still hold alt.log.
            d.Button2->Click();
        });
        EXPECT_EQ(asked, 1);
        EXPECT_THAT(system.LogStartingWith("RegWrite"), IsEmpty());
        EXPECT_EQ(Stored("logfile"), "C:\\Logs\\alt.log");
        EXPECT_EQ(form->State().Options.LogFileName, "C:\\Logs\\alt.log");
    }
}

TEST_F(SettingsDialogTest, DeleteLogShredsTheStoredFileOnlyWhenItExists) {
    const std::string logFile = "C:\\Logs\\zelvar.log";
    for (bool exists : {false, true}) {
        SCOPED_TRACE(exists);
        // The engine is reset and wired to the fake file system on every round, and its call list
        // is cleared after StartShredding. That way only the calls Button6 causes are seen.
        testing_support::ResetEngine();
        testing_support::Engine().files = &system;
        Preset("logfile", logFile);
        if (exists) system.AddFile(logFile, "Protokoll");
        StartShredding();
        testing_support::Engine().calls.clear();
        Open([&](TForm2& d) {
            d.Edit1->SetText("C:\\Logs\\anderes.log");  // not confirmed: the stored file counts
            d.Button6->Click();
        });
        const std::string context = std::to_string(form->State().LogShredContext);
        if (exists) {
            // The expected engine call takes the main form's LogShredContext and ends with the
            // path's length plus one: 18 + 1 = 19 for C:\Logs\zelvar.log.
            EXPECT_THAT(testing_support::Engine().calls, testing::Contains("AddDelItemW_ " + context + " " + logFile +
                                                                           " " + std::to_string(logFile.size() + 1)));
            EXPECT_FALSE(system.FileExists(logFile));
        } else {
            EXPECT_THAT(testing_support::Engine().calls, IsEmpty());
        }
        EXPECT_TRUE(system.MessageBoxes().empty());
        // Released so the next round's StartShredding builds a new form and application.
        form.reset();
        application.reset();
    }
}

TEST_F(SettingsDialogTest, CentredOnTheMainFormAndKeptOnTheScreen) {
    // The expected positions put the main form's top-left at the pointer and centre the dialog on
    // it. Left is 100 + (484 - 472) / 2 = 106, and top is 100 + (262 - 341) / 2 = 100 - 39 = 61,
    // as integer division truncates toward zero. In the second case top is held at 0 rather than
    // -39.
    const struct {
        os::Point pointer;
        int left, top;
    } cases[] = {
        {{100, 100}, 100 + (484 - 472) / 2, 100 + (262 - 341) / 2},
        {{0, 0}, (484 - 472) / 2, 0},  // centred it would start above the screen
    };
    for (const auto& c : cases) {
        system.SetCursorPos(c.pointer);
        StartShredding();
        Open([&](TForm2& d) {
            EXPECT_EQ(d.OuterWidth(), 472);
            EXPECT_EQ(d.OuterHeight(), 341);
            EXPECT_EQ(form->OuterWidth(), 484);
            EXPECT_EQ(form->OuterHeight(), 262);
            EXPECT_EQ(d.Left(), c.left);
            EXPECT_EQ(d.Top(), c.top);
        });
        form.reset();
        application.reset();
    }
}

// Globals because RecordHelp is handed over as a plain function pointer and cannot capture. The
// help test clears them after StartShredding, so only the dialog's requests are recorded.
std::vector<std::string> helpTopics;
std::vector<std::string> helpFiles;

// Registered below as HtmlHelpA of a fake HHCTRL.OCX. It records each request's help file and
// reads the topic name from data, which the caller passes as a pointer to a C string.
os::WindowId ZV_WINAPI RecordHelp(os::WindowId, const char* file, unsigned command, std::uintptr_t data) {
    EXPECT_EQ(command, 0u);  // HH_DISPLAY_TOPIC
    helpFiles.push_back(file);
    helpTopics.push_back(reinterpret_cast<const char*>(data));
    return 0;
}

TEST_F(SettingsDialogTest, HelpShowsTheTopicOfThePageInFront) {
    system.RegisterLibrary("HHCTRL.OCX", {{"HtmlHelpA", os::FakeOs::Fn(&RecordHelp)}});
    system.AddFile(std::string(testing_support::kInstallFolder) + "\\OrvantaHilfedatei.chm", "help");
    StartShredding();
    helpTopics.clear();
    helpFiles.clear();
    Open([&](TForm2& d) {
        // Pages come to the front in the order 2, 3, 1, and both the icon and the Hilfe label ask
        // for help each time, so two topics are expected per page. TabSheet2 gives
        // wipefreespace.htm, and TabSheet3 and TabSheet1 give fast.htm.
        for (ui::TabSheet* page : {d.TabSheet2.get(), d.TabSheet3.get(), d.TabSheet1.get()}) {
            d.PageControl1->SelectPageFromUser(page);
            d.Image1->Click();
            d.Label9->Click();
        }
    });
    EXPECT_THAT(helpTopics,
                ElementsAre("wipefreespace.htm", "wipefreespace.htm", "fast.htm", "fast.htm", "fast.htm", "fast.htm"));
    ASSERT_FALSE(helpFiles.empty());
    EXPECT_THAT(helpFiles.front(), HasSubstr("OrvantaHilfedatei.chm"));
}

}  // namespace
}  // namespace zelvar
