// The design of the split task's pages.
#include "zelvar/shell/SplitPages.h"

#include "zelvar/shell/PageDesign.h"

namespace zelvar {

// Adds the three pages to the page control in wizard order. The defaults are splitting, pieces by
// size and the source folder as destination.
std::unique_ptr<SplitPages> BuildSplitPages(ui::PageControl& pages) {
    auto built = std::make_unique<SplitPages>();
    built->TabSheet8 = NewPage(pages, "TabSheet8");
    // page is reused for each sheet in turn, and every control built after it is placed on that
    // sheet.
    ui::TabSheet* page = built->TabSheet8.get();
    built->Label29 = Heading(page, "Label29", "Dateien splitten oder zusammensetzen");
    built->Memo7 = TextBox(page, "Memo7", {8, 32, 433, 64});
    built->Label28 = Make<ui::Label>(page, "Label28", {8, 104, 300, 14}, "Aktion bestimmen");
    built->RadioButton1 = Make<ui::RadioButton>(page, "RadioButton1", {8, 124, 300, 17}, "Dateien aufsplitten");
    built->RadioButton2 =
        Make<ui::RadioButton>(page, "RadioButton2", {8, 146, 300, 17}, "Dateien wieder zusammensetzen");
    built->CheckBox4 = Make<ui::CheckBox>(page, "CheckBox4", {8, 176, 300, 17}, "Originaldateien vernichten");
    built->RadioButton1->SetChecked(true);

    built->TabSheet9 = NewPage(pages, "TabSheet9");
    page = built->TabSheet9.get();
    built->Label106 = Heading(page, "Label106", "Splitoptionen");
    built->RadioButton12 = Make<ui::RadioButton>(page, "RadioButton12", {8, 40, 180, 17}, "Aufspalten nach Größe");
    built->ComboBoxEx2 = Make<ui::ComboBoxEx>(page, "ComboBoxEx2", {200, 37, 220, 200});
    // ComboBoxEx2Click treats every index from split::kFirstCustomEntry upward as custom. The
    // fixed sizes therefore come first and the three custom entries (bytes, KB, MB) last.
    // SplitTask::Start selects entry 0.
    built->ComboBoxEx2->SetItems({"3,5 Floppy (1.38 MB)", "5,25 Floppy (1.18 MB)", "Zip 100 (95.7 MB)",
                                  "Zip 250 (245.5 MB)", "CD-Rom (74 Min)", "CD-Rom (80 Min)",
                                  "Benutzerdefiniert in Bytes", "Benutzerdefiniert in KB", "Benutzerdefiniert in MB"});
    built->Label105 = Make<ui::Label>(page, "Label105", {8, 74, 180, 14}, "Dateigröße eingeben");
    built->Edit10 = Make<ui::Edit>(page, "Edit10", {200, 70, 120, 21});
    // Hidden until a custom size entry is chosen; ComboBoxEx2Click shows and hides them on each
    // change of the list.
    built->Label105->Hide();
    built->Edit10->Hide();
    built->RadioButton13 = Make<ui::RadioButton>(page, "RadioButton13", {8, 108, 180, 17}, "Aufspalten nach Anzahl");
    built->CSpinEdit6 = Make<ui::SpinEdit>(page, "CSpinEdit6", {200, 105, 80, 21});
    // The piece count runs from 2 to 1000 and starts at 2.
    built->CSpinEdit6->SetRange(2, 1000);
    built->CSpinEdit6->SetValue(2);
    built->CheckBox3 =
        Make<ui::CheckBox>(page, "CheckBox3", {8, 148, 400, 17}, "Zusammensetzen der Dateien durch BATCH-Datei");
    // Pieces by size is the default, so ReadSplitChoices reports bySize unless the user picks the
    // count.
    built->RadioButton12->SetChecked(true);

    built->TabSheet10 = NewPage(pages, "TabSheet10");
    page = built->TabSheet10.get();
    built->Label20 = Heading(page, "Label20", "Datei ablegen im");
    built->RadioButton5 = Make<ui::RadioButton>(page, "RadioButton5", {8, 44, 300, 17}, "Quellverzeichnis");
    built->RadioButton6 = Make<ui::RadioButton>(page, "RadioButton6", {8, 68, 300, 17}, "gewählten Verzeichnis");
    built->Edit4 = Make<ui::Edit>(page, "Edit4", {8, 96, 380, 21});
    built->Button5 = Make<ui::Button>(page, "Button5", {396, 95, 40, 23}, "...");
    // The source folder is the default; Edit4 matters only when RadioButton6 is checked.
    built->RadioButton5->SetChecked(true);
    return built;
}

}  // namespace zelvar
