// The settings dialog: methods and options for files and free space, pass counts, after-work action, log file.
#pragma once

#include <memory>

#include "platform/ui/Form.h"
#include "platform/ui/Widgets.h"
#include "zelvar/settings/SettingsPort.h"

namespace zelvar {

class TForm2 : public ui::Form {
public:
    // Builds the dialog owned by the port's owner, with the pass counts of its options in the spin edits.
    explicit TForm2(const SettingsPort& port);
    ~TForm2() override;

    // Fills the lists, boxes and log fields: methods and masks from the registry, the rest from
    // the program's options. Runs once before the dialog is shown.
    void LoadSettings();

    // --- Handlers ---
    void FormShow();
    bool FormDialogKey(int key);
    void ListView1Click();
    void ListView2Click();
    void Button1Click();  // OK: store everything, resolve the method again, rebuild the question
    void Button2Click();  // cancel
    void Button3Click();  // apply the pass count for files
    void Button7Click();  // apply the pass count for free space
    void Button4Click();  // choose the log file
    void Button5Click();  // open the stored log file
    void Button6Click();  // shred the stored log file
    void CheckBox1Click();
    void Image1Click();
    void Label9Click();

    SettingsPort Port;

    // --- Design (parents before their children, so children go first) ---
    std::unique_ptr<ui::PageControl> PageControl1;
    std::unique_ptr<ui::TabSheet> TabSheet1, TabSheet2, TabSheet3;
    // Below the pages.
    std::unique_ptr<ui::Image> Image1;
    std::unique_ptr<ui::Label> Label9;
    std::unique_ptr<ui::Button> Button1, Button2;
    // "Dateien und Ordner".
    std::unique_ptr<ui::ListView> ListView1;
    std::unique_ptr<ui::Label> Label1, Label4, Label5;
    std::unique_ptr<ui::SpinEdit> CSpinEdit1;
    std::unique_ptr<ui::Button> Button3;
    std::unique_ptr<ui::CheckBox> CheckBox2, CheckBox3, CheckBox4;
    // "WipeFreeSpace".
    std::unique_ptr<ui::ListView> ListView2;
    std::unique_ptr<ui::Label> Label6, Label7, Label8;
    std::unique_ptr<ui::SpinEdit> CSpinEdit2;
    std::unique_ptr<ui::Button> Button7;
    std::unique_ptr<ui::CheckBox> CheckBox5, CheckBox6, CheckBox7;
    // "Löschoptionen".
    std::unique_ptr<ui::Label> Label3;
    std::unique_ptr<ui::ComboBox> ComboBox2;
    std::unique_ptr<ui::CheckBox> CheckBox1;
    std::unique_ptr<ui::Label> Label2;
    std::unique_ptr<ui::Edit> Edit1;
    std::unique_ptr<ui::Button> Button4;
    std::unique_ptr<ui::RadioButton> RadioButton1, RadioButton2;
    std::unique_ptr<ui::Button> Button5, Button6;
    std::unique_ptr<ui::CheckBox> CheckBox8;  // "Letzten Durchgang prüfen"

private:
    void BuildDesign();
    void BuildFilesPage();
    void BuildFreeSpacePage();
    void BuildOptionsPage();
    void ConnectHandlers();
    void CenterOnOwner();
    void ShowHelp();
    void StoreOptions();
    os::Os& System() const { return *Port.system; }
    ShredderOptions& Options() const { return *Port.options; }
};

// "&Einstellungen" in the shredding tasks: creates the dialog, fills it, shows it modally and frees
// it. The effects are the registry writes, the changed options and the port's `applied` call.
void ShowSettingsDialog(const SettingsPort& port);

}  // namespace zelvar
