// The wizard's handlers: the four buttons forwarded to the task of the run, help, keys and closing.
#include "zelvar/shell/Unit1.h"

#include "platform/text/Encoding.h"
#include "zelvar/crypt/CryptPassword.h"

namespace zelvar {

namespace {

constexpr std::uint32_t kWarningStyle = os::kMbSystemModal | os::kMbIconWarning;
constexpr unsigned kHelpDisplayTopic = 0;

}  // namespace

void TForm1::WireEvents() {
    frame_->Button1->OnClick = [this] { Button1Click(); };
    frame_->Button2->OnClick = [this] { Button2Click(); };
    frame_->Button3->OnClick = [this] { Button3Click(); };
    frame_->Button4->OnClick = [this] { Button4Click(); };
    OnDialogKey = [this](int key) { return FormDialogKey(key); };
    OnClose = [this] { FormClose(); };
}

void TForm1::Button1Click() { task_->Next(); }

void TForm1::Button2Click() {
    task_->Cancel();
    App().ProcessMessages();
}

void TForm1::Button3Click() {
    const std::string topic = task_->HelpTopic();
    if (!topic.empty()) {
        DisplayHelp(topic);
    } else if (openSettingsDialog_) {
        openSettingsDialog_(SettingsAccess());
    }
}

void TForm1::Button4Click() { DisplayHelp("intro.htm"); }

void TForm1::DisplayHelp(const std::string& topic) {
    const std::string helpFile = state_.InstallLocation + "\\OrvantaHilfedatei.chm";
    bool spelt = true;
    const std::string ansiHelpFile = text::Utf8ToWindows1252(helpFile, &spelt);
    if (!TestFileExists(helpFile)) {
        state_.System.MessageBoxExUtf8(
            App().Handle(),
            text::Windows1252ToUtf8("Die Hilfedatei\n") + helpFile +
                text::Windows1252ToUtf8("\nkann nicht gefunden werden. Neuinstallation könnte das Problem lösen!"),
            "Orvanta ", kWarningStyle, 0);
        return;
    }
    BindHelp();
    // Without the help library there is nothing to show the topic with. The ANSI call cannot reach a file
    // whose path Windows-1252 cannot spell; the wide one can, and takes the topic wide as well.
    if (!spelt && HtmlHelpWide) {
        const std::u16string wideHelpFile = text::Utf8ToUtf16(helpFile);
        const std::u16string wideTopic = text::Utf8ToUtf16(text::Windows1252ToUtf8(topic));
        (void)HtmlHelpWide(state_.System.ForegroundWindow(), wideHelpFile.c_str(), kHelpDisplayTopic,
                           reinterpret_cast<std::uintptr_t>(wideTopic.c_str()));
    } else if (HtmlHelp) {
        (void)HtmlHelp(state_.System.ForegroundWindow(), ansiHelpFile.c_str(), kHelpDisplayTopic,
                       reinterpret_cast<std::uintptr_t>(topic.c_str()));
    }
}

void TForm1::BindHelp() {
    if (helpBound_) return;
    helpBound_ = true;
    if (os::LibHandle help = state_.System.LoadLibrary("HHCTRL.OCX")) {
        HtmlHelp = reinterpret_cast<HtmlHelpFn>(state_.System.BindFunction(help, "HtmlHelpA"));
        HtmlHelpWide = reinterpret_cast<HtmlHelpWideFn>(state_.System.BindFunction(help, "HtmlHelpW"));
    }
}

bool TForm1::FormDialogKey(int key) {
    if (key != ui::kKeyEscape) return false;
    // During a job Escape cancels it, exactly as the cancel button does; hiding the window would
    // leave the job running to its end.
    if (JobRunning()) {
        Button2Click();
    } else {
        Close();
    }
    return false;
}

bool TForm1::JobRunning() const { return task_->Running(); }

void TForm1::FormClose() { state_.CancelRequested = false; }

}  // namespace zelvar
