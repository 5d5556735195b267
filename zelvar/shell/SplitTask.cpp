// The split task on the main form: the run on the progress page, the size list, the folder dialog.
#include "platform/text/Encoding.h"
#include "zelvar/shell/ProgressPageView.h"
#include "zelvar/shell/Unit1.h"
#include "zelvar/split/SplitNames.h"
#include "zelvar/split/SplitRun.h"

namespace zelvar {

namespace {

constexpr std::int32_t kShcneAssocChanged = 0x08000000;
constexpr std::uint32_t kShcnfIdList = 0;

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
    PageControl1->SetActivePage(SplitProgress->page.get());
    const StringList runList = FileList;
    CancelRequested = false;
    LoadSplitSettings(System, Options);
    const split::SplitChoices choices = ReadSplitChoices(*this);
    ProgressPageView view(*SplitProgress, *this);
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
    view.ShowNotice(split::SummaryText(result) + survivors, clean ? split::kInformationStyle : split::kWarningStyle);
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
