// What the user does to the real controls reaches the widgets: clicks, typing, choices, keys, closing, modal forms.
#include "tests/win32/ui/UiTestSupport.h"

#include "platform/text/Encoding.h"
#include "tests/unit/support/U8.h"

namespace uitest {
namespace {

// Shows a fresh SampleForm before every test and lets its pending messages run, so each test
// starts with live, laid-out windows.
class UserActionTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The base's skip only leaves UiTest::SetUp, so without this check the form would be built
        // with no display.
        if (IsSkipped()) return;
        form_ = std::make_unique<SampleForm>(app_);
        form_->ShowForm();
        app_.ProcessMessages();
    }
    void TearDown() override {
        // The form goes before the base's drain, so anything left in the queue after its
        // destruction is removed before the next test.
        form_.reset();
        UiTest::TearDown();
    }

    // The parent hears of a choice only when the driver tells it, as with a real user's click.
    static void NotifyParent(const ui::Control& control, int code) {
        // Builds the WM_COMMAND a control sends its parent: the control id in the low word, the
        // notification code in the high word and the control's window in lParam.
        SendMessageA(GetParent(Hwnd(control)), WM_COMMAND, MAKEWPARAM(control.Id(), code),
                     reinterpret_cast<LPARAM>(Hwnd(control)));
    }

    std::unique_ptr<SampleForm> form_;
};

TEST_F(UserActionTest, ClicksRunTheHandlersAndChangeTheState) {
    SampleForm& form = *form_;
    int buttonClicks = 0;
    int maskClicks = 0;
    int labelClicks = 0;
    form.button2.OnClick = [&] { ++buttonClicks; };
    form.mask.OnClick = [&] { ++maskClicks; };
    form.fileLabel.OnClick = [&] { ++labelClicks; };

    SendMessageA(Hwnd(form.button2), BM_CLICK, 0, 0);
    EXPECT_EQ(buttonClicks, 1);

    // Each BM_CLICK toggles the check box. Both the widget's Checked() and the window's
    // BM_GETCHECK follow, and OnClick counts both clicks.
    SendMessageA(Hwnd(form.mask), BM_CLICK, 0, 0);
    EXPECT_FALSE(form.mask.Checked());
    EXPECT_EQ(SendMessageA(Hwnd(form.mask), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageA(Hwnd(form.mask), BM_CLICK, 0, 0);
    EXPECT_TRUE(form.mask.Checked());
    EXPECT_EQ(SendMessageA(Hwnd(form.mask), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(maskClicks, 2);

    // Clicking join unchecks split in both the widget and the window, as radio buttons in one
    // group do.
    SendMessageA(Hwnd(form.join), BM_CLICK, 0, 0);
    EXPECT_TRUE(form.join.Checked());
    EXPECT_FALSE(form.split.Checked());
    EXPECT_EQ(SendMessageA(Hwnd(form.split), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // A label takes no button messages, so its click is a left button press and release sent
    // straight to its window.
    SendMessageA(Hwnd(form.fileLabel), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageA(Hwnd(form.fileLabel), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(labelClicks, 1);
}

TEST_F(UserActionTest, TypedTextReachesTheWidgets) {
    SampleForm& form = *form_;
    int spinChanges = 0;
    form.pieces.OnChange = [&] { ++spinChanges; };

    SendMessageA(Hwnd(form.password), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("geheim"));
    EXPECT_EQ(form.password.Text(), "geheim");
    // The memo splits its text at CR LF: "eins\r\nzwei" reads back as two lines.
    SendMessageA(Hwnd(form.question), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("eins\r\nzwei"));
    EXPECT_EQ(form.question.Lines(), (std::vector<std::string>{"eins", "zwei"}));

    // Setting "7" as the spin edit's window text counts as a user's edit: Value() becomes 7 and
    // OnChange runs once.
    SendMessageA(Hwnd(form.pieces), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("7"));
    EXPECT_EQ(form.pieces.Value(), 7);
    EXPECT_EQ(spinChanges, 1);
    form.pieces.SetValue(9);  // the program's own change is no user's: no OnChange
    EXPECT_EQ(spinChanges, 1);
    EXPECT_EQ(form.pieces.Value(), 9);
}

// Reads up to 255 wide characters; the count 256 includes the terminator.
std::wstring WideText(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// Copies each wchar_t, a 16-bit UTF-16 unit on Windows, into a char16_t, then converts to UTF-8.
std::string Utf8(const std::wstring& wide) { return text::Utf16ToUtf8(std::u16string(wide.begin(), wide.end())); }

TEST_F(UserActionTest, APasswordFieldKeepsEveryScript) {
    SampleForm& form = *form_;
    HWND password = Hwnd(form.password);
    EXPECT_TRUE(IsWindowUnicode(password));
    const std::wstring typed = L"\u043F\u0430\u0440\u043E\u043B\u044C \u65E5\u672C \u0100 \u00E4\u00DF\u20AC";

    // Text set through the wide message must come back from TextUtf8 unchanged.
    SendMessageW(password, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    EXPECT_EQ(form.password.TextUtf8(), Utf8(typed));

    // Typed key by key, the characters pass the program's own message loop on their way.
    SendMessageW(password, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    form.password.SetFocus();
    // Posted rather than sent, the characters wait in the queue until ProcessMessages dispatches
    // them. The lParam 1 is a repeat count of one.
    for (wchar_t c : typed) PostMessageW(password, WM_CHAR, c, 1);
    app_.ProcessMessages();
    EXPECT_EQ(form.password.TextUtf8(), Utf8(typed));

    // The program's own text goes in as it is, and the mask is the wide one.
    const std::string secret = testing_support::U8(u8"секрет");
    // The program's UTF-8 goes in through SetTextUtf8, and the wide window text converts back to
    // the same bytes.
    form.password.SetTextUtf8(secret);
    EXPECT_EQ(Utf8(WideText(password)), secret);
    EXPECT_EQ(SendMessageW(password, EM_GETPASSWORDCHAR, 0, 0), L'*');
}

TEST_F(UserActionTest, ChoosingAnItemRunsOnChangeWithTheNewIndex) {
    SampleForm& form = *form_;
    // Adds a second item so that index 1 exists for algorithm; sizes already has three.
    form.algorithm.SetItems({"Rijndael", "Twofish"});
    // The initializer list needs one element type, so both combos are cast to the ComboBox base.
    for (ui::ComboBox* combo : {static_cast<ui::ComboBox*>(&form.algorithm), static_cast<ui::ComboBox*>(&form.sizes)}) {
        SCOPED_TRACE(combo->Name());
        // Starts at -2 so the check fails unless OnChange actually stored an index.
        int seenIndex = -2;
        std::string seenText;
        int clicks = 0;
        combo->OnChange = [&] {
            seenIndex = combo->ItemIndex();
            seenText = combo->Text();
        };
        combo->OnClick = [&] { ++clicks; };
        // CB_SETCURSEL alone sends no notification. Only the CBN_SELCHANGE to the parent runs
        // OnChange, which sees index 1 and its text, and OnClick, which runs once.
        SendMessageA(Hwnd(*combo), CB_SETCURSEL, 1, 0);
        NotifyParent(*combo, CBN_SELCHANGE);
        EXPECT_EQ(seenIndex, 1);
        EXPECT_EQ(seenText, combo->Items()[1]);
        EXPECT_EQ(clicks, 1);
    }

    // A driver may name the control by its id alone.
    SendMessageA(Hwnd(form.sizes), CB_SETCURSEL, 2, 0);
    // lParam 0 carries no window, so the form has only the id in the low word to find the control.
    SendMessageA(Hwnd(form), WM_COMMAND, MAKEWPARAM(form.sizes.Id(), CBN_SELCHANGE), 0);
    EXPECT_EQ(form.sizes.ItemIndex(), 2);
}

TEST_F(UserActionTest, SelectingARowOfTheListRunsOnClick) {
    SampleForm& form = *form_;
    // The list lies on sheet2, which is made the active page first.
    form.pages.SetActivePage(&form.sheet2);
    std::vector<int> seen;
    form.methods.OnClick = [&] { seen.push_back(form.methods.Selected()); };
    HWND list = Hwnd(form.methods);

    LVITEMA state{};
    // With only LVIS_SELECTED in the mask, LVM_SETITEMSTATE changes that one state of row 1 and
    // leaves its other states alone.
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    app_.ProcessMessages();
    EXPECT_EQ(form.methods.Selected(), 1);
    EXPECT_EQ(seen, (std::vector<int>{1}));  // moving the selection is one click, not two

    // Clearing the state deselects row 1 and leaves no row selected. Selected() is -1, and OnClick
    // runs again and records -1.
    state.state = 0;
    SendMessageA(list, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    app_.ProcessMessages();
    EXPECT_EQ(form.methods.Selected(), -1);
    EXPECT_EQ(seen, (std::vector<int>{1, -1}));
}

TEST_F(UserActionTest, EscapeAndEnterGoToTheFormsButtons) {
    SampleForm& form = *form_;
    std::string pressed;
    form.button1.OnClick = [&] { pressed += "1"; };
    form.button2.OnClick = [&] { pressed += "2"; };
    const struct {
        const char* name;
        const ui::Control* target;
        WPARAM key;
        const char* expected;
    } cases[] = {
        {"escape in an edit", &form.password, VK_ESCAPE, "2"},
        {"enter in an edit", &form.password, VK_RETURN, "1"},
        {"escape on the form", &form, VK_ESCAPE, "2"},
        {"enter on a check box", &form.mask, VK_RETURN, "1"},
        {"escape in a combo box", &form.algorithm, VK_ESCAPE, "2"},
        {"enter on a focused button presses it", &form.button2, VK_RETURN, "2"},
        {"enter in a memo is a line break", &form.question, VK_RETURN, ""},
    };
    // Each case posts one key-down to its target and runs the loop. The handlers append "1" for
    // button1 and "2" for button2, so the expected string names which button, if any, was pressed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pressed.clear();
        PostMessageA(Hwnd(*c.target), WM_KEYDOWN, c.key, 1);
        app_.ProcessMessages();
        EXPECT_EQ(pressed, c.expected);
    }

    // The form's own handler comes first and can keep the key.
    form.OnDialogKey = [](int key) { return key == ui::kKeyEscape; };
    pressed.clear();
    PostMessageA(Hwnd(form.password), WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(Hwnd(form.password), WM_KEYDOWN, VK_RETURN, 1);
    app_.ProcessMessages();
    EXPECT_EQ(pressed, "1");
}

// Tab from the password field moves the focus to mask, the next control on sheet1. The form's
// ActiveControl and the widget's Focused() both follow.
TEST_F(UserActionTest, TabMovesTheFocusAndTheActiveControlFollows) {
    SampleForm& form = *form_;
    form.password.SetFocus();
    EXPECT_EQ(GetFocus(), Hwnd(form.password));
    PostMessageA(Hwnd(form.password), WM_KEYDOWN, VK_TAB, 1);
    app_.ProcessMessages();
    EXPECT_EQ(GetFocus(), Hwnd(form.mask));
    EXPECT_EQ(form.ActiveControl(), &form.mask);
    EXPECT_TRUE(form.mask.Focused());
}

TEST_F(UserActionTest, ClosingTheMainFormEndsTheApplicationAndHidesOnlyOtherForms) {
    SampleForm& form = *form_;
    int closes = 0;
    form.OnClose = [&] { ++closes; };

    // With the close command disabled, neither the system-menu close nor WM_CLOSE runs OnClose or
    // hides the form, and the application keeps running.
    form.DisableCloseCommand();
    // SC_CLOSE is looked up by command id in the form's system menu, where it must carry
    // MF_GRAYED.
    const UINT state = GetMenuState(GetSystemMenu(Hwnd(form), FALSE), SC_CLOSE, MF_BYCOMMAND);
    EXPECT_TRUE(state & MF_GRAYED);
    SendMessageA(Hwnd(form), WM_SYSCOMMAND, SC_CLOSE, 0);
    SendMessageA(Hwnd(form), WM_CLOSE, 0, 0);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(IsWindowVisible(Hwnd(form)));
    EXPECT_FALSE(app_.Terminated());

    SampleForm second(app_);  // neither the main form nor closed for good: closing hides it
    second.ShowForm();
    SendMessageA(Hwnd(second), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(Hwnd(second)));
    EXPECT_FALSE(app_.Terminated());

    SampleForm other(app_);  // not the disabled main form; its close box works
    // other becomes the main form, so its close runs OnClose (closes goes from 0 to 1) and
    // terminates the application.
    app_.SetMainForm(&other);
    other.OnClose = [&] { ++closes; };
    other.ShowForm();
    SendMessageA(Hwnd(other), WM_CLOSE, 0, 0);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(app_.Terminated());  // it was the main form
    // Its window goes with the program: hiding it first costs Wine an X round trip of up to 2 s.
    EXPECT_TRUE(IsWindowVisible(Hwnd(other)));
    // Points the main form back at form_, which outlives the local forms destroyed as this test
    // returns.
    app_.SetMainForm(&form);
}

TEST_F(UserActionTest, RunShowsTheMainFormAndEndsWhenAHandlerTerminates) {
    SampleForm& form = *form_;
    // Hidden first, so the visibility seen in the handler shows that Run itself showed the main
    // form.
    form.Hide();
    bool shownDuringRun = false;
    form.button1.OnClick = [&] {
        shownDuringRun = IsWindowVisible(Hwnd(form)) != FALSE;
        app_.Terminate();
    };
    // Posted before Run, the click is dispatched by Run's loop. The handler records the visibility
    // and terminates, which ends Run.
    PostMessageA(Hwnd(form.button1), BM_CLICK, 0, 0);
    app_.Run();
    EXPECT_TRUE(shownDuringRun);
    EXPECT_TRUE(app_.Terminated());
}

// A modal dialog owned by the sample form, ended from a timer as a user's action would end it.
class Dialog : public ui::Form {
public:
    // The ok and cancel buttons set kModalOk and kModalCancel. As the default and cancel buttons,
    // they also receive Enter and Escape.
    Dialog(ui::Application& application, ui::Form& owner)
        : Form(application, &owner, "Form2", "TZelvarTestDialog", WizardStyle()) {
        SetCaption("Einstellungen");
        SetClientSize(200, 80);
        ok.SetCaption("&OK");
        ok.SetBounds(20, 40, 75, 23);
        ok.OnClick = [this] { SetModalResult(ui::kModalOk); };
        cancel.SetCaption("&Abbrechen");
        cancel.SetBounds(100, 40, 75, 23);
        cancel.OnClick = [this] { SetModalResult(ui::kModalCancel); };
        SetDefaultButton(&ok);
        SetCancelButton(&cancel);
    }
    ui::Button ok{this, "Button1"};
    ui::Button cancel{this, "Button2"};
};

// The state is static because a TIMERPROC gets no user pointer. The test stores the dialog and
// owner before ShowModal, and the timer records what it sees while the modal loop runs.
struct DuringModal {
    static inline Dialog* dialog = nullptr;
    static inline HWND owner = nullptr;
    static inline bool ownerEnabled = true;
    static inline bool dialogVisible = false;
    static void CALLBACK Timer(HWND, UINT, UINT_PTR id, DWORD) {
        // Killing the timer first makes it fire once. With no window, the id passed here is the
        // one SetTimer returned.
        KillTimer(nullptr, id);
        ownerEnabled = IsWindowEnabled(owner) != FALSE;
        dialogVisible = IsWindowVisible(Hwnd(*dialog)) != FALSE;
        // Setting a result is what ends ShowModal, so the observations above are taken while it
        // still runs.
        dialog->SetModalResult(ui::kModalOk);
    }
};

TEST_F(UserActionTest, ShowModalShutsOffTheOwnerUntilAResultIsSet) {
    Dialog dialog(app_, *form_);
    DuringModal::dialog = &dialog;
    DuringModal::owner = Hwnd(*form_);
    // A thread timer with no window, due after 1 ms. Its WM_TIMER is dispatched by the loop inside
    // ShowModal.
    SetTimer(nullptr, 0, 1, DuringModal::Timer);
    EXPECT_EQ(dialog.ShowModal(), ui::kModalOk);
    EXPECT_FALSE(DuringModal::ownerEnabled);
    EXPECT_TRUE(DuringModal::dialogVisible);
    // After ShowModal returns, the owner is enabled again, the dialog is hidden and its owner
    // window is the form.
    EXPECT_TRUE(IsWindowEnabled(Hwnd(*form_)));
    EXPECT_FALSE(IsWindowVisible(Hwnd(dialog)));
    EXPECT_EQ(GetWindow(Hwnd(dialog), GW_OWNER), Hwnd(*form_));
}

// Keys posted before ShowModal wait in the queue and are handled by its loop. Escape on the ok
// button goes to cancel, and Enter on the dialog goes to ok. A terminating OnShow ends the loop
// with kModalNone and still re-enables the owner.
TEST_F(UserActionTest, ModalDialogKeysAndTerminationEndTheModalLoop) {
    Dialog dialog(app_, *form_);
    PostMessageA(Hwnd(dialog.ok), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_EQ(dialog.ShowModal(), ui::kModalCancel);
    PostMessageA(Hwnd(dialog), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(dialog.ShowModal(), ui::kModalOk);

    dialog.OnShow = [this] { app_.Terminate(); };
    EXPECT_EQ(dialog.ShowModal(), ui::kModalNone);
    EXPECT_TRUE(IsWindowEnabled(Hwnd(*form_)));
}

}  // namespace
}  // namespace uitest
