// The settings dialog's design: the window, its three tabbed pages and the controls below them.
#include "zelvar/settings/Options.h"

#include "wipeengine/WipeEngineApi.h"

namespace zelvar {

namespace {

// The bounds below are laid out inside this client area. The page control (8+450) and the
// Abbrechen button (383+75) both end at x 458, leaving 8 pixels on the right, and the button row
// ends at y 309 of 316.
constexpr int kClientWidth = 466;
constexpr int kClientHeight = 316;
// This leaves 4 pixels of the 334-pixel-wide method lists, so the one column takes nearly the
// whole list width.
constexpr int kMethodColumnWidth = 330;

// Creates a control under `parent` and hands ownership to the caller. An empty caption skips
// SetCaption, so lists, edits and spin edits built without one keep the control's own caption.
template <typename T>
std::unique_ptr<T> Make(ui::Control* parent, const char* name, ui::Rect bounds, const std::string& caption = {}) {
    auto control = std::make_unique<T>(parent, name);
    control->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
    if (!caption.empty()) control->SetCaption(caption);
    return control;
}

// Puts the new page into the member passed by reference, which keeps ownership, and returns a
// plain pointer so the page's controls can be parented to it.
ui::TabSheet* NewPage(ui::PageControl* pages, std::unique_ptr<ui::TabSheet>& page, const char* name,
                      const std::string& caption) {
    page = std::make_unique<ui::TabSheet>(pages, name);
    page->SetCaption(caption);
    page->SetColor(ui::kColorWhite);
    return page.get();
}

// Both pages' method lists use these bounds, so they sit at the same spot on their pages.
std::unique_ptr<ui::ListView> MethodList(ui::Control* page, const char* name, const std::string& column) {
    auto list = Make<ui::ListView>(page, name, {8, 8, 334, 120});
    list->SetColumns({{column, kMethodColumnWidth}});
    return list;
}

// The font is copied, changed and set back, so only the bold flag differs from the label's own
// font.
std::unique_ptr<ui::Label> BoldLabel(ui::Control* page, const char* name, ui::Rect bounds, const std::string& caption) {
    auto label = Make<ui::Label>(page, name, bounds, caption);
    ui::Font font = label->GetFont();
    font.bold = true;
    label->SetFont(font);
    return label;
}

// The range is set before the value, so the starting pass count is taken against the bounds 1 to
// ZV_MAX_PASSES.
std::unique_ptr<ui::SpinEdit> PassSpin(ui::Control* page, const char* name, int passes) {
    auto spin = Make<ui::SpinEdit>(page, name, {350, 40, 60, 21});
    spin->SetRange(1, ZV_MAX_PASSES);
    spin->SetValue(passes);
    return spin;
}

// Mask boxes start checked, which is the same state an empty stored mask gives.
std::unique_ptr<ui::CheckBox> CheckedBox(ui::Control* page, const char* name, int top, const std::string& caption) {
    auto box = Make<ui::CheckBox>(page, name, {8, top, 426, 17}, caption);
    box->SetChecked(true);
    return box;
}

}  // namespace

// Needs `Port.options` already set, because the page builders read the pass counts through
// Options(). PageControl1 is made before the three builders because each page is parented to it.
void TForm2::BuildDesign() {
    SetCaption("Einstellungen");
    SetColor(ui::kColorWhite);
    SetClientSize(kClientWidth, kClientHeight);

    PageControl1 = std::make_unique<ui::PageControl>(this, "PageControl1", true);
    PageControl1->SetBounds(8, 8, 450, 268);
    BuildFilesPage();
    BuildFreeSpacePage();
    BuildOptionsPage();
    // Opens on the files page, even though another page was built last.
    PageControl1->SetActivePage(TabSheet1.get());

    // The picture and the underlined label next to it both act as the help link, marked by the
    // hand cursor.
    Image1 = Make<ui::Image>(this, "Image1", {8, 286, 20, 20});
    Image1->SetPicture("HELPMARK");
    Image1->SetCursor(ui::Cursor::Hand);
    Label9 = Make<ui::Label>(this, "Label9", {32, 290, 24, 14}, "Hilfe");
    ui::Font linkFont = Label9->GetFont();
    linkFont.underline = true;
    Label9->SetFont(linkFont);
    Label9->SetCursor(ui::Cursor::Hand);
    Button1 = Make<ui::Button>(this, "Button1", {302, 284, 75, 25}, "&OK");
    Button2 = Make<ui::Button>(this, "Button2", {383, 284, 75, 25}, "&Abbrechen");
    SetDefaultButton(Button1.get());
    SetCancelButton(Button2.get());
}

void TForm2::BuildFilesPage() {
    ui::TabSheet* page = NewPage(PageControl1.get(), TabSheet1, "TabSheet1", "Dateien und Ordner");
    ListView1 = MethodList(page, "ListView1", "Löschmethoden für Dateien und Ordner");
    // The pass-count label, spin edit and Übernehmen button are built and then hidden. Nothing in
    // this file shows them again.
    Label5 = Make<ui::Label>(page, "Label5", {350, 8, 86, 28}, "Anzahl der Durchläufe ändern");
    Label5->SetWordWrap(true);
    CSpinEdit1 = PassSpin(page, "CSpinEdit1", Options().PassesPseudoFiles);
    Button3 = Make<ui::Button>(page, "Button3", {350, 68, 86, 25}, "Übernehmen");
    Label5->Hide();
    CSpinEdit1->Hide();
    Button3->Hide();
    Label1 = BoldLabel(page, "Label1", {8, 136, 200, 14}, "Gewählte Löschmethode");
    Label4 = Make<ui::Label>(page, "Label4", {8, 152, 426, 14}, "methode");
    CheckBox2 = CheckedBox(page, "CheckBox2", 174, "Cluster Tip Area");
    CheckBox3 = CheckedBox(page, "CheckBox3", 194, "Dateinamen überschreiben");
    // The filename box stays checked, and the user cannot change it.
    CheckBox3->SetEnabled(false);
    CheckBox4 = CheckedBox(page, "CheckBox4", 214, "Alternate Data Streams");
}

void TForm2::BuildFreeSpacePage() {
    ui::TabSheet* page = NewPage(PageControl1.get(), TabSheet2, "TabSheet2", "WipeFreeSpace");
    ListView2 = MethodList(page, "ListView2", "Löschmethoden freien Speicherplatz überschreiben");
    // This is the same hidden pass-count group as on the files page, here for the free-space
    // method.
    Label8 = Make<ui::Label>(page, "Label8", {350, 8, 86, 28}, "Anzahl der Durchläufe ändern");
    Label8->SetWordWrap(true);
    CSpinEdit2 = PassSpin(page, "CSpinEdit2", Options().PassesPseudoWipe);
    Button7 = Make<ui::Button>(page, "Button7", {350, 68, 86, 25}, "Übernehmen");
    Label8->Hide();
    CSpinEdit2->Hide();
    Button7->Hide();
    Label6 = BoldLabel(page, "Label6", {8, 136, 200, 14}, "Gewählte Löschmethode");
    Label7 = Make<ui::Label>(page, "Label7", {8, 152, 426, 14}, "methode");
    CheckBox5 = CheckedBox(page, "CheckBox5", 174, "freien Speicherplatz überschreiben (Master File Table Records)");
    CheckBox6 = CheckedBox(page, "CheckBox6", 194, "Cluster Tip Area");
    CheckBox7 = CheckedBox(page, "CheckBox7", 214, "Directory Entries");
}

void TForm2::BuildOptionsPage() {
    ui::TabSheet* page = NewPage(PageControl1.get(), TabSheet3, "TabSheet3", "Löschoptionen");
    Label3 = Make<ui::Label>(page, "Label3", {8, 12, 330, 14}, "Aktion nach Beenden der Reinigung");
    ComboBox2 = Make<ui::ComboBox>(page, "ComboBox2", {8, 30, 330, 21});
    CheckBox1 = Make<ui::CheckBox>(page, "CheckBox1", {8, 66, 200, 17}, "Logdatei benutzen");
    Label2 = Make<ui::Label>(page, "Label2", {8, 92, 100, 14}, "Dateiname");
    Edit1 = Make<ui::Edit>(page, "Edit1", {8, 108, 330, 21});
    Button4 = Make<ui::Button>(page, "Button4", {344, 108, 25, 21}, "...");
    RadioButton1 = Make<ui::RadioButton>(page, "RadioButton1", {8, 138, 330, 17}, "vorherigen Inhalt überschreiben");
    RadioButton2 = Make<ui::RadioButton>(page, "RadioButton2", {8, 158, 330, 17}, "an vorherigen Inhalt anheften");
    // Overwrite is the preselected log mode, and both choices start disabled.
    RadioButton1->SetChecked(true);
    RadioButton1->SetEnabled(false);
    RadioButton2->SetEnabled(false);
    Button5 = Make<ui::Button>(page, "Button5", {8, 190, 110, 25}, "Logdatei öffnen");
    Button6 = Make<ui::Button>(page, "Button6", {126, 190, 110, 25}, "Logdatei löschen");
    CheckBox8 = Make<ui::CheckBox>(page, "CheckBox8", {8, 222, 330, 17}, "Letzten Durchgang prüfen");
}

// Must run after BuildDesign, because every control wired here is dereferenced. The lambdas
// capture `this`, so each handler reaches the dialog's own members.
void TForm2::ConnectHandlers() {
    OnShow = [this] { FormShow(); };
    OnDialogKey = [this](int key) { return FormDialogKey(key); };
    ListView1->OnClick = [this] { ListView1Click(); };
    ListView2->OnClick = [this] { ListView2Click(); };
    Button1->OnClick = [this] { Button1Click(); };
    Button2->OnClick = [this] { Button2Click(); };
    Button3->OnClick = [this] { Button3Click(); };
    Button7->OnClick = [this] { Button7Click(); };
    Button4->OnClick = [this] { Button4Click(); };
    Button5->OnClick = [this] { Button5Click(); };
    Button6->OnClick = [this] { Button6Click(); };
    CheckBox1->OnClick = [this] { CheckBox1Click(); };
    Image1->OnClick = [this] { Image1Click(); };
    Label9->OnClick = [this] { Label9Click(); };
}

}  // namespace zelvar
