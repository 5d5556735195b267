// The run over the task's file list: checks, piece size, the split or join of each file, the summary.
#include "zelvar/split/SplitRun.h"

#include "platform/text/Encoding.h"
#include "zelvar/split/CreatedFiles.h"
#include "zelvar/split/SplitNames.h"

namespace zelvar::split {

namespace {

// The program's words (Windows-1252 literals) for a UTF-8 text that names files as they are.
std::string Own(const std::string& windows1252) { return text::Windows1252ToUtf8(windows1252); }

}  // namespace

// Both jobs share the run's system, cancel flag and view. The flag is held by reference, so a
// later change by the caller is seen at the next check.
SplitRun::SplitRun(os::Os& system, const bool& cancelRequested, SplitView& view)
    : system_(system),
      cancelRequested_(cancelRequested),
      view_(view),
      splitJob_(system, cancelRequested, view),
      joinJob_(system, cancelRequested, view) {}

// The German literals are Windows-1252 and become UTF-8 here, as ShowNotice expects.
void SplitRun::Message(const std::string& text, std::uint32_t style) { view_.ShowNotice(Own(text), style); }

std::optional<std::int64_t> SplitRun::PieceSizeFor(const SplitChoices& choices, std::int64_t fileSize,
                                                   char decimalSeparator) {
    // By count, the file size decides the piece size. By size, an entry or the custom text decides
    // it, and the file size plays no part.
    if (!choices.bySize) return PieceSizeForCount(fileSize, choices.wantedPieces);
    return PieceSizeOfEntry(choices.sizeEntry, choices.customSize, decimalSeparator);
}

SplitRunResult SplitRun::Run(const std::vector<std::string>& files, const SplitChoices& choices) {
    SplitRunResult result;
    // The outputs of an earlier run are dropped. The proof flag is set before any join runs, so
    // each join reads its result back when the sources will be destroyed.
    outputs_.clear();
    proveCopies_ = choices.destroySources;
    RunList(files, choices, result);
    // Only a run that went through its whole list filters toDestroy; a cancelled or stopped run
    // returns it as gathered.
    if (choices.destroySources && !result.cancelled && !result.stoppedEarly) KeepOutputs(result);
    return result;
}

// What the run wrote is its result, whatever the list says: a file that one join rebuilt and a later one
// took as its piece stays. A file the system cannot identify cannot be told apart from the outputs.
void SplitRun::KeepOutputs(SplitRunResult& result) {
    std::vector<std::string> destroy;
    std::vector<os::ObjectIdentity> destroyed;  // a piece of two joins is named once
    for (const std::string& path : result.toDestroy) {
        // Files are compared by system identity, not by path, so two spellings of one file are
        // recognised as the same file.
        const std::optional<os::ObjectIdentity> identity = system_.Identify(path);
        if (!identity || IsAmong(*identity, outputs_)) {
            result.summary.push_back(Own(identity ? "Nicht vernichtet, da von diesem Lauf geschrieben: "
                                                  : "Nicht vernichtet, da nicht eindeutig erkennbar: ") +
                                     path);
            result.anyFailure = true;
        } else if (!IsAmong(*identity, destroyed)) {
            destroy.push_back(path);
            destroyed.push_back(*identity);
        }
    }
    result.toDestroy = std::move(destroy);
}

void SplitRun::RunList(const std::vector<std::string>& files, const SplitChoices& choices, SplitRunResult& result) {
    // The overall bar counts files and steps before each file's work, so it shows the file being
    // handled.
    view_.SetOverallRange(static_cast<int>(files.size()));
    view_.SetOverallPosition(0);
    view_.SetItemPosition(0);
    for (const std::string& path : files) {
        // Cancel is checked only between files; a cancel during the last file's job is caught
        // after the loop.
        if (cancelRequested_) {
            result.cancelled = true;
            return;
        }
        view_.SetItemPosition(0);
        view_.StepOverall();
        view_.ShowItem(path);
        view_.ProcessMessages();
        // Pieces or joined files go to the file's own folder unless a folder was chosen.
        std::string destination = FolderPart(path);
        if (choices.chosenFolder) {
            // The chosen folder is checked or created again for each file. An empty or uncreatable
            // folder ends the whole run, and the files before it stay done.
            if (choices.folder.empty() || !CreateFolderTree(system_, choices.folder)) {
                Message("Ordner kann nicht erstellt werden!", kInformationStyle);
                result.stoppedEarly = true;
                return;
            }
            destination = WithTrailingBackslash(choices.folder);
        }
        // In a join, one file without the extension stops the run; the files before it were
        // already joined.
        if (choices.join && !HasSplitExtension(path)) {
            Message("Datei zum Zusammensetzen sollte die Dateiendung '.split' haben!", kWarningStyle);
            result.stoppedEarly = true;
            return;
        }
        DoSplitWork(path, destination, choices, result);
    }
    result.cancelled = cancelRequested_;
}

void SplitRun::DoSplitWork(const std::string& path, const std::string& destination, const SplitChoices& choices,
                           SplitRunResult& result) {
    if (choices.join) {
        CombineFile(path, destination, result);
    } else {
        SplitFile(path, destination, choices, result);
    }
}

void SplitRun::SplitFile(const std::string& path, const std::string& destination, const SplitChoices& choices,
                         SplitRunResult& result) {
    const std::optional<std::int64_t> fileSize = FileAgeAndSize(system_, path);
    if (!fileSize) {
        Message("Datei wurde nicht gefunden!", kInformationStyle);
        result.summary.push_back(Own("Nicht gefunden: ") + path);
        result.anyFailure = true;
        return;
    }
    const std::optional<std::int64_t> pieceSize = PieceSizeFor(choices, *fileSize, system_.DecimalSeparator());
    const char* refusal = nullptr;
    // A piece larger than the file is refused without counting as a failure, such as the
    // 1457644-byte preset on a 1000000-byte file. An equal size gives one piece.
    if (pieceSize && *pieceSize > *fileSize) {
        refusal = "Datei wird nicht aufgespalten, da Datei kleiner als Größe der Splitdatei";
    } else if (!pieceSize || *pieceSize <= 0) {
        refusal = "Geben Sie korrekte Daten ein";
    }
    if (refusal) {
        Message(refusal, kInformationStyle);
        result.summary.push_back(Own("Nicht aufgespalten: ") + path);
        return;
    }
    SplitRequest request{path,
                         destination,
                         *pieceSize,
                         *fileSize,
                         choices.batchMode,
                         choices.webAddress,
                         choices.mailAddress,
                         choices.destroySources};
    const SplitOutcome outcome = splitJob_.Run(request);
    // The created files of every outcome, including cancelled or failed ones, are recorded so that
    // KeepOutputs can keep them off the destroy list.
    outputs_.insert(outputs_.end(), outcome.created.begin(), outcome.created.end());
    switch (outcome.status) {
        case JobStatus::Completed:
            // Only a completed split queues its source; after CopyNotProven the pieces stay and
            // the source is not queued.
            result.toDestroy.push_back(path);
            result.summary.push_back(path + Own(" aufgespalten in " + std::to_string(outcome.pieces) + " Dateien"));
            break;
        case JobStatus::Cancelled:
            result.summary.push_back(Own("Abbruch durch Benutzerwunsch: ") + path + " (" +
                                     std::to_string(outcome.pieces) + " Dateien geschrieben)");
            break;
        case JobStatus::Failed:
            result.anyFailure = true;
            result.summary.push_back(Own("Fehler beim Aufspalten der Datei ") + path + ": " + outcome.problem);
            break;
        case JobStatus::CopyNotProven:
            result.anyFailure = true;
            result.summary.push_back(path + " aufgespalten in " + std::to_string(outcome.pieces) + " Dateien. " +
                                     outcome.problem);
            break;
    }
}

void SplitRun::CombineFile(const std::string& path, const std::string& destination, SplitRunResult& result) {
    // The join gets the .split file's name and folder, where its pieces lie, the destination, and
    // whether to prove the rebuilt file.
    const JoinOutcome outcome = joinJob_.Run({FileNamePart(path), FolderPart(path), destination, proveCopies_});
    outputs_.insert(outputs_.end(), outcome.created.begin(), outcome.created.end());
    // When the job reports no output name, the summary uses the .split file's name.
    const std::string name = outcome.outputName.empty() ? FileNamePart(path) : outcome.outputName;
    switch (outcome.status) {
        case JobStatus::Completed:
            // A completed join queues every file it consumed.
            result.toDestroy.insert(result.toDestroy.end(), outcome.consumed.begin(), outcome.consumed.end());
            result.summary.push_back(name + " zusammengesetzt");
            break;
        case JobStatus::Cancelled:
            result.summary.push_back(Own("Abbruch durch Benutzerwunsch: ") + name + " nicht zusammengesetzt");
            break;
        case JobStatus::Failed:
            result.anyFailure = true;
            result.summary.push_back(Own("Fehler beim Zusammensetzen der Datei ") + name + ": " + outcome.problem);
            break;
        case JobStatus::CopyNotProven:
            result.anyFailure = true;
            result.summary.push_back(name + Own(" zusammengesetzt. Teildateien behalten: die zusammengesetzte Datei "
                                                "stimmt beim Zurücklesen nicht mit ihnen überein."));
            break;
    }
}

std::string SummaryText(const SplitRunResult& result) {
    std::string text;
    // Lines are joined with newlines and the trailing one is removed, so an empty result gives an
    // empty text.
    for (const std::string& line : result.summary) text += line + "\n";
    if (result.cancelled) text += "Abbruch durch Benutzerwunsch\n";
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace zelvar::split
