// The main form's design: the window, the twelve wizard pages and their controls.
#include "zelvar/shell/Unit1.h"

namespace zelvar {

namespace {

constexpr int kPageWidth = 449;
constexpr int kPageHeight = 209;
constexpr int kFieldLeft = 60;
constexpr int kFieldWidth = 381;

template <typename T, typename... Extra>
std::unique_ptr<T> Make(ui::Control* parent, const char* name, ui::Rect bounds, const std::string& caption = {},
                        Extra&&... extra) {
    auto control = std::make_unique<T>(parent, name, std::forward<Extra>(extra)...);
    control->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
    if (!caption.empty()) control->SetCaption(caption);
    return control;
}

// A page heading: bold, silver, 13 pixels, on the page's white.
std::unique_ptr<ui::Label> Heading(ui::Control* parent, const char* name, const std::string& caption, int left = 8,
                                   int top = 8) {
    auto label = Make<ui::Label>(parent, name, {left, top, 420, 16}, caption);
    ui::Font font = label->GetFont();
    font.bold = true;
    font.color = ui::kColorSilver;
    font.pixelHeight = 13;
    label->SetFont(font);
    label->SetTransparent(true);
    return label;
}

std::unique_ptr<ui::Memo> TextBox(ui::Control* parent, const char* name, ui::Rect bounds) {
    auto memo = Make<ui::Memo>(parent, name, bounds);
    memo->SetColor(ui::kColorWhite);
    memo->SetReadOnly(true);
    return memo;
}

// One row of a progress page: a caption on the left, the control beside it.
ui::Rect FieldRow(int top, int height = 17) { return {kFieldLeft, top, kFieldWidth, height}; }
ui::Rect CaptionRow(int top) { return {8, top + 2, 50, 14}; }

std::unique_ptr<ui::Memo> ItemField(ui::Control* parent, const char* name, int top) {
    auto memo = Make<ui::Memo>(parent, name, FieldRow(top), {}, false);
    memo->SetReadOnly(true);
    memo->SetColor(ui::kColorWhite);
    return memo;
}

ui::TabSheet* NewPage(ui::PageControl* pages, std::unique_ptr<ui::TabSheet>& page, const char* name) {
    page = std::make_unique<ui::TabSheet>(pages, name);
    page->SetColor(ui::kColorWhite);
    return page.get();
}

}  // namespace

void TForm1::BuildDesign() {
    SetCaption("Sicheres Löschen bestätigen");
    SetColor(ui::kColorWhite);
    SetClientSize(478, 237);

    PageControl1 = Make<ui::PageControl>(this, "PageControl1", {14, 0, kPageWidth, kPageHeight});
    BuildShredPages();
    BuildCryptPages();
    BuildSplitPages();
    BuildSummaryPage();

    Button1 = Make<ui::Button>(this, "Button1", {146, 210, 75, 23}, "&Ja");
    Button2 = Make<ui::Button>(this, "Button2", {226, 210, 75, 23}, "&Nein");
    Button3 = Make<ui::Button>(this, "Button3", {306, 210, 85, 23}, "&Einstellungen");
    Button4 = Make<ui::Button>(this, "Button4", {396, 210, 67, 23}, "&Hilfe");
    SetDefaultButton(Button1.get());
    SetCancelButton(Button2.get());
}

void TForm1::BuildShredPages() {
    ui::TabSheet* page = NewPage(PageControl1.get(), TabSheet1, "TabSheet1");
    Image1 = Make<ui::Image>(page, "Image1", {8, 12, 49, 57});
    Image1->SetPicture("CONFIRM");
    Label27 = Heading(page, "Label27", "Sicheres Löschen bestätigen", 72, 12);
    Memo1 = TextBox(page, "Memo1", {72, 40, 369, 160});

    page = NewPage(PageControl1.get(), TabSheet2, "TabSheet2");
    Animate1 = Make<ui::Animate>(page, "Animate1", {88, 6, 272, 60});
    Label4 = Make<ui::Label>(page, "Label4", {8, 76, 230, 14}, "Durchgang");
    Label5 = Make<ui::Label>(page, "Label5", {240, 76, 201, 14}, "pass");
    Label5->SetAlignment(ui::Alignment::Right);
    Label1 = Make<ui::Label>(page, "Label1", CaptionRow(100), "Datei");
    Memo2 = ItemField(page, "Memo2", 100);
    Label3 = Make<ui::Label>(page, "Label3", CaptionRow(128), "Objekt");
    ProgressBar1 = Make<ui::ProgressBar>(page, "ProgressBar1", FieldRow(128));
    Label2 = Make<ui::Label>(page, "Label2", CaptionRow(156), "Gesamt");
    ProgressBar2 = Make<ui::ProgressBar>(page, "ProgressBar2", FieldRow(156));
    Image2 = Make<ui::Image>(page, "Image2", {8, 184, 16, 16});
    Image2->SetPicture("ERRORMARK");
    Image2->Hide();
}

void TForm1::BuildCryptPages() {
    ui::TabSheet* page = NewPage(PageControl1.get(), TabSheet3, "TabSheet3");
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

    page = NewPage(PageControl1.get(), TabSheet4, "TabSheet4");
    Label10 = Heading(page, "Label10", "Dateien verschlüsseln");
    Label11 = Make<ui::Label>(page, "Label11", {8, 40, 300, 14}, "Passworteingabe");
    Edit1 = Make<ui::Edit>(page, "Edit1", {8, 56, 300, 21}, {}, ui::EditText::Utf8);
    Label12 = Make<ui::Label>(page, "Label12", {8, 88, 300, 14}, "Wiederholen Sie die Passworteingabe");
    Edit2 = Make<ui::Edit>(page, "Edit2", {8, 104, 300, 21}, {}, ui::EditText::Utf8);
    CheckBox1 = Make<ui::CheckBox>(page, "CheckBox1", {8, 140, 300, 17}, "Passworteingabe verschlüsseln");
    CheckBox5 = Make<ui::CheckBox>(page, "CheckBox5", {8, 164, 300, 17}, "Originaldateien vernichten");
    CheckBox1->SetChecked(true);
    Edit1->SetPasswordChar('*');
    Edit2->SetPasswordChar('*');

    page = NewPage(PageControl1.get(), TabSheet5, "TabSheet5");
    Animate2 = Make<ui::Animate>(page, "Animate2", {88, 6, 272, 60});
    Label6 = Make<ui::Label>(page, "Label6", {8, 76, 433, 14}, "Verschlüssele Dateien. Bitte warten...");
    Label7 = Make<ui::Label>(page, "Label7", CaptionRow(100), "Datei");
    Memo4 = ItemField(page, "Memo4", 100);
    Label8 = Make<ui::Label>(page, "Label8", CaptionRow(128), "Objekt");
    ProgressBar4 = Make<ui::ProgressBar>(page, "ProgressBar4", FieldRow(128));
    Label9 = Make<ui::Label>(page, "Label9", CaptionRow(156), "Gesamt");
    ProgressBar3 = Make<ui::ProgressBar>(page, "ProgressBar3", FieldRow(156));

    page = NewPage(PageControl1.get(), TabSheet6, "TabSheet6");
    Label14 = Heading(page, "Label14", "Dateien entschlüsseln...");
    Label19 = Make<ui::Label>(page, "Label19", {8, 36, 433, 30},
                              "HINWEIS: Bei Eingabe eines falschen Passworts wird Datenmüll entschlüsselt!");
    Label19->SetWordWrap(true);
    Label13 = Make<ui::Label>(page, "Label13", {8, 80, 300, 14}, "Passworteingabe");
    Edit3 = Make<ui::Edit>(page, "Edit3", {8, 96, 300, 21}, {}, ui::EditText::Utf8);
    CheckBox2 = Make<ui::CheckBox>(page, "CheckBox2", {8, 132, 300, 17}, "Passworteingabe verschlüsseln");
    CheckBox2->SetChecked(true);
    Edit3->SetPasswordChar('*');

    page = NewPage(PageControl1.get(), TabSheet7, "TabSheet7");
    Animate3 = Make<ui::Animate>(page, "Animate3", {88, 6, 272, 60});
    Label15 = Make<ui::Label>(page, "Label15", {8, 76, 433, 14}, "Entschlüssele Dateien. Bitte warten...");
    Label16 = Make<ui::Label>(page, "Label16", CaptionRow(100), "Datei");
    Memo5 = ItemField(page, "Memo5", 100);
    Label17 = Make<ui::Label>(page, "Label17", CaptionRow(128), "Objekt");
    ProgressBar6 = Make<ui::ProgressBar>(page, "ProgressBar6", FieldRow(128));
    Label18 = Make<ui::Label>(page, "Label18", CaptionRow(156), "Gesamt");
    ProgressBar5 = Make<ui::ProgressBar>(page, "ProgressBar5", FieldRow(156));
}

void TForm1::BuildSplitPages() {
    ui::TabSheet* page = NewPage(PageControl1.get(), TabSheet8, "TabSheet8");
    Label29 = Heading(page, "Label29", "Dateien splitten oder zusammensetzen");
    Memo7 = TextBox(page, "Memo7", {8, 32, 433, 64});
    Label28 = Make<ui::Label>(page, "Label28", {8, 104, 300, 14}, "Aktion bestimmen");
    RadioButton1 = Make<ui::RadioButton>(page, "RadioButton1", {8, 124, 300, 17}, "Dateien aufsplitten");
    RadioButton2 = Make<ui::RadioButton>(page, "RadioButton2", {8, 146, 300, 17}, "Dateien wieder zusammensetzen");
    CheckBox4 = Make<ui::CheckBox>(page, "CheckBox4", {8, 176, 300, 17}, "Originaldateien vernichten");
    RadioButton1->SetChecked(true);

    page = NewPage(PageControl1.get(), TabSheet9, "TabSheet9");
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

    page = NewPage(PageControl1.get(), TabSheet10, "TabSheet10");
    Label20 = Heading(page, "Label20", "Datei ablegen im");
    RadioButton5 = Make<ui::RadioButton>(page, "RadioButton5", {8, 44, 300, 17}, "Quellverzeichnis");
    RadioButton6 = Make<ui::RadioButton>(page, "RadioButton6", {8, 68, 300, 17}, "gewählten Verzeichnis");
    Edit4 = Make<ui::Edit>(page, "Edit4", {8, 96, 380, 21});
    Button5 = Make<ui::Button>(page, "Button5", {396, 95, 40, 23}, "...");
    RadioButton5->SetChecked(true);

    page = NewPage(PageControl1.get(), TabSheet11, "TabSheet11");
    Animate4 = Make<ui::Animate>(page, "Animate4", {88, 6, 272, 60});
    Label23 = Make<ui::Label>(page, "Label23", {8, 76, 433, 14}, "Label23");
    Label24 = Make<ui::Label>(page, "Label24", CaptionRow(100), "Datei");
    Memo6 = ItemField(page, "Memo6", 100);
    Label25 = Make<ui::Label>(page, "Label25", CaptionRow(128), "Objekt");
    ProgressBar8 = Make<ui::ProgressBar>(page, "ProgressBar8", FieldRow(128));
    Label26 = Make<ui::Label>(page, "Label26", CaptionRow(156), "Gesamt");
    ProgressBar7 = Make<ui::ProgressBar>(page, "ProgressBar7", FieldRow(156));
}

void TForm1::BuildSummaryPage() {
    ui::TabSheet* page = NewPage(PageControl1.get(), TabSheet12, "TabSheet12");
    Panel1 = Make<ui::Panel>(page, "Panel1", {0, 0, kPageWidth, 34});
    Panel1->SetColor(ui::kColorWhite);
    Label31 = Heading(Panel1.get(), "Label31", "Zusammenfassung");
    Memo8 = Make<ui::Memo>(page, "Memo8", {0, 34, kPageWidth, kPageHeight - 34}, {}, true, ui::ScrollBars::Both);
    Memo8->SetReadOnly(true);
    Memo8->SetColor(ui::kColorWhite);
}

}  // namespace zelvar
