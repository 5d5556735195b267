// The pages of the split task before its job: split or join, the split options, the destination folder.
#pragma once

#include <memory>

#include "platform/ui/Widgets.h"

namespace zelvar {

// Parents before their children, so the children go first when the pages are destroyed.
struct SplitPages {
    // TabSheet8: the question and the action.
    std::unique_ptr<ui::TabSheet> TabSheet8;
    std::unique_ptr<ui::Label> Label29;
    std::unique_ptr<ui::Memo> Memo7;
    std::unique_ptr<ui::Label> Label28;
    std::unique_ptr<ui::RadioButton> RadioButton1, RadioButton2;
    std::unique_ptr<ui::CheckBox> CheckBox4;
    // TabSheet9: pieces by size (the size list, a custom size) or by number, and the batch file.
    std::unique_ptr<ui::TabSheet> TabSheet9;
    std::unique_ptr<ui::Label> Label106;
    std::unique_ptr<ui::RadioButton> RadioButton12;
    std::unique_ptr<ui::ComboBoxEx> ComboBoxEx2;
    std::unique_ptr<ui::Label> Label105;
    std::unique_ptr<ui::Edit> Edit10;
    std::unique_ptr<ui::RadioButton> RadioButton13;
    std::unique_ptr<ui::SpinEdit> CSpinEdit6;
    std::unique_ptr<ui::CheckBox> CheckBox3;
    // TabSheet10: the source folder or a chosen one.
    std::unique_ptr<ui::TabSheet> TabSheet10;
    std::unique_ptr<ui::Label> Label20;
    std::unique_ptr<ui::RadioButton> RadioButton5, RadioButton6;
    std::unique_ptr<ui::Edit> Edit4;
    std::unique_ptr<ui::Button> Button5;
};

std::unique_ptr<SplitPages> BuildSplitPages(ui::PageControl& pages);

}  // namespace zelvar
