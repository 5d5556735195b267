// The split task: its first page, the flow through its pages, the run, the sources and the outcome.
#include "zelvar/shell/SplitTask.h"

#include <algorithm>
#include <optional>

#include "platform/text/Encoding.h"
#include "zelvar/shell/ProgressPageView.h"
#include "zelvar/split/SplitNames.h"

namespace zelvar {

namespace {

// Passed to ShellChangeNotify after any run that was not cancelled.
constexpr std::int32_t kShcneAssocChanged = 0x08000000;
constexpr std::uint32_t kShcnfIdList = 0;

}  // namespace

SplitTask::SplitTask(WizardFrame& frame)
    : frame_(frame),
      state_(frame.State()),
      sources_(frame),
      pages_(BuildSplitPages(*frame.PageControl1)),
      progress_(BuildProgressPage(*frame.PageControl1, kSplitProgressDesign)) {
    pages_->ComboBoxEx2->OnChange = [this] { ComboBoxEx2Click(); };
    pages_->Button5->OnClick = [this] { Button5Click(); };
}

SplitTask::~SplitTask() = default;

// Stored so that FormDestroy shreds the file behind the switch when the program ends.
void SplitTask::Start(const std::string& argument) {
    state_.SwitchArgument = argument;
    pages_->ComboBoxEx2->SetItemIndex(0);
    TakeObjectsFromClipboard(state_);
    // Without objects, or later without existing files, only the startup notice is shown and the
    // wizard page is not.
    if (state_.ObjectList.empty()) {
        frame_.ShowStartupNotice("Splittvorgang kann nicht initialisert werden! Programm wird beendet.");
        return;
    }
    StringList& files = state_.FileList;
    files.clear();
    for (const std::string& object : state_.ObjectList) {
        // Only objects that pass TestFileExists enter FileList, the list InitSplit later copies
        // for the run.
        if (TestFileExists(state_.System, object)) files.push_back(object);
    }
    if (files.empty()) {
        frame_.ShowStartupNotice("Keine Dateien zum Splitten / Zusammensetzen ausgewählt ! Programm wird beendet.");
        return;
    }
    // Description files alone were chosen to be joined again (a double-click on one starts this task).
    if (std::all_of(files.begin(), files.end(), [](const std::string& f) { return split::HasSplitExtension(f); })) {
        pages_->RadioButton1->SetChecked(false);
        pages_->RadioButton2->SetChecked(true);
    }
    // The literals are converted from Windows-1252, while the path is appended unconverted as
    // UTF-8. Three files, for example, give "Ausgewählte 3 Objekte bearbeiten? ...".
    pages_->Memo7->SetTextUtf8(
        files.size() == 1 ? text::Windows1252ToUtf8("Die Datei ") + files.front() +
                                text::Windows1252ToUtf8(" bearbeiten. Bestimmen Sie zunächst die Aktion:")
                          : text::Windows1252ToUtf8("Ausgewählte " + std::to_string(files.size()) +
                                                    " Objekte bearbeiten? Bestimmen Sie zunächst die Aktion:"));
    frame_.ShowPage(*pages_->TabSheet8);
    frame_.Button4->Hide();
    frame_.Button3->SetCaption("Hilfe");
    frame_.Form().SetCaption("Orvanta-Dateien splitten");
    frame_.Form().ShowForm();
}

void SplitTask::Next() {
    if (pages_->TabSheet8->IsActive()) {
        const bool split = pages_->RadioButton1->Checked();
        // A join skips TabSheet9, since its options apply to splitting only.
        frame_.ShowPage(split ? *pages_->TabSheet9 : *pages_->TabSheet10);
        progress_->status->SetCaption(split ? "Splitte Dateien. Bitte warten..."
                                            : "Setze Dateien zusammen. Bitte warten...");
    } else if (pages_->TabSheet9->IsActive()) {
        frame_.ShowPage(*pages_->TabSheet10);
    } else if (pages_->TabSheet10->IsActive()) {
        // Leaving TabSheet10 starts the run directly, inside this call.
        frame_.ShowPage(*progress_->page);
        InitSplit();
    }
}

// A running split, join or shredding stops at its next check and the program ends after its outcome;
// on any other page the program ends at once.
void SplitTask::Cancel() {
    if (sources_.Running()) {
        sources_.Cancel();
    } else {
        // This is the same flag handed to the SplitRun, so a running split or join sees it at its
        // next check.
        state_.CancelRequested = true;
        if (!jobRunning_) frame_.App().Terminate();
    }
}

// Every control is read whatever the action, so a join still carries the size and piece fields.
split::SplitChoices SplitTask::ReadSplitChoices() const {
    split::SplitChoices choices;
    choices.join = pages_->RadioButton2->Checked();
    choices.destroySources = pages_->CheckBox4->Checked();
    choices.bySize = pages_->RadioButton12->Checked();
    choices.sizeEntry = pages_->ComboBoxEx2->ItemIndex();
    choices.customSize = pages_->Edit10->Text();
    choices.wantedPieces = pages_->CSpinEdit6->Value();
    choices.batchMode = pages_->CheckBox3->Checked();
    choices.chosenFolder = pages_->RadioButton6->Checked();
    choices.folder = pages_->Edit4->TextUtf8();
    choices.webAddress = state_.Options.BatchWebAddress;
    choices.mailAddress = state_.Options.BatchMailAddress;
    return choices;
}

void SplitTask::InitSplit() {
    frame_.ShowPage(*progress_->page);
    // A copy, so the run works on the list as it stood when the run began.
    const StringList runList = state_.FileList;
    // Cleared so that only a cancel made during this run counts.
    state_.CancelRequested = false;
    LoadSplitSettings(state_.System, state_.Options);
    const split::SplitChoices choices = ReadSplitChoices();
    ProgressPageView view(*progress_, frame_.Form());
    split::SplitRun run(state_.System, state_.CancelRequested, view);
    // jobRunning_ spans the run, so Cancel sets the flag instead of terminating mid-run.
    jobRunning_ = true;
    const split::SplitRunResult result = run.Run(runList, choices);
    jobRunning_ = false;
    // A run that stopped early ends the program with no notice and no shredding.
    if (result.stoppedEarly) {
        frame_.App().Terminate();
        return;
    }
    // Sources are shredded only after a run that was not cancelled, and only what it completed.
    std::optional<SourcesReport> shredding;
    std::string sources;
    if (choices.destroySources && !result.cancelled && !result.toDestroy.empty()) {
        shredding = sources_.ShredSources(result.toDestroy);
        sources = SourcesReportText(*shredding);
    } else if (choices.destroySources) {
        sources = SourcesKeptText(result.cancelled ? "Abbruch durch Benutzerwunsch"
                                                   : "keine Datei wurde vollständig bearbeitet");
    }
    // Clean needs no failure, no cancel, and either no shredding or a shredding that was not
    // cancelled and left no survivor. One surviving source turns the notice into a warning.
    const bool clean = !result.anyFailure && !result.cancelled &&
                       (!shredding || (!shredding->cancelled && shredding->survived.empty()));
    // The outcome comes before the after-work action: an action that ends the program would close it unread.
    view.ShowNotice(split::SummaryText(result) + sources, clean ? split::kInformationStyle : split::kWarningStyle);
    if (!result.cancelled) state_.System.ShellChangeNotify(kShcneAssocChanged, kShcnfIdList, "");
    // Only when sources were shredded; AfterSources itself does nothing after a cancelled
    // shredding.
    if (shredding) sources_.AfterSources(*shredding);
    // Every path through InitSplit ends the program.
    frame_.App().Terminate();
}

// Called on each change of the size list, as wired in the constructor.
void SplitTask::ComboBoxEx2Click() {
    const bool custom = pages_->ComboBoxEx2->ItemIndex() >= split::kFirstCustomEntry;
    pages_->Edit10->SetVisible(custom);
    pages_->Label105->SetVisible(custom);
}

void SplitTask::Button5Click() {
    std::string folder;
    BrowseDirectory(folder);
    // A dismissed dialog gives an empty string here, which empties Edit4.
    pages_->Edit4->SetTextUtf8(folder);
}

void SplitTask::BrowseDirectory(std::string& folder) {
    // The dialog is owned by the current foreground window; value_or turns a dismissed dialog into
    // an empty folder.
    folder = state_.System.BrowseForFolder(state_.System.ForegroundWindow(), "Ordner bestimmen").value_or("");
}

}  // namespace zelvar
