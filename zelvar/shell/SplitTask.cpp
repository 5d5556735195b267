// The split task on the main form: the run on the progress page, the size list, the folder dialog.
#include <cstdio>

#include "platform/text/Encoding.h"
#include "platform/ui/PathEllipsis.h"
#include "zelvar/shell/Unit1.h"
#include "zelvar/split/SplitNames.h"
#include "zelvar/split/SplitRun.h"

namespace zelvar {

namespace {

constexpr std::int32_t kShcneAssocChanged = 0x08000000;
constexpr std::uint32_t kShcnfIdList = 0;

// The split progress page as the jobs' view: Memo6 the file, ProgressBar8 the file's bar,
// ProgressBar7 the run's bar; the trace goes to standard output.
class SplitPageView final : public split::SplitView {
public:
    explicit SplitPageView(TForm1& form) : form_(form) {}

    void ShowStatus(const std::string&) override {}
    void ShowItem(const std::string& path) override {
        ui::Memo& memo = *form_.Memo6;
        memo.SetText(ui::MinimizeName(text::Utf8ToWindows1252(path), memo.Width(), [this](const std::string& text) {
            return form_.App().TextWidth(form_.GetFont(), text);
        }));
    }
    void ShowItemPercent(int percent) override { form_.ProgressBar8->SetPosition(percent); }
    void SetOverallRange(int maximum) override { form_.ProgressBar7->SetRange(0, maximum); }
    void SetOverallPosition(int position) override { form_.ProgressBar7->SetPosition(position); }
    void StepOverall() override { form_.ProgressBar7->StepBy(1); }
    void ShowPassLine(const std::string&) override {}
    void ShowMessage(const std::string& text) override { form_.App().ShowMessage(text); }
    void ProcessMessages() override { form_.App().ProcessMessages(); }
    void SetItemRange(int maximum) override { form_.ProgressBar8->SetRange(0, maximum); }
    void SetItemPosition(int position) override { form_.ProgressBar8->SetPosition(position); }
    void Trace(const std::string& text) override {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
    }

private:
    TForm1& form_;
};

split::SplitChoices ReadSplitChoices(TForm1& form) {
    split::SplitChoices choices;
    choices.join = form.RadioButton2->Checked();
    choices.destroySources = form.CheckBox4->Checked();
    choices.bySize = form.RadioButton12->Checked();
    choices.sizeEntry = form.ComboBoxEx2->ItemIndex();
    choices.customSize = form.Edit10->Text();
    choices.wantedPieces = form.CSpinEdit6->Value();
    choices.batchMode = form.CheckBox3->Checked();
    choices.chosenFolder = form.RadioButton6->Checked();
    choices.folder = text::Windows1252ToUtf8(form.Edit4->Text());
    choices.webAddress = form.Options.BatchWebAddress;
    choices.mailAddress = form.Options.BatchMailAddress;
    return choices;
}

}  // namespace

void TForm1::InitSplit() {
    PageControl1->SetActivePage(TabSheet11.get());
    const StringList runList = FileList;
    CancelRequested = false;
    LoadSplitSettings(System, Options);
    const split::SplitChoices choices = ReadSplitChoices(*this);
    SplitPageView view(*this);
    split::SplitRun run(System, CancelRequested, view);
    SplitJobRunning = true;
    const split::SplitRunResult result = run.Run(runList, choices);
    SplitJobRunning = false;
    if (result.stoppedEarly) {
        App().Terminate();
        return;
    }
    FileList.clear();
    FolderList.clear();
    std::string survivors;
    if (!result.cancelled && choices.destroySources && !result.toDestroy.empty()) {
        FileList = result.toDestroy;
        WipeFiles();
        for (const std::string& path : result.toDestroy) {
            if (TestFileExists(path)) survivors += "\nNicht vernichtet: " + text::Utf8ToWindows1252(path);
        }
    }
    const bool clean = !result.anyFailure && !result.cancelled && survivors.empty();
    System.MessageBoxEx(0, split::SummaryText(result) + survivors, "Orvanta",
                        clean ? split::kInformationStyle : split::kWarningStyle, 0);
    if (!result.cancelled) System.ShellChangeNotify(kShcneAssocChanged, kShcnfIdList, "");
    App().Terminate();
}

void TForm1::ComboBoxEx2Click() {
    const bool custom = ComboBoxEx2->ItemIndex() >= split::kFirstCustomEntry;
    Edit10->SetVisible(custom);
    Label105->SetVisible(custom);
}

void TForm1::Button5Click() {
    std::string folder;
    BrowseDirectory(folder);
    Edit4->SetText(text::Utf8ToWindows1252(folder));
}

void TForm1::BrowseDirectory(std::string& folder) {
    folder = System.BrowseForFolder(System.ForegroundWindow(), "Ordner bestimmen").value_or("");
}

}  // namespace zelvar
