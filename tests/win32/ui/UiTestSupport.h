// A sample form with one control of each kind, laid out like the wizard's pages, and the fixture that shows it.
#pragma once

// The system services come before <windows.h>, whose A/W macros would rename some of their methods.
#include "platform/os/SystemOs.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Widgets.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#undef LoadLibrary

namespace uitest {

// Casts the widget's opaque handle to an HWND, so the tests can drive and inspect the real window
// with Win32 calls.
inline HWND Hwnd(const ui::Control& control) { return reinterpret_cast<HWND>(control.Handle()); }

// Reads the title through the ANSI call into a 1024-char buffer. The size passed includes the
// terminator, so longer text comes back cut to 1023 characters.
inline std::string WindowText(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// A dialog border with a help button, shared by SampleForm, the tabbed form and the modal dialog
// so that each is built with the same frame.
inline ui::FormStyle WizardStyle() {
    ui::FormStyle style;
    style.border = ui::BorderStyle::Dialog;
    style.helpButton = true;
    return style;
}

// Builds a two-page form: its controls sit on sheet1 and sheet2, and two buttons sit on the form
// itself below the page control. Members are constructed in declaration order, so each parent
// (form, pages, sheets, strip) exists before the controls that name it. The constructor body then
// only sets captions, bounds and contents.
class SampleForm : public ui::Form {
public:
    explicit SampleForm(ui::Application& application)
        : Form(application, nullptr, "Form1", "TZelvarTestForm", WizardStyle()) {
        SetCaption("Sicheres Löschen bestätigen");
        SetColor(ui::kColorWhite);
        SetPosition(40, 40);
        SetClientSize(478, 237);
        // The page control gets its size after its pages exist: the pages must follow it.
        pages.SetBounds(8, 0, 449, 209);
        // sheet1 is the page shown first. Tests that need sheet2's controls switch to it
        // themselves.
        pages.SetActivePage(&sheet1);
        LayOutFirstPage();
        LayOutSecondPage();
        button1.SetCaption("&Ja");
        button1.SetBounds(226, 211, 75, 23);
        button2.SetCaption("&Nein");
        button2.SetBounds(306, 211, 75, 23);
        // Enter goes to button1 and Escape to button2. The key tests expect "1" and "2" from
        // these.
        SetDefaultButton(&button1);
        SetCancelButton(&button2);
    }

    ui::PageControl pages{this, "PageControl1"};
    ui::TabSheet sheet1{&pages, "TabSheet1"};
    ui::TabSheet sheet2{&pages, "TabSheet2"};
    ui::Image picture{&sheet1, "Image1"};
    ui::Label title{&sheet1, "Label27"};
    ui::Memo question{&sheet1, "Memo1"};
    ui::Label fileLabel{&sheet1, "Label1"};
    ui::Memo file{&sheet1, "Memo2", false};
    ui::ProgressBar progress{&sheet1, "ProgressBar1"};
    ui::Edit password{&sheet1, "Edit1"};
    ui::CheckBox mask{&sheet1, "CheckBox1"};
    ui::RadioButton split{&sheet1, "RadioButton1"};
    ui::RadioButton join{&sheet1, "RadioButton2"};
    ui::ComboBox algorithm{&sheet1, "ComboBox1"};
    ui::ComboBoxEx sizes{&sheet1, "ComboBoxEx2"};
    ui::SpinEdit pieces{&sheet1, "CSpinEdit6"};
    ui::ListView methods{&sheet2, "ListView1"};
    ui::Animate clip{&sheet2, "Animate1"};
    ui::Panel strip{&sheet2, "Panel1"};
    ui::Label summary{&strip, "Label31"};
    ui::Label helpLink{&sheet2, "HelpLink"};  // a name without a number: the backend numbers it
    ui::Memo report{&sheet2, "Memo8", true, ui::ScrollBars::Both};
    ui::Button button1{this, "Button1"};
    ui::Button button2{this, "Button2"};

private:
    // Fills sheet1 with one control of each input kind and a known starting state. mask and split
    // start checked while join is left unset. Each combo starts on its first item, and the spin
    // edit starts at 2 within 2..1000.
    void LayOutFirstPage() {
        picture.SetBounds(8, 8, 49, 57);
        picture.SetPicture("TESTPICTURE");
        // Starts from the label's current font and changes only bold, height and color, so its
        // other settings stay as they were.
        ui::Font heading = title.GetFont();
        heading.bold = true;
        heading.pixelHeight = 13;
        heading.color = ui::kColorSilver;
        title.SetFont(heading);
        title.SetTransparent(true);
        title.SetCaption("Sicheres Löschen bestätigen");
        title.SetBounds(70, 10, 300, 16);
        question.SetColor(ui::kColorWhite);
        question.SetLines({"Wollen Sie die 2 Objekte sicher löschen?", "Methode: Gutmann"});
        question.SetBounds(70, 32, 360, 40);
        fileLabel.SetCaption("Datei");
        fileLabel.SetBounds(8, 84, 40, 14);
        file.SetReadOnly(true);
        file.SetText("C:\\Daten\\brief.txt");
        file.SetBounds(60, 84, 370, 14);
        progress.SetBounds(60, 104, 370, 16);
        password.SetBounds(60, 126, 120, 21);
        password.SetPasswordChar('*');
        mask.SetCaption("Passworteingabe verschlüsseln");
        mask.SetChecked(true);
        mask.SetBounds(190, 128, 220, 17);
        split.SetCaption("Dateien aufsplitten");
        split.SetChecked(true);
        split.SetBounds(8, 154, 160, 17);
        join.SetCaption("Dateien wieder zusammensetzen");
        join.SetBounds(180, 154, 220, 17);
        algorithm.SetItems({"Rijndael"});
        algorithm.SetItemIndex(0);
        algorithm.SetBounds(8, 180, 120, 21);
        sizes.SetItems({"1.44 MB", "100 MB", "700 MB"});
        sizes.SetItemIndex(0);
        sizes.SetBounds(140, 180, 120, 21);
        pieces.SetRange(2, 1000);
        pieces.SetValue(2);
        pieces.SetBounds(272, 180, 60, 21);
    }

    // Fills sheet2 with a two-column list whose third row (index 2) is selected, an animation
    // area, a colored strip, the help label and a read-only report. The summary label's bounds are
    // relative to the strip it lies on.
    void LayOutSecondPage() {
        methods.SetColumns({{"Löschmethoden für Dateien und Ordner", 330}, {"Durchläufe", 80}});
        methods.SetRows({{"Einfaches Überschreiben", "1"}, {"Benutzerdefiniert", "5"}, {"Gutmann", "35"}});
        methods.SetSelected(2);
        methods.SetBounds(8, 8, 430, 90);
        clip.SetBounds(8, 100, 300, 60);
        strip.SetColor(0x00E0FFFF);
        // The strip spans the page control's full width of 449, set in the constructor.
        strip.SetBounds(0, 164, 449, 20);
        summary.SetCaption("Zusammenfassung");
        summary.SetBounds(8, 2, 200, 16);
        helpLink.SetCaption("Hilfe");
        helpLink.SetBounds(320, 100, 40, 14);
        report.SetReadOnly(true);
        report.SetBounds(8, 186, 430, 20);
    }
};

// Each test gets its own application on the real system services and an empty message queue.
class UiTest : public ::testing::Test {
protected:
    // Empties the queue before anything else, then skips the test when the application got no
    // window handle. GTEST_SKIP only returns from this function, so a subclass must check
    // IsSkipped() after calling it.
    void SetUp() override {
        DrainQueue();
        if (!app_.Handle()) GTEST_SKIP() << "no display: Wine cannot create windows here";
    }
    // Drains again so nothing this test left queued is dispatched by the next one.
    void TearDown() override { DrainQueue(); }

    // Leaves nothing (not even a quit of an earlier test) for the next test's loops.
    static void DrainQueue() {
        MSG msg;
        // Removes every message for any window of this thread, and thread messages, without
        // dispatching them, until PeekMessage finds none.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // system_ is declared above app_ because app_ is built from *system_ and members are
    // constructed in declaration order.
    std::unique_ptr<os::Os> system_ = os::CreateSystemOs();
    ui::Application app_{*system_};
};

}  // namespace uitest
