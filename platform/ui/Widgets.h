// The widgets the forms are built from, each a Control with the properties the forms use.
//
// Texts. Inside the layer every text is UTF-8, and the Win32 backend hands it to the wide API, so a
// name shows exactly as it is spelt, whatever its script. The program meets the layer in two
// spellings, and the name of the call tells which:
// - the plain calls (SetCaption, Caption, SetText, Text, SetLines, SetItems, SetRows, SetColumns, the
//   title, the dialogs' title and filter) take and give Windows-1252: the program's own texts, which
//   are Windows-1252 literals. They are converted here, at the edge of the layer; reading one back
//   gives '?' for a character the code page cannot spell (what the user typed, a name).
// - the Utf8 calls take and give UTF-8 as it is: names and texts that hold names, and fields whose
//   characters must come through exactly as typed (passwords, folders).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace ui {

class Application;

class Button : public Control {
public:
    Button(Control* parent, std::string name);
};

class Label : public Control {
public:
    Label(Control* parent, std::string name);
    Alignment GetAlignment() const { return alignment_; }
    void SetAlignment(Alignment alignment);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wordWrap);  // before the first show
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool transparent);

private:
    Alignment alignment_ = Alignment::Left;
    bool wordWrap_ = false;
    bool transparent_ = false;
};

enum class ScrollBars { None, Vertical, Horizontal, Both };

// A text field of one or more lines; lines are joined with CR LF in Text().
class Memo : public Control {
public:
    Memo(Control* parent, std::string name, bool multiLine = true, ScrollBars scrollBars = ScrollBars::None);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    bool MultiLine() const { return multiLine_; }
    ScrollBars GetScrollBars() const { return scrollBars_; }
    std::vector<std::string> Lines() const;  // Windows-1252
    void SetLines(const std::vector<std::string>& windows1252);
    std::vector<std::string> LinesUtf8() const;
    void SetLinesUtf8(const std::vector<std::string>& utf8);

private:
    bool multiLine_;
    ScrollBars scrollBars_;
    bool readOnly_ = false;
};

// A field of one line. A password is read with TextUtf8(), which keeps every character as typed.
class Edit : public Control {
public:
    Edit(Control* parent, std::string name);
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char passwordChar);  // 0 shows the text in the clear
    void SelectAll();

private:
    char passwordChar_ = 0;
};

class CheckBox : public Control {
public:
    CheckBox(Control* parent, std::string name);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);  // does not run OnClick
    void Click() override;          // toggles, then runs OnClick

protected:
    CheckBox(Control* parent, std::string name, Kind kind);
    bool checked_ = false;
};

// Radio buttons with the same parent exclude each other.
class RadioButton : public CheckBox {
public:
    RadioButton(Control* parent, std::string name);
    void SetChecked(bool checked);
    void Click() override;  // checks this one, then runs OnClick
};

class ProgressBar : public Control {
public:
    ProgressBar(Control* parent, std::string name);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetRange(int min, int max);
    void SetMax(int max) { SetRange(min_, max); }
    void SetPosition(int position);  // kept within Min..Max
    void StepBy(int delta) { SetPosition(position_ + delta); }

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};

class TabSheet;

// Pages on top of each other. Without tabs only the program changes the active page; with tabs
// (fixed at construction) each page's caption labels its tab and the user picks the page.
class PageControl : public Control {
public:
    PageControl(Control* parent, std::string name, bool showTabs = false);
    bool ShowTabs() const { return showTabs_; }
    TabSheet* ActivePage() const { return activePage_; }
    void SetActivePage(TabSheet* page);
    const std::vector<TabSheet*>& Pages() const { return pages_; }
    void AddPage(TabSheet* page);
    // The user picked a page by its tab: makes it active, then runs OnChange.
    void SelectPageFromUser(TabSheet* page);
    std::function<void()> OnChange;

private:
    std::vector<TabSheet*> pages_;
    TabSheet* activePage_ = nullptr;
    bool showTabs_;
};

class TabSheet : public Control {
public:
    TabSheet(PageControl* pageControl, std::string name);
    PageControl& Pages() const { return *pageControl_; }
    bool IsActive() const { return pageControl_->ActivePage() == this; }

private:
    PageControl* pageControl_;
};

class ComboBox : public Control {
public:
    ComboBox(Control* parent, std::string name);
    std::vector<std::string> Items() const;  // Windows-1252
    void SetItems(const std::vector<std::string>& windows1252);
    void AddItem(const std::string& windows1252);
    const std::vector<std::string>& ItemsUtf8() const { return items_; }
    void SetItemsUtf8(const std::vector<std::string>& utf8);
    void AddItemUtf8(const std::string& utf8);
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int index);  // -1 for none; does not run OnChange
    // The user picked an item: select it and run OnChange.
    void Select(int index);
    std::function<void()> OnChange;

    void SetItemIndexFromUser(int index) { itemIndex_ = index; }

protected:
    ComboBox(Control* parent, std::string name, Kind kind);

private:
    std::vector<std::string> items_;  // UTF-8
    int itemIndex_ = -1;
};

// A combo box whose items may carry an image.
class ComboBoxEx : public ComboBox {
public:
    ComboBoxEx(Control* parent, std::string name);
};

struct ListColumn {
    std::string caption;  // Windows-1252 in SetColumns, UTF-8 in ColumnsUtf8
    int width = 100;
};

// A list view in report style.
class ListView : public Control {
public:
    ListView(Control* parent, std::string name);
    std::vector<ListColumn> Columns() const;  // captions in Windows-1252
    void SetColumns(const std::vector<ListColumn>& windows1252);
    const std::vector<ListColumn>& ColumnsUtf8() const { return columns_; }
    // Each row: the caption first, then the sub-items.
    std::vector<std::vector<std::string>> Rows() const;  // Windows-1252
    void SetRows(const std::vector<std::vector<std::string>>& windows1252);
    const std::vector<std::vector<std::string>>& RowsUtf8() const { return rows_; }
    void SetRowsUtf8(const std::vector<std::vector<std::string>>& utf8);
    int Selected() const { return selected_; }
    void SetSelected(int index);     // -1 for none
    void SelectFromUser(int index);  // selects and runs OnClick

private:
    std::vector<ListColumn> columns_;             // UTF-8
    std::vector<std::vector<std::string>> rows_;  // UTF-8
    int selected_ = -1;
};

class SpinEdit : public Control {
public:
    SpinEdit(Control* parent, std::string name);
    int Value() const;  // the text as a number, kept within MinValue..MaxValue
    void SetValue(int value);
    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    void SetRange(int min, int max);
    std::function<void()> OnChange;

private:
    int min_ = 0;
    int max_ = 100;
};

// An animation control playing an AVI clip from a module's resources.
class Animate : public Control {
public:
    Animate(Control* parent, std::string name);
    // The clip: a resource of type "AVI" by name in `module` (null = the program itself).
    void SetClip(const std::string& resourceName, os::LibHandle module = nullptr);
    void SetClip(int resourceId, os::LibHandle module);
    const std::string& ClipName() const { return clipName_; }
    int ClipId() const { return clipId_; }
    os::LibHandle ClipModule() const { return clipModule_; }
    bool ClipOpen() const { return clipOpen_; }
    bool Active() const { return active_; }
    void SetActive(bool active);  // plays from the first to the last frame, repeating

    void SetClipOpenFromBackend(bool open) { clipOpen_ = open; }

private:
    std::string clipName_;
    int clipId_ = 0;
    os::LibHandle clipModule_ = nullptr;
    bool clipOpen_ = false;
    bool active_ = false;
};

// A picture from the program's resources (a bitmap or an icon by name).
class Image : public Control {
public:
    Image(Control* parent, std::string name);
    const std::string& Picture() const { return picture_; }
    void SetPicture(const std::string& resourceName);

private:
    std::string picture_;
};

class Panel : public Control {
public:
    Panel(Control* parent, std::string name);
};

// The common file-open dialog. Its title and filter are program texts, the paths are UTF-8.
class OpenDialog {
public:
    explicit OpenDialog(Application& application);
    std::string filter;  // "Text|*.txt|All|*.*"
    std::string fileNameUtf8;
    std::string initialDirUtf8;
    std::string title;
    // Shows the dialog; true and fileNameUtf8 set when the user chose a file.
    bool Execute(class Form* owner);

private:
    Application& application_;
};

}  // namespace ui
