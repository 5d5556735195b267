// The free-space dialog: its design, its handlers and how it shows the job's progress.
#include "zelvar/freespace/Wipespace.h"

#include "platform/ui/Application.h"
#include "platform/ui/PathEllipsis.h"
#include "zelvar/freespace/FreeSpaceTexts.h"

namespace zelvar {

namespace {

// The dialog's client area in pixels; all controls are placed inside it.
constexpr int kClientWidth = 438;
constexpr int kClientHeight = 234;
// Shell32.dll resource ids for the animation; the fallback is tried only when the first clip does
// not open.
constexpr int kClipId = 165;
constexpr int kFallbackClipId = 164;
// Used by ShowFailure: a system-modal warning box.
constexpr std::uint32_t kFailureStyle = os::kMbSystemModal | os::kMbIconWarning;

// Creates a control under `parent` with its name and bounds; SetCaption is called only for a
// non-empty caption, so an empty one leaves the control's own text.
template <typename T>
std::unique_ptr<T> Make(ui::Control* parent, const char* name, ui::Rect bounds, const std::string& caption = {}) {
    auto control = std::make_unique<T>(parent, name);
    control->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
    if (!caption.empty()) control->SetCaption(caption);
    return control;
}

}  // namespace

// The design is built before the handlers are wired, because Button1 must exist before its OnClick
// is set.
TForm5::TForm5(ui::Application& application, ui::Form* owner, os::Os& system, std::function<void()> cancelWipe)
    : ui::Form(application, owner, "Form5", "TForm5", ui::FormStyle{ui::BorderStyle::Single, true, true, true}),
      system_(system),
      cancelWipe_(std::move(cancelWipe)) {
    BuildDesign();
    OnShow = [this] { FormShow(); };
    OnClose = [this] { FormClose(); };
    Button1->OnClick = [this] { Button1Click(); };
}

TForm5::~TForm5() = default;

void TForm5::BuildDesign() {
    SetCaption("Form5");
    SetColor(ui::kColorWhite);
    SetFont(ui::Font{});
    SetClientSize(kClientWidth, kClientHeight);
    CenterOnScreen();

    Label1 = Make<ui::Label>(this, "Label1", {16, 72, 406, 13}, "Aktion");
    // Made without Make because its constructor takes a third argument.
    Memo2 = std::make_unique<ui::Memo>(this, "Memo2", false);
    Memo2->SetBounds(16, 90, 406, 16);
    Memo2->SetReadOnly(true);
    Memo2->SetColor(ui::kColorWhite);
    ProgressBar1 = Make<ui::ProgressBar>(this, "ProgressBar1", {16, 110, 406, 17});
    ProgressBar1->SetRange(0, 100);
    Label4 = Make<ui::Label>(this, "Label4", {16, 134, 406, 13}, "methode");
    Label8 = Make<ui::Label>(this, "Label8", {16, 152, 406, 13}, "Dauer: 00.00.00 - Restdauer: ?");
    Label3 = Make<ui::Label>(this, "Label3", {16, 180, 220, 13}, "Aktion nach Beenden der Reinigung");
    ComboBox2 = Make<ui::ComboBox>(this, "ComboBox2", {16, 198, 220, 21});
    Button1 = Make<ui::Button>(this, "Button1", {347, 196, 75, 25}, "&Abbrechen");
    // Button1 is both default and cancel button, so Enter and Escape run the same cancel handler.
    SetDefaultButton(Button1.get());
    SetCancelButton(Button1.get());
}

// Shell32.dll is loaded on each show; if that fails, a box says so and the dialog goes on without
// animation.
void TForm5::FormShow() {
    shell32_ = system_.LoadLibrary("Shell32.dll");
    if (!shell32_) {
        system_.MessageBox(0, "Unable to load library.", "ANI", os::kMbOk);
        return;
    }
    Animate1 = Make<ui::Animate>(this, "Animate1", {60, 5, 300, 60});
    Animate1->SetClip(kClipId, shell32_);
    if (!Animate1->ClipOpen()) Animate1->SetClip(kFallbackClipId, shell32_);
    // When neither clip opens, Animate1 stays created but is never activated.
    if (!Animate1->ClipOpen()) {
        system_.MessageBox(0, "Cannot Load the avi resource", "ANI", os::kMbOk);
        return;
    }
    Animate1->SetActive(true);
}

// The callback stops the engine and sets the cancel flag; the job's poll loop sees it after its
// ProcessMessages call returns.
void TForm5::Button1Click() {
    if (cancelWipe_) cancelWipe_();
}

// Pending messages are handled first, then the application is asked to end.
void TForm5::FormClose() {
    App().ProcessMessages();
    App().Terminate();
}

void TForm5::ShowStatus(const std::string& text) { Label1->SetCaption("Aktion: " + text); }

// MinimizeName shortens the UTF-8 path to fit Memo2's width, measuring each candidate with the
// form's font.
void TForm5::ShowItem(const std::string& path) {
    // The width is measured in Tahoma 8 pt, the main form's font and the dialog's alike.
    const std::string shortened = ui::MinimizeName(
        path, Memo2->Width(), [this](const std::string& utf8) { return App().TextWidthUtf8(GetFont(), utf8); });
    Memo2->SetTextUtf8("Objekt: " + shortened);
}

void TForm5::SetOverallRange(int maximum) { ProgressBar1->SetRange(0, maximum); }

void TForm5::SetOverallPosition(int position) { ProgressBar1->SetPosition(position); }

void TForm5::StepOverall() { ProgressBar1->StepBy(1); }

void TForm5::ShowPassLine(const std::string& text) { Label8->SetCaption(text); }

void TForm5::ShowMessage(const std::string& text) { App().ShowMessage(text); }

void TForm5::ProcessMessages() { App().ProcessMessages(); }

// The form's own handle: the engine posts the job's end here, and ProcessMessages takes it from
// the queue.
os::WindowId TForm5::JobWindow() { return Handle(); }

void TForm5::ShowCaption(const std::string& text) { SetCaption(text); }

void TForm5::ShowTitle(const std::string& text) { App().SetTitle(text); }

// The text also goes into the status label, so it stays in the dialog after the box is closed; the
// note follows a blank line only when it is non-empty.
void TForm5::ShowFailure(const std::string& text, const std::string& note) {
    Label1->SetCaption("Aktion: " + text);
    system_.MessageBoxEx(0, note.empty() ? text : text + "\n\n" + note, "Orvanta", kFailureStyle, 0);
}

}  // namespace zelvar
