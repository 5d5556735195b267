// The design of the split pages.
#include "zelvar/shell/Unit1.h"

#include "zelvar/shell/PageDesign.h"

namespace zelvar {

// Builds the split task's three option pages and its progress page on the frame's page control;
// `page` is reused for each new page so that every widget below is made as a child of the page
// just created, at fixed coordinates.
void TForm1::BuildSplitPages() {
    TabSheet8 = NewPage(*frame_->PageControl1, "TabSheet8");
    ui::TabSheet* page = TabSheet8.get();
    Label29 = Heading(page, "Label29", "Dateien splitten oder zusammensetzen");
    Memo7 = TextBox(page, "Memo7", {8, 32, 433, 64});
    Label28 = Make<ui::Label>(page, "Label28", {8, 104, 300, 14}, "Aktion bestimmen");
    RadioButton1 = Make<ui::RadioButton>(page, "RadioButton1", {8, 124, 300, 17}, "Dateien aufsplitten");
    RadioButton2 = Make<ui::RadioButton>(page, "RadioButton2", {8, 146, 300, 17}, "Dateien wieder zusammensetzen");
    CheckBox4 = Make<ui::CheckBox>(page, "CheckBox4", {8, 176, 300, 17}, "Originaldateien vernichten");
    // Splitting is the action that is already chosen when the first split page is shown.
    RadioButton1->SetChecked(true);

    TabSheet9 = NewPage(*frame_->PageControl1, "TabSheet9");
    page = TabSheet9.get();
    Label106 = Heading(page, "Label106", "Splitoptionen");
    RadioButton12 = Make<ui::RadioButton>(page, "RadioButton12", {8, 40, 180, 17}, "Aufspalten nach Größe");
    // The item order is the selection index: six preset sizes, then the three user-defined
    // entries, which ask for a size in bytes, KB and MB.
    ComboBoxEx2 = Make<ui::ComboBoxEx>(page, "ComboBoxEx2", {200, 37, 220, 200});
    ComboBoxEx2->SetItems({"3,5 Floppy (1.38 MB)", "5,25 Floppy (1.18 MB)", "Zip 100 (95.7 MB)", "Zip 250 (245.5 MB)",
                           "CD-Rom (74 Min)", "CD-Rom (80 Min)", "Benutzerdefiniert in Bytes",
                           "Benutzerdefiniert in KB", "Benutzerdefiniert in MB"});
    Label105 = Make<ui::Label>(page, "Label105", {8, 74, 180, 14}, "Dateigröße eingeben");
    Edit10 = Make<ui::Edit>(page, "Edit10", {200, 70, 120, 21});
    // The size label and its edit start hidden, so a freshly built page shows only the preset list
    // and the count option.
    Label105->Hide();
    Edit10->Hide();
    RadioButton13 = Make<ui::RadioButton>(page, "RadioButton13", {8, 108, 180, 17}, "Aufspalten nach Anzahl");
    CSpinEdit6 = Make<ui::SpinEdit>(page, "CSpinEdit6", {200, 105, 80, 21});
    // The number of parts is kept between 2 and 1000 and starts at its lowest, 2.
    CSpinEdit6->SetRange(2, 1000);
    CSpinEdit6->SetValue(2);
    CheckBox3 =
        Make<ui::CheckBox>(page, "CheckBox3", {8, 148, 400, 17}, "Zusammensetzen der Dateien durch BATCH-Datei");
    RadioButton12->SetChecked(true);

    TabSheet10 = NewPage(*frame_->PageControl1, "TabSheet10");
    page = TabSheet10.get();
    Label20 = Heading(page, "Label20", "Datei ablegen im");
    RadioButton5 = Make<ui::RadioButton>(page, "RadioButton5", {8, 44, 300, 17}, "Quellverzeichnis");
    RadioButton6 = Make<ui::RadioButton>(page, "RadioButton6", {8, 68, 300, 17}, "gewählten Verzeichnis");
    Edit4 = Make<ui::Edit>(page, "Edit4", {8, 96, 380, 21});
    Button5 = Make<ui::Button>(page, "Button5", {396, 95, 40, 23}, "...");
    // The source folder is the default target; Edit4 and the "..." button belong to the
    // chosen-folder option.
    RadioButton5->SetChecked(true);

    // The progress page comes from the shared design kSplitProgressDesign rather than being laid
    // out here widget by widget.
    SplitProgress = BuildProgressPage(*frame_->PageControl1, kSplitProgressDesign);
}

}  // namespace zelvar
