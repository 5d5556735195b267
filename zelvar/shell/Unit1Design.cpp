// The design of the encryption and split pages.
#include "zelvar/shell/Unit1.h"

#include "zelvar/shell/PageDesign.h"

namespace zelvar {

void TForm1::BuildCryptPages() {
    TabSheet3 = NewPage(*frame_->PageControl1, "TabSheet3");
    ui::TabSheet* page = TabSheet3.get();
    Label30 = Heading(page, "Label30", "Datei verschlüsseln");
    Memo3 = TextBox(page, "Memo3", {8, 32, 433, 92});
    Label21 = Make<ui::Label>(page, "Label21", {8, 140, 100, 14}, "Algorithmus");
    ComboBox1 = Make<ui::ComboBox>(page, "ComboBox1", {120, 136, 200, 120});
    ComboBox1->SetItems({"Rijndael"});
    ComboBox1->SetItemIndex(0);
    Label22 = Make<ui::Label>(page, "Label22", {8, 170, 100, 14}, "Key generator");
    ComboBox2 = Make<ui::ComboBox>(page, "ComboBox2", {120, 166, 200, 120});
    ComboBox2->SetItems({"SHA - 256"});
    ComboBox2->SetItemIndex(0);

    TabSheet4 = NewPage(*frame_->PageControl1, "TabSheet4");
    page = TabSheet4.get();
    Label10 = Heading(page, "Label10", "Dateien verschlüsseln");
    Label11 = Make<ui::Label>(page, "Label11", {8, 40, 300, 14}, "Passworteingabe");
    Edit1 = Make<ui::Edit>(page, "Edit1", {8, 56, 300, 21});
    Label12 = Make<ui::Label>(page, "Label12", {8, 88, 300, 14}, "Wiederholen Sie die Passworteingabe");
    Edit2 = Make<ui::Edit>(page, "Edit2", {8, 104, 300, 21});
    CheckBox1 = Make<ui::CheckBox>(page, "CheckBox1", {8, 140, 300, 17}, "Passworteingabe verschlüsseln");
    CheckBox5 = Make<ui::CheckBox>(page, "CheckBox5", {8, 164, 300, 17}, "Originaldateien vernichten");
    CheckBox1->SetChecked(true);
    Edit1->SetPasswordChar('*');
    Edit2->SetPasswordChar('*');

    EncryptProgress = BuildProgressPage(*frame_->PageControl1, kEncryptProgressDesign);

    TabSheet6 = NewPage(*frame_->PageControl1, "TabSheet6");
    page = TabSheet6.get();
    Label14 = Heading(page, "Label14", "Dateien entschlüsseln...");
    Label19 = Make<ui::Label>(page, "Label19", {8, 36, 433, 30},
                              "HINWEIS: Bei Eingabe eines falschen Passworts wird Datenmüll entschlüsselt!");
    Label19->SetWordWrap(true);
    Label13 = Make<ui::Label>(page, "Label13", {8, 80, 300, 14}, "Passworteingabe");
    Edit3 = Make<ui::Edit>(page, "Edit3", {8, 96, 300, 21});
    CheckBox2 = Make<ui::CheckBox>(page, "CheckBox2", {8, 132, 300, 17}, "Passworteingabe verschlüsseln");
    CheckBox2->SetChecked(true);
    Edit3->SetPasswordChar('*');

    DecryptProgress = BuildProgressPage(*frame_->PageControl1, kDecryptProgressDesign);
}

void TForm1::BuildSplitPages() {
    TabSheet8 = NewPage(*frame_->PageControl1, "TabSheet8");
    ui::TabSheet* page = TabSheet8.get();
    Label29 = Heading(page, "Label29", "Dateien splitten oder zusammensetzen");
    Memo7 = TextBox(page, "Memo7", {8, 32, 433, 64});
    Label28 = Make<ui::Label>(page, "Label28", {8, 104, 300, 14}, "Aktion bestimmen");
    RadioButton1 = Make<ui::RadioButton>(page, "RadioButton1", {8, 124, 300, 17}, "Dateien aufsplitten");
    RadioButton2 = Make<ui::RadioButton>(page, "RadioButton2", {8, 146, 300, 17}, "Dateien wieder zusammensetzen");
    CheckBox4 = Make<ui::CheckBox>(page, "CheckBox4", {8, 176, 300, 17}, "Originaldateien vernichten");
    RadioButton1->SetChecked(true);

    TabSheet9 = NewPage(*frame_->PageControl1, "TabSheet9");
    page = TabSheet9.get();
    Label106 = Heading(page, "Label106", "Splitoptionen");
    RadioButton12 = Make<ui::RadioButton>(page, "RadioButton12", {8, 40, 180, 17}, "Aufspalten nach Größe");
    ComboBoxEx2 = Make<ui::ComboBoxEx>(page, "ComboBoxEx2", {200, 37, 220, 200});
    ComboBoxEx2->SetItems({"3,5 Floppy (1.38 MB)", "5,25 Floppy (1.18 MB)", "Zip 100 (95.7 MB)", "Zip 250 (245.5 MB)",
                           "CD-Rom (74 Min)", "CD-Rom (80 Min)", "Benutzerdefiniert in Bytes",
                           "Benutzerdefiniert in KB", "Benutzerdefiniert in MB"});
    Label105 = Make<ui::Label>(page, "Label105", {8, 74, 180, 14}, "Dateigröße eingeben");
    Edit10 = Make<ui::Edit>(page, "Edit10", {200, 70, 120, 21});
    Label105->Hide();
    Edit10->Hide();
    RadioButton13 = Make<ui::RadioButton>(page, "RadioButton13", {8, 108, 180, 17}, "Aufspalten nach Anzahl");
    CSpinEdit6 = Make<ui::SpinEdit>(page, "CSpinEdit6", {200, 105, 80, 21});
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
    RadioButton5->SetChecked(true);

    SplitProgress = BuildProgressPage(*frame_->PageControl1, kSplitProgressDesign);
}

}  // namespace zelvar
