// The design of the encryption and decryption pages.
#include "zelvar/shell/CryptPages.h"

#include "zelvar/shell/PageDesign.h"

namespace zelvar {

// Each widget goes into its own member of the returned struct, which owns it; `page` only borrows
// the sheet the struct holds and stays valid while the struct lives.
std::unique_ptr<EncryptPages> BuildEncryptPages(ui::PageControl& pages) {
    auto built = std::make_unique<EncryptPages>();
    built->TabSheet3 = NewPage(pages, "TabSheet3");
    ui::TabSheet* page = built->TabSheet3.get();
    built->Label30 = Heading(page, "Label30", "Datei verschlüsseln");
    built->Memo3 = TextBox(page, "Memo3", {8, 32, 433, 92});
    built->Label21 = Make<ui::Label>(page, "Label21", {8, 140, 100, 14}, "Algorithmus");
    built->ComboBox1 = Make<ui::ComboBox>(page, "ComboBox1", {120, 136, 200, 120});
    // Each box offers a single entry, preselected with index 0, so neither starts with an empty
    // selection.
    built->ComboBox1->SetItems({"Rijndael"});
    built->ComboBox1->SetItemIndex(0);
    built->Label22 = Make<ui::Label>(page, "Label22", {8, 170, 100, 14}, "Key generator");
    built->ComboBox2 = Make<ui::ComboBox>(page, "ComboBox2", {120, 166, 200, 120});
    built->ComboBox2->SetItems({"SHA - 256"});
    built->ComboBox2->SetItemIndex(0);

    // The password page is a second sheet of the same page control, reached from TabSheet3 by the
    // task's Next.
    built->TabSheet4 = NewPage(pages, "TabSheet4");
    page = built->TabSheet4.get();
    built->Label10 = Heading(page, "Label10", "Dateien verschlüsseln");
    built->Label11 = Make<ui::Label>(page, "Label11", {8, 40, 300, 14}, "Passworteingabe");
    built->Edit1 = Make<ui::Edit>(page, "Edit1", {8, 56, 300, 21});
    built->Label12 = Make<ui::Label>(page, "Label12", {8, 88, 300, 14}, "Wiederholen Sie die Passworteingabe");
    built->Edit2 = Make<ui::Edit>(page, "Edit2", {8, 104, 300, 21});
    built->CheckBox1 = Make<ui::CheckBox>(page, "CheckBox1", {8, 140, 300, 17}, "Passworteingabe verschlüsseln");
    built->CheckBox5 = Make<ui::CheckBox>(page, "CheckBox5", {8, 164, 300, 17}, "Originaldateien vernichten");
    // The checked box and the '*' mask are set together, matching what CheckBox1Click sets for a
    // checked box; CheckBox5 stays unchecked, so sources are kept unless the user asks.
    built->CheckBox1->SetChecked(true);
    built->Edit1->SetPasswordChar('*');
    built->Edit2->SetPasswordChar('*');
    return built;
}

std::unique_ptr<DecryptPage> BuildDecryptPage(ui::PageControl& pages) {
    auto built = std::make_unique<DecryptPage>();
    built->TabSheet6 = NewPage(pages, "TabSheet6");
    ui::TabSheet* page = built->TabSheet6.get();
    built->Label14 = Heading(page, "Label14", "Dateien entschlüsseln...");
    built->Label19 = Make<ui::Label>(page, "Label19", {8, 36, 433, 30},
                                     "HINWEIS: Bei Eingabe eines falschen Passworts wird Datenmüll entschlüsselt!");
    // Word wrap lets the long warning break into lines inside its box instead of running on as one
    // cut-off line.
    built->Label19->SetWordWrap(true);
    built->Label13 = Make<ui::Label>(page, "Label13", {8, 80, 300, 14}, "Passworteingabe");
    built->Edit3 = Make<ui::Edit>(page, "Edit3", {8, 96, 300, 21});
    built->CheckBox2 = Make<ui::CheckBox>(page, "CheckBox2", {8, 132, 300, 17}, "Passworteingabe verschlüsseln");
    // The same pairing as on the encryption page: the checked box and the '*' mask agree with
    // CheckBox2Click from the start.
    built->CheckBox2->SetChecked(true);
    built->Edit3->SetPasswordChar('*');
    return built;
}

}  // namespace zelvar
