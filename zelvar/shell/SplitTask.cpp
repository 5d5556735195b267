// The split task on the main form: the run on the progress page, the size list, the folder dialog.
#include "platform/text/Encoding.h"
#include "zelvar/shell/ProgressPageView.h"
#include "zelvar/shell/ShreddingStage.h"
#include "zelvar/shell/Unit1.h"
#include "zelvar/split/SplitNames.h"
#include "zelvar/split/SplitRun.h"

namespace zelvar {

namespace {

constexpr std::int32_t kShcneAssocChanged = 0x08000000;
constexpr std::uint32_t kShcnfIdList = 0;

}  // namespace

split::SplitChoices TForm1::ReadSplitChoices() {
    split::SplitChoices choices;
    choices.join = RadioButton2->Checked();
    choices.destroySources = CheckBox4->Checked();
    choices.bySize = RadioButton12->Checked();
    choices.sizeEntry = ComboBoxEx2->ItemIndex();
    choices.customSize = Edit10->Text();
    choices.wantedPieces = CSpinEdit6->Value();
    choices.batchMode = CheckBox3->Checked();
    choices.chosenFolder = RadioButton6->Checked();
    choices.folder = text::Windows1252ToUtf8(Edit4->Text());
    choices.webAddress = state_.Options.BatchWebAddress;
    choices.mailAddress = state_.Options.BatchMailAddress;
    return choices;
}

void TForm1::InitSplit() {
    frame_->ShowPage(*SplitProgress->page);
    const StringList runList = state_.FileList;
    state_.CancelRequested = false;
    LoadSplitSettings(state_.System, state_.Options);
    const split::SplitChoices choices = ReadSplitChoices();
    ProgressPageView view(*SplitProgress, *this);
    split::SplitRun run(state_.System, state_.CancelRequested, view);
    SplitJobRunning = true;
    const split::SplitRunResult result = run.Run(runList, choices);
    SplitJobRunning = false;
    if (result.stoppedEarly) {
        App().Terminate();
        return;
    }
    std::string survivors;
    if (!result.cancelled && choices.destroySources && !result.toDestroy.empty()) {
        for (const std::string& path : sources_->ShredSources(result.toDestroy)) {
            survivors += "\nNicht vernichtet: " + text::Utf8ToWindows1252(path);
        }
    }
    const bool clean = !result.anyFailure && !result.cancelled && survivors.empty();
    view.ShowNotice(split::SummaryText(result) + survivors, clean ? split::kInformationStyle : split::kWarningStyle);
    if (!result.cancelled) state_.System.ShellChangeNotify(kShcneAssocChanged, kShcnfIdList, "");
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
    folder = state_.System.BrowseForFolder(state_.System.ForegroundWindow(), "Ordner bestimmen").value_or("");
}

}  // namespace zelvar
