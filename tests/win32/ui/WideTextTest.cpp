// Texts reach the real controls through the wide API: names of every script come back byte for byte, the
// program's Windows-1252 texts as the characters they stand for, and mnemonics still press their buttons.
#include "platform/text/Encoding.h"
#include "tests/unit/support/U8.h"
#include "tests/win32/ui/UiTestSupport.h"

namespace uitest {
namespace {

using testing_support::U8;

std::string Utf8(const std::wstring& wide) { return text::Utf16ToUtf8(std::u16string(wide.begin(), wide.end())); }

std::wstring Wide(const std::string& utf8) {
    const std::u16string utf16 = text::Utf8ToUtf16(utf8);
    return std::wstring(utf16.begin(), utf16.end());
}

// WM_GETTEXT through the wide call, as a screen reader or a test driver reads a window.
std::string WideWindowText(HWND window) {
    const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const LRESULT copied = SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(copied));
    return Utf8(text);
}

// Cyrillic, Greek, CJK, an emoji (a surrogate pair in UTF-16), a look-alike separator and Latin letters
// beyond the code page.
std::vector<std::string> Names() {
    return {U8(u8"Привет.txt"), U8(u8"Ωμέγα"),       U8(u8"报告 日本"), U8(u8"Foto 😀.jpg"),
            U8(u8"..＼keep"),   U8(u8"Łódź Dvořák"), U8(u8"Müll €")};
}

using WideTextTest = UiTest;

TEST_F(WideTextTest, NamesSetOnAnyControlReadBackByteForByte) {
    SampleForm form(app_);
    ui::Control* const controls[] = {&form,         &form.title, &form.question, &form.file,    &form.password,
                                     &form.button1, &form.mask,  &form.split,    &form.summary, &form.report};
    for (ui::Control* control : controls) {
        HWND window = Hwnd(*control);
        EXPECT_TRUE(IsWindowUnicode(window)) << control->Name();
        for (const std::string& name : Names()) {
            control->SetCaptionUtf8(name);
            EXPECT_EQ(WideWindowText(window), name) << control->Name();
        }
    }
    // A report of several lines, as the summary page shows it.
    form.report.SetLinesUtf8(Names());
    std::string expected;
    for (const std::string& name : Names()) expected += (expected.empty() ? "" : "\r\n") + name;
    EXPECT_EQ(WideWindowText(Hwnd(form.report)), expected);
}

TEST_F(WideTextTest, ProgramTextsShowTheCharactersTheirBytesStandFor) {
    SampleForm form(app_);
    form.button2.SetCaption("&Löschen für 5 €");
    form.question.SetLines({"„Größe“ – …", "Zeile ÿ"});
    EXPECT_EQ(WideWindowText(Hwnd(form.button2)), U8(u8"&Löschen für 5 €"));
    EXPECT_EQ(WideWindowText(Hwnd(form.question)), U8(u8"„Größe“ – …\r\nZeile ÿ"));
    EXPECT_EQ(WindowText(Hwnd(form.button2)), "&Löschen für 5 €");  // and the ANSI call still reads them so
}

TEST_F(WideTextTest, TextsSetFromOutsideReachTheWidgetsByteForByte) {
    SampleForm form(app_);
    form.ShowForm();
    for (ui::Control* control : {static_cast<ui::Control*>(&form.password), static_cast<ui::Control*>(&form.file),
                                 static_cast<ui::Control*>(&form.question)}) {
        for (const std::string& name : Names()) {
            SendMessageW(Hwnd(*control), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(name).c_str()));
            app_.ProcessMessages();
            EXPECT_EQ(control->TextUtf8(), name) << control->Name();
        }
    }
    // Typed key by key into a plain field, the characters pass the program's own message loop.
    ui::Edit folder(&form.sheet1, "Edit4");
    folder.SetBounds(60, 126, 120, 21);
    folder.SetFocus();
    const std::string name = U8(u8"D:\\Папка 报告 😀");
    for (wchar_t c : Wide(name)) PostMessageW(Hwnd(folder), WM_CHAR, c, 1);
    app_.ProcessMessages();
    EXPECT_EQ(folder.TextUtf8(), name);
    EXPECT_EQ(folder.Text(), "D:\\????? ?? ?");
}

template <typename Item>
std::string ItemText(HWND window, UINT message, WPARAM index, Item item, int subItem = 0) {
    wchar_t buffer[256] = {};
    item.pszText = buffer;
    item.cchTextMax = 256;
    if constexpr (requires { item.iSubItem; }) item.iSubItem = subItem;
    SendMessageW(window, message, index, reinterpret_cast<LPARAM>(&item));
    return Utf8(item.pszText);
}

TEST_F(WideTextTest, ItemsRowsColumnsAndTabsCarryEveryScript) {
    SampleForm form(app_);
    const std::vector<std::string> names = Names();
    form.algorithm.SetItemsUtf8(names);
    form.sizes.SetItemsUtf8(names);
    form.methods.SetRowsUtf8({{names[0], names[2]}, {names[3], names[1]}});
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        wchar_t buffer[256] = {};
        SendMessageW(Hwnd(form.algorithm), CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(Utf8(buffer), names[i]);
        COMBOBOXEXITEMW entry{};
        entry.mask = CBEIF_TEXT;
        entry.iItem = i;
        EXPECT_EQ(ItemText(Hwnd(form.sizes), CBEM_GETITEMW, 0, entry), names[i]);
    }
    form.algorithm.SetItemIndex(3);
    EXPECT_EQ(WideWindowText(Hwnd(form.algorithm)), names[3]);

    HWND list = Hwnd(form.methods);
    EXPECT_EQ(ItemText(list, LVM_GETITEMTEXTW, 0, LVITEMW{}, 0), names[0]);
    EXPECT_EQ(ItemText(list, LVM_GETITEMTEXTW, 0, LVITEMW{}, 1), names[2]);
    EXPECT_EQ(ItemText(list, LVM_GETITEMTEXTW, 1, LVITEMW{}, 0), names[3]);
    EXPECT_EQ(ItemText(list, LVM_GETITEMTEXTW, 1, LVITEMW{}, 1), names[1]);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    EXPECT_EQ(ItemText(list, LVM_GETCOLUMNW, 0, column), U8(u8"Löschmethoden für Dateien und Ordner"));

    ui::PageControl tabs(&form, "PageControl2", true);
    tabs.SetBounds(8, 8, 300, 100);
    ui::TabSheet page(&tabs, "TabSheet20");
    page.SetCaptionUtf8(names[2]);
    tabs.SetActivePage(&page);
    HWND tabControl = FindWindowExW(Hwnd(tabs), nullptr, WC_TABCONTROLW, nullptr);
    ASSERT_NE(tabControl, nullptr);
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    EXPECT_EQ(ItemText(tabControl, TCM_GETITEMW, 0, tab), names[2]);
}

TEST_F(WideTextTest, TheApplicationTitleSpeaksWide) {
    app_.SetTitle("Zelvar – Löschen");
    EXPECT_EQ(WideWindowText(reinterpret_cast<HWND>(app_.Handle())), U8(u8"Zelvar – Löschen"));
}

// Alt with the marked letter presses the button, whatever the script of the letter. (Wine's dialog code
// upper-cases only an ASCII letter typed in lower case, so a letter beyond ASCII is typed as a capital here.)
TEST_F(WideTextTest, MnemonicsPressTheirButtons) {
    SampleForm form(app_);
    form.ShowForm();
    form.button2.SetCaptionUtf8(U8(u8"&Удалить"));
    std::string pressed;
    form.button1.OnClick = [&] { pressed += "1"; };
    form.button2.OnClick = [&] { pressed += "2"; };
    form.mask.SetFocus();
    app_.ProcessMessages();
    const struct {
        wchar_t letter;
        const char* expected;
    } cases[] = {{L'j', "1"}, {L'J', "1"}, {L'\u0423', "2"}, {L'x', ""}};
    for (const auto& c : cases) {
        pressed.clear();
        PostMessageW(Hwnd(form.mask), WM_SYSCHAR, c.letter, 1 | (1 << 29));
        app_.ProcessMessages();
        EXPECT_EQ(pressed, c.expected) << static_cast<int>(c.letter);
    }
}

}  // namespace
}  // namespace uitest
