// The settings dialog's behaviour: filling it, the list and log rules, applying, storing and closing.
#include "zelvar/settings/Options.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "zelvar/settings/SettingsDialogLogic.h"
#include "zelvar/settings/ShredderOptions.h"

namespace zelvar {

namespace {

// The custom method's row, as in the method table; kSwShow is the show command handed to
// ShellExecute.
constexpr int kCustomMethodIndex = 1;
constexpr int kSwShow = 5;

// The list click rule: the pass controls show only for the custom method, the label names the entry.
void ShowChosenMethod(const ui::ListView& list, ui::Label& chosen, ui::Control& passLabel, ui::Control& passSpin,
                      ui::Control& applyButton) {
    // All three are hidden first, so moving away from the custom entry, or losing the selection,
    // leaves them hidden.
    passSpin.Hide();
    passLabel.Hide();
    applyButton.Hide();
    const int selected = list.Selected();
    // Without a selection the chosen-method label keeps its previous caption.
    if (selected < 0) return;
    // The caption is the first column of the selected row; Selected must index an existing row.
    chosen.SetCaption(list.Rows()[static_cast<std::size_t>(selected)].front());
    if (selected != kCustomMethodIndex) return;
    passSpin.Show();
    passLabel.Show();
    applyButton.Show();
}

// "Übernehmen": the pass count is stored at once and survives a cancelled dialog.
void ApplyPasses(os::Os& system, const char* valueName, const ui::SpinEdit& spin, std::int32_t& option,
                 ui::ListView& list, ui::Label& chosen) {
    // The value is written to the store before the in-memory option and the list change, so even a
    // later cancel keeps it.
    const int passes = spin.Value();
    WriteOption(system, valueName, std::to_string(passes));
    option = passes;
    const int selected = list.Selected();
    list.SetRows(MethodListRows(passes));  // refilling clears the selection
    // The index taken before the refill is set again, so the user's choice survives the new rows.
    list.SetSelected(selected);
    if (selected == kCustomMethodIndex) chosen.SetCaption(list.Rows()[kCustomMethodIndex].front());
}

// An index outside the list leaves it without a chosen entry.
void SelectStoredMethod(os::Os& system, const char* valueName, ui::ListView& list) {
    list.SetSelected(StoredMethodIndex(ReadOption(system, valueName)));
}

// The stored mask text becomes three flags, set on the boxes in the order they are passed.
void FillMaskBoxes(os::Os& system, const char* valueName, ui::CheckBox& first, ui::CheckBox& second,
                   ui::CheckBox& third) {
    const std::array<bool, 3> boxes = MaskBoxes(ReadOption(system, valueName));
    first.SetChecked(boxes[0]);
    second.SetChecked(boxes[1]);
    third.SetChecked(boxes[2]);
}

}  // namespace

// Centering runs after BuildDesign, since it needs the dialog's outer size.
TForm2::TForm2(const SettingsPort& port)
    : ui::Form(port.owner->App(), port.owner, "Form2", "TForm2",
               ui::FormStyle{ui::BorderStyle::Dialog, true, false, false}),
      Port(port) {
    BuildDesign();
    ConnectHandlers();
    CenterOnOwner();
}

TForm2::~TForm2() = default;

void TForm2::CenterOnOwner() {
    const ui::Form& owner = *Port.owner;
    const os::Size screen = System().ScreenSize();
    // Example: owner at left 100 and 500 wide, dialog 600 wide gives 100 + (-100) / 2 = 50; owner
    // at left 0 gives -50, clamped to 0.
    const int left = owner.Left() + (owner.OuterWidth() - OuterWidth()) / 2;
    const int top = owner.Top() + (owner.OuterHeight() - OuterHeight()) / 2;
    // The main form may sit at a screen edge; the larger dialog must still be reachable.
    SetPosition(std::clamp(left, 0, std::max(0, screen.width - OuterWidth())),
                std::clamp(top, 0, std::max(0, screen.height - OuterHeight())));
}

// The lists are filled before the stored methods are selected, because setting rows clears a
// selection; pass counts come from the in-memory options, masks and methods from the store.
void TForm2::LoadSettings() {
    os::Os& system = System();
    const ShredderOptions& options = Options();
    ListView1->SetRows(MethodListRows(options.PassesPseudoFiles));
    ListView2->SetRows(MethodListRows(options.PassesPseudoWipe));
    FillMaskBoxes(system, "maskfile", *CheckBox2, *CheckBox3, *CheckBox4);
    FillMaskBoxes(system, "maskwipe", *CheckBox5, *CheckBox6, *CheckBox7);
    SelectStoredMethod(system, "FileShredMethod", *ListView1);
    SelectStoredMethod(system, "WipeShredMethod", *ListView2);

    ComboBox2->SetItems({});
    for (const char* text : AfterWorkTexts) ComboBox2->AddItem(text);
    // The after-work texts are added first so the stored index has an entry to select.
    ComboBox2->SetItemIndex(options.ActionAfterWork);

    Edit1->SetTextUtf8(options.LogFileName);
    CheckBox1->SetChecked(options.LogEnabled);
    // Append mode is only switched on here; otherwise the radio buttons keep the state the design
    // gave them.
    if (options.LogAppend) RadioButton2->SetChecked(true);
    // Run directly so the log controls' enabled state matches the loaded check box.
    CheckBox1Click();
    CheckBox8->SetChecked(ReadVerifyLastPass(system));
}

// Both list rules run on show, so the pass controls and labels match the selections LoadSettings
// made before ShowModal.
void TForm2::FormShow() {
    ListView1Click();
    ListView2Click();
}

bool TForm2::FormDialogKey(int key) {
    if (key == ui::kKeyEscape) Close();
    return false;  // the key goes on as usual
}

void TForm2::ListView1Click() { ShowChosenMethod(*ListView1, *Label4, *Label5, *CSpinEdit1, *Button3); }

void TForm2::ListView2Click() { ShowChosenMethod(*ListView2, *Label7, *Label8, *CSpinEdit2, *Button7); }

// Storing comes before the `applied` callback, so that callback sees the new options; then the
// dialog closes with an OK result.
void TForm2::Button1Click() {
    StoreOptions();
    if (Port.applied) Port.applied();
    SetModalResult(ui::kModalOk);
    Close();
}

void TForm2::StoreOptions() {
    os::Os& system = System();
    ShredderOptions& options = Options();
    WriteOption(system, "maskfile", MaskText({CheckBox2->Checked(), CheckBox3->Checked(), CheckBox4->Checked()}));
    WriteOption(system, "maskwipe", MaskText({CheckBox5->Checked(), CheckBox6->Checked(), CheckBox7->Checked()}));
    // A list without a chosen entry keeps the method that is stored for it.
    options.WipeShredMethod = ChosenOrStored(ListView2->Selected(), options.WipeShredMethod);
    WriteOption(system, "WipeShredMethod", std::to_string(options.WipeShredMethod));
    options.FileShredMethod = ChosenOrStored(ListView1->Selected(), options.FileShredMethod);
    WriteOption(system, "FileShredMethod", std::to_string(options.FileShredMethod));
    // The after-work box follows the same rule as the two method lists.
    options.ActionAfterWork = ChosenOrStored(ComboBox2->ItemIndex(), options.ActionAfterWork);
    WriteOption(system, "ActionAfterWork", std::to_string(options.ActionAfterWork));

    // The edit box's text becomes the log file name that "Öffnen" and shredding use from now on.
    options.LogFileName = Edit1->TextUtf8();
    options.LogEnabled = CheckBox1->Checked();
    options.LogAppend = RadioButton2->Checked();
    WriteOption(system, "logshredder", SwitchText(options.LogEnabled));
    WriteLogFileName(system, options.LogFileName);
    WriteOption(system, "logappend", SwitchText(options.LogAppend));
    options.VerifyLastPass = CheckBox8->Checked();
    WriteOption(system, kVerifyLastPassValue, SwitchText(options.VerifyLastPass));
}

// Closes without StoreOptions; anything already written by the pass-count buttons stays.
void TForm2::Button2Click() { Close(); }

void TForm2::Button3Click() {
    ApplyPasses(System(), "PassesPseudoFiles", *CSpinEdit1, Options().PassesPseudoFiles, *ListView1, *Label4);
}

void TForm2::Button7Click() {
    ApplyPasses(System(), "PassesPseudoWipe", *CSpinEdit2, Options().PassesPseudoWipe, *ListView2, *Label7);
}

// The picked name only goes into the edit box; it is stored when the dialog is confirmed.
void TForm2::Button4Click() {
    ui::OpenDialog dialog(App());
    dialog.filter = kLogFileFilter;
    if (dialog.Execute(this)) Edit1->SetTextUtf8(dialog.fileNameUtf8);
}

// Opens the stored log file, not the text being edited: that one is not confirmed yet.
void TForm2::Button5Click() {
    const std::string& path = Options().LogFileName;
    if (path.empty()) return;  // an empty name would make the shell open the current folder
    (void)System().ShellExecute(App().Handle(), "open", path, "", "", kSwShow);
}

// The stored log name is passed to the callback even when it is empty.
void TForm2::Button6Click() {
    const std::string& path = Options().LogFileName;
    if (Port.shredFile) Port.shredFile(path);
}

// Logging off disables both append choices, the name box and the browse button.
void TForm2::CheckBox1Click() {
    const bool on = CheckBox1->Checked();
    RadioButton1->SetEnabled(on);
    RadioButton2->SetEnabled(on);
    Edit1->SetEnabled(on);
    Button4->SetEnabled(on);
}

// The help topic depends only on whether TabSheet2 is the active page.
void TForm2::ShowHelp() {
    if (Port.showHelp) Port.showHelp(HelpTopic(PageControl1->ActivePage() == TabSheet2.get()));
}

void TForm2::Image1Click() { ShowHelp(); }

void TForm2::Label9Click() { ShowHelp(); }

// The dialog lives until this function returns, after the modal loop; LoadSettings runs before
// ShowModal so FormShow finds the lists filled.
void ShowSettingsDialog(const SettingsPort& port) {
    auto dialog = std::make_unique<TForm2>(port);
    dialog->LoadSettings();
    (void)dialog->ShowModal();
}

}  // namespace zelvar
