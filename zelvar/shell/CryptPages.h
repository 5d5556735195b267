// The pages of the encryption and decryption tasks: the question, the passwords.
#pragma once

#include <memory>

#include "platform/ui/Widgets.h"

namespace zelvar {

// TabSheet3, the question with the algorithm and key generator, and TabSheet4, the password twice
// and "Originaldateien vernichten". Parents before their children, so the children go first when
// the pages are destroyed.
struct EncryptPages {
    std::unique_ptr<ui::TabSheet> TabSheet3;
    std::unique_ptr<ui::Label> Label30;
    std::unique_ptr<ui::Memo> Memo3;
    std::unique_ptr<ui::Label> Label21;
    std::unique_ptr<ui::ComboBox> ComboBox1;
    std::unique_ptr<ui::Label> Label22;
    std::unique_ptr<ui::ComboBox> ComboBox2;
    std::unique_ptr<ui::TabSheet> TabSheet4;
    std::unique_ptr<ui::Label> Label10, Label11;
    std::unique_ptr<ui::Edit> Edit1;
    std::unique_ptr<ui::Label> Label12;
    std::unique_ptr<ui::Edit> Edit2;
    std::unique_ptr<ui::CheckBox> CheckBox1, CheckBox5;
};

// TabSheet6, the decryption password with its warning.
struct DecryptPage {
    std::unique_ptr<ui::TabSheet> TabSheet6;
    std::unique_ptr<ui::Label> Label14, Label19, Label13;
    std::unique_ptr<ui::Edit> Edit3;
    std::unique_ptr<ui::CheckBox> CheckBox2;
};

// The pages as designed, the passwords masked with "*".
std::unique_ptr<EncryptPages> BuildEncryptPages(ui::PageControl& pages);
std::unique_ptr<DecryptPage> BuildDecryptPage(ui::PageControl& pages);

}  // namespace zelvar
