// The two spellings at the edge of the forms layer: the program's Windows-1252 texts and UTF-8 names.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/os/fake/FakeOs.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Widgets.h"
#include "tests/unit/support/U8.h"

namespace ui {
namespace {

using testing::ElementsAre;
using testing_support::U8;

struct Spelling {
    std::string windows1252;  // as the program's literal has it
    std::string utf8;         // as the layer keeps it and the wide API gets it
};

// Program texts go in converted and come out as they went in.
class ProgramTextTest : public testing::TestWithParam<Spelling> {
protected:
    os::FakeOs system_;
    Application app_{system_};
    Form form_{app_, nullptr, "Form1", "TForm1", FormStyle{}};
};

TEST_P(ProgramTextTest, IsConvertedAtTheEdgeAndReadsBackUnchanged) {
    const Spelling& c = GetParam();
    Label label(&form_, "Label1");
    label.SetCaption(c.windows1252);
    EXPECT_EQ(label.CaptionUtf8(), c.utf8);
    EXPECT_EQ(label.Caption(), c.windows1252);

    Memo memo(&form_, "Memo1");
    memo.SetLines({c.windows1252, "zwei"});
    EXPECT_EQ(memo.TextUtf8(), c.utf8 + "\r\nzwei");
    EXPECT_THAT(memo.Lines(), ElementsAre(c.windows1252, "zwei"));

    ComboBox combo(&form_, "ComboBox1");
    combo.SetItems({"eins", c.windows1252});
    combo.AddItem(c.windows1252);
    EXPECT_THAT(combo.ItemsUtf8(), ElementsAre("eins", c.utf8, c.utf8));
    EXPECT_THAT(combo.Items(), ElementsAre("eins", c.windows1252, c.windows1252));
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.TextUtf8(), c.utf8);

    ListView list(&form_, "ListView1");
    list.SetColumns({{c.windows1252, 120}});
    list.SetRows({{c.windows1252, "1"}});
    EXPECT_EQ(list.ColumnsUtf8()[0].caption, c.utf8);
    EXPECT_EQ(list.Columns()[0].caption, c.windows1252);
    EXPECT_THAT(list.RowsUtf8()[0], ElementsAre(c.utf8, "1"));
    EXPECT_THAT(list.Rows()[0], ElementsAre(c.windows1252, "1"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ProgramTextTest,
    testing::Values(Spelling{"", ""}, Spelling{"&Ja", "&Ja"}, Spelling{"&Löschen", U8(u8"&Löschen")},
                    Spelling{"Größe: 5 €", U8(u8"Größe: 5 €")}, Spelling{"„Zitat“ – …", U8(u8"„Zitat“ – …")},
                    // The bytes the code page leaves undefined stay what Windows makes of them: C1 controls.
                    Spelling{"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
                    Spelling{"\xFF", U8(u8"ÿ")}));

struct Name {
    std::string utf8;
    std::string windows1252;  // what a plain read gives
};

// Names go in and come out byte for byte; read as a program text they get '?' for what the code page
// cannot spell, one per character.
class NameTextTest : public testing::TestWithParam<Name> {
protected:
    os::FakeOs system_;
    Application app_{system_};
    Form form_{app_, nullptr, "Form1", "TForm1", FormStyle{}};
};

TEST_P(NameTextTest, PassesUnchangedThroughTheUtf8Calls) {
    const Name& c = GetParam();
    Memo memo(&form_, "Memo8");
    memo.SetLinesUtf8({c.utf8, "C:\\" + c.utf8});
    EXPECT_EQ(memo.TextUtf8(), c.utf8 + "\r\nC:\\" + c.utf8);
    EXPECT_THAT(memo.LinesUtf8(), ElementsAre(c.utf8, "C:\\" + c.utf8));
    EXPECT_THAT(memo.Lines(), ElementsAre(c.windows1252, "C:\\" + c.windows1252));

    Edit edit(&form_, "Edit4");
    edit.SetTextUtf8(c.utf8);
    EXPECT_EQ(edit.TextUtf8(), c.utf8);
    EXPECT_EQ(edit.Text(), c.windows1252);

    ComboBox combo(&form_, "ComboBox1");
    combo.SetItemsUtf8({c.utf8});
    combo.AddItemUtf8(c.utf8);
    EXPECT_THAT(combo.Items(), ElementsAre(c.windows1252, c.windows1252));
    combo.Select(1);
    EXPECT_EQ(combo.TextUtf8(), c.utf8);

    ListView list(&form_, "ListView1");
    list.SetRowsUtf8({{c.utf8}});
    EXPECT_THAT(list.RowsUtf8()[0], ElementsAre(c.utf8));
    EXPECT_THAT(list.Rows()[0], ElementsAre(c.windows1252));
}

INSTANTIATE_TEST_SUITE_P(Table, NameTextTest,
                         testing::Values(Name{U8(u8"Привет.txt"), "??????.txt"}, Name{U8(u8"Ωμέγα"), "?????"},
                                         Name{U8(u8"报告"), "??"}, Name{U8(u8"Foto 😀.jpg"), "Foto ?.jpg"},
                                         Name{U8(u8"Łódź"), "?ód?"}, Name{U8(u8"Müll €"), "Müll €"},
                                         Name{U8(u8"..＼keep"), "..?keep"}));

class WidgetEdgeTest : public testing::Test {
protected:
    os::FakeOs system_;
    Application app_{system_};
    Form form_{app_, nullptr, "Form1", "TForm1", FormStyle{}};
};

// A width is measured on characters, whichever spelling they come in.
TEST_F(WidgetEdgeTest, TextWidthCountsCharactersNotBytes) {
    const Font font;
    EXPECT_EQ(app_.TextWidth(font, "Größe"), app_.TextWidthUtf8(font, U8(u8"Größe")));
    const std::string greek = U8(u8"Ωμέγα");
    EXPECT_EQ(app_.TextWidthUtf8(font, greek), app_.TextWidthUtf8(font, "abcde"));
}

// The dialog's answer is a path, which reaches the program as it is spelt.
TEST_F(WidgetEdgeTest, TheOpenDialogAnswersWithTheNameAsItIsSpelt) {
    const std::string chosen = U8(u8"C:\\Протоколы\\日志.log");
    app_.onOpenFileDialog = [&] { return std::optional<std::string>(chosen); };
    OpenDialog dialog(app_);
    dialog.filter = "Logdatei|*.log";
    ASSERT_TRUE(dialog.Execute(&form_));
    EXPECT_EQ(dialog.fileNameUtf8, chosen);
    app_.onOpenFileDialog = nullptr;
    EXPECT_FALSE(dialog.Execute(&form_));
    EXPECT_EQ(dialog.fileNameUtf8, chosen);
}

// A text set again in the other spelling is no change, so a peer is not asked to redraw it.
TEST_F(WidgetEdgeTest, TheSameTextInEitherSpellingIsTheSameCaption) {
    Label label(&form_, "Label1");
    label.SetCaption("Löschvorgang beendet");
    label.SetCaptionUtf8(U8(u8"Löschvorgang beendet"));
    EXPECT_EQ(label.Caption(), "Löschvorgang beendet");
    const std::string name = U8(u8"Привет");
    label.SetCaptionUtf8(name);
    EXPECT_EQ(label.Caption(), "??????");
    EXPECT_EQ(label.CaptionUtf8(), name);
}

}  // namespace
}  // namespace ui
