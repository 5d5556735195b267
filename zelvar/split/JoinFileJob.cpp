// The join of one description file: read it, check the pieces, copy them, check the size, rename.
#include "zelvar/split/JoinFileJob.h"

#include "platform/text/Encoding.h"
#include "zelvar/split/CopyProof.h"
#include "zelvar/split/CreatedFiles.h"
#include "zelvar/split/SplitDescription.h"
#include "zelvar/split/SplitNames.h"

namespace zelvar::split {

namespace {

// A name from the description becomes a path: it must be a plain file name, or a drive-relative
// "C:x", a stream "a:b" or a trailing point would make it name something else.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.back() == '.' || name.back() == ' ') return false;
    for (unsigned char c : name) {
        if (c < 0x20 || std::string_view("<>:\"|?*").find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

constexpr const char* kTargetExists = "Zieldatei existiert bereits und wird nicht überschrieben";
constexpr const char* kOutputIsPiece = "Die Zieldatei wäre zugleich eine Teildatei und wird nicht überschrieben.";
constexpr const char* kOutputIsDescription = "Die Zieldatei wäre die Split-Datei selbst und wird nicht überschrieben.";
constexpr std::uint32_t kTemporaryAttempts = 100;

// A reason in UTF-8: the program's words (Windows-1252 literals) around the names as they are.
std::string Own(const std::string& windows1252) { return text::Windows1252ToUtf8(windows1252); }

}  // namespace

struct JoinFileJob::Plan {
    std::string descriptionPath;
    Description description;
    std::string outputName;  // UTF-8
    std::string outputPath;
    std::string temporaryPath;
    std::vector<std::string> pieces;
    std::optional<crypto::ContentHash> piecesHash;  // what was read from the pieces, when proving
};

JoinFileJob::JoinFileJob(os::Os& system, const bool& cancelRequested, SplitView& view)
    : system_(system), cancelRequested_(cancelRequested), view_(view), buffer_(kBufferBytes) {}

JoinOutcome JoinFileJob::Run(const JoinRequest& request) {
    JoinOutcome outcome;
    Plan plan;
    if (!ReadPlan(request, plan, outcome) || !CheckPieces(plan, outcome) || !CheckOutput(plan, outcome)) {
        return outcome;
    }
    CreatedFiles made(system_);
    std::unique_ptr<os::File> output = CreateTemporary(request.destinationFolder, made, plan.temporaryPath);
    if (!output) {
        view_.Trace("\nFile \"" + text::Utf8ToWindows1252(plan.temporaryPath) + "\" can not be opened.");
        outcome.problem = Own("Die Zieldatei kann im Zielordner nicht angelegt werden.");
        return outcome;
    }
    if (request.proveCopy) plan.piecesHash.emplace();
    bool ok = CopyPieces(plan, *output, outcome);
    if (ok) {
        view_.Trace("\n\nChecking for the size of the files ...");
        ok = output->Size() == plan.description.fileSize;
        view_.Trace(ok ? "\n\nSize of the files are matching."
                       : "\n\nSize of the files are not maching.\n\nPossibly reasons:\n- you have changed the *.crc "
                         "file\n- there was an error in the program");
        if (!ok)
            outcome.problem = Own("Die Größe der zusammengesetzten Datei stimmt nicht mit der Split-Datei überein.");
    }
    output.reset();
    // The name is taken only where nothing has it, also when a file of that name came while the pieces were
    // copied: that one stays as it is.
    if (ok && !made.Rename(plan.temporaryPath, plan.outputPath)) {
        ok = false;
        outcome.problem = Own(system_.GetAttributes(plan.outputPath) != os::kInvalidAttributes
                                  ? kTargetExists
                                  : "Die zusammengesetzte Datei kann nicht unter ihrem Namen abgelegt werden.");
    }
    if (!ok) {
        made.RemoveAll();
        return outcome;
    }
    outcome.created = made.Identities();
    if (request.proveCopy && !ProveOutput(plan)) {
        // The rebuilt file stays beside the pieces, and none of them counts as consumed.
        outcome.status = JobStatus::CopyNotProven;
        outcome.problem = Own(CopyNotProvenText());
        return outcome;
    }
    outcome.consumed = plan.pieces;
    outcome.consumed.push_back(plan.descriptionPath);
    outcome.status = JobStatus::Completed;
    return outcome;
}

bool JoinFileJob::ReadPlan(const JoinRequest& request, Plan& plan, JoinOutcome& outcome) {
    plan.descriptionPath = request.sourceFolder + request.descriptionName;
    std::unique_ptr<os::File> file = system_.OpenFile(plan.descriptionPath, os::FileMode::Read);
    if (!file) {
        view_.Trace("\nFile \"" + text::Utf8ToWindows1252(plan.descriptionPath) + "\" can not be opened.");
        outcome.problem = Own("Die Split-Datei kann nicht geöffnet werden.");
        return false;
    }
    std::string bytes(kDescriptionReadLimit, '\0');
    const os::ReadResult read = file->Read(bytes.data(), bytes.size());
    if (read.status == os::ReadStatus::Failed) {
        outcome.problem = Own("Die Split-Datei kann nicht gelesen werden.");
        return false;
    }
    bytes.resize(read.bytes);
    if (!ParseDescription(bytes, plan.description, outcome.problem)) {
        outcome.problem = Own(outcome.problem);
        return false;
    }
    view_.Trace("\nNumber of files: " + std::to_string(plan.description.pieceCount) + "\n");
    // The name's folder part is dropped: the output goes into the destination folder only.
    plan.outputName = FileNamePart(text::Windows1252ToUtf8(plan.description.fileName));
    outcome.outputName = plan.outputName;
    if (!IsPlainFileName(plan.outputName)) {
        outcome.problem = Own("Die Split-Datei ist beschädigt: der Dateiname ist ungültig.");
        return false;
    }
    plan.outputPath = request.destinationFolder + plan.outputName;
    const std::string base = BaseName(plan.outputName);
    for (std::int64_t number = 1; number <= plan.description.pieceCount; ++number) {
        plan.pieces.push_back(request.sourceFolder + PieceName(base, number));
        // A damaged count must not make the plan itself endless: a missing piece ends it.
        if (!FileExists(system_, plan.pieces.back())) break;
    }
    return true;
}

bool JoinFileJob::CheckPieces(Plan& plan, JoinOutcome& outcome) {
    std::int64_t total = 0;
    for (const std::string& piece : plan.pieces) {
        const std::optional<std::int64_t> size = FileAgeAndSize(system_, piece);
        if (!size) {
            outcome.problem = Own("Die Teildatei ") + FileNamePart(piece) + Own(" fehlt.");
            return false;
        }
        if (SamePath(piece, plan.outputPath)) {
            outcome.problem = Own(kOutputIsPiece);
            return false;
        }
        total += *size;
    }
    if (SamePath(plan.descriptionPath, plan.outputPath)) {
        outcome.problem = Own(kOutputIsDescription);
        return false;
    }
    if (total != plan.description.fileSize) {
        outcome.problem = Own("Die Teildateien passen nicht zur Split-Datei: ihre Größe stimmt nicht.");
        return false;
    }
    return true;
}

bool JoinFileJob::CopyPieces(Plan& plan, os::File& output, JoinOutcome& outcome) {
    ProgressPacer pacer(system_, view_, plan.description.fileSize);
    std::int64_t bytesDone = 0;
    for (const std::string& path : plan.pieces) {
        if (cancelRequested_) break;
        pacer.Show(bytesDone);
        view_.Trace("\nWorking ...");
        std::unique_ptr<os::File> piece = system_.OpenFile(path, os::FileMode::Read);
        if (!piece) {
            outcome.problem = Own("Die Teildatei ") + FileNamePart(path) + Own(" kann nicht geöffnet werden.");
            return false;
        }
        while (!cancelRequested_) {
            const os::ReadResult read = piece->Read(buffer_.data(), buffer_.size());
            if (plan.piecesHash) plan.piecesHash->Add(buffer_.data(), read.bytes);
            if (!WriteAll(output, buffer_.data(), read.bytes)) {
                outcome.problem = Own("Die Zieldatei kann nicht vollständig geschrieben werden (Datenträger voll?).");
                return false;
            }
            if (read.status == os::ReadStatus::Failed) {
                outcome.problem = Own("Die Teildatei ") + FileNamePart(path) + Own(" kann nicht gelesen werden.");
                return false;
            }
            bytesDone += static_cast<std::int64_t>(read.bytes);
            pacer.Advance(bytesDone);
            if (read.status == os::ReadStatus::EndOfFile) break;
        }
    }
    if (cancelRequested_) {
        outcome.status = JobStatus::Cancelled;
        outcome.problem = Own("Abbruch durch Benutzerwunsch");
        return false;
    }
    pacer.Finish();
    view_.Trace("\n\nCompleted.");
    return true;
}

bool JoinFileJob::ProveOutput(Plan& plan) {
    if (!plan.piecesHash) return false;
    const auto bytes = static_cast<std::int64_t>(plan.piecesHash->Bytes());
    const crypto::ContentHash::Digest expected = plan.piecesHash->Finish();
    plan.piecesHash.reset();
    return ProvesCopy(system_, view_, {plan.outputPath}, buffer_, expected, bytes);
}

// The rebuilt file never replaces anything. A file of its name may be one of the pieces or the description
// under another spelling (a destination "S:\in\." for pieces in "S:\in"), which only the objects can tell.
bool JoinFileJob::CheckOutput(const Plan& plan, JoinOutcome& outcome) {
    if (system_.GetAttributes(plan.outputPath) == os::kInvalidAttributes) return true;
    outcome.problem = Own(kTargetExists);
    const std::optional<os::ObjectIdentity> output = system_.Identify(plan.outputPath);
    if (!output) return false;
    const auto isOutput = [&](const std::string& path) {
        const std::optional<os::ObjectIdentity> other = system_.Identify(path);
        return other && other->SameObjectAs(*output);
    };
    for (const std::string& piece : plan.pieces) {
        if (isOutput(piece)) {
            outcome.problem = Own(kOutputIsPiece);
            return false;
        }
    }
    if (isOutput(plan.descriptionPath)) outcome.problem = Own(kOutputIsDescription);
    return false;
}

std::unique_ptr<os::File> JoinFileJob::CreateTemporary(const std::string& folder, CreatedFiles& made,
                                                       std::string& pathOut) {
    const std::uint32_t start = system_.TickCount();
    for (std::uint32_t n = 0; n < kTemporaryAttempts; ++n) {
        pathOut = folder + "~zvjoin" + std::to_string(start + n) + ".tmp";
        if (std::unique_ptr<os::File> file = made.Create(pathOut)) return file;
        // Not a name that is taken: the folder itself refuses.
        if (system_.GetAttributes(pathOut) == os::kInvalidAttributes) return nullptr;
    }
    return nullptr;
}

}  // namespace zelvar::split
