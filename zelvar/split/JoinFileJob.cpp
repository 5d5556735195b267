// The join of one description file: read it, check the pieces, copy them, check the size, rename.
#include "zelvar/split/JoinFileJob.h"

#include "platform/text/Encoding.h"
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

}  // namespace

struct JoinFileJob::Plan {
    std::string descriptionPath;
    Description description;
    std::string outputName;  // UTF-8
    std::string outputPath;
    std::string temporaryPath;
    std::vector<std::string> pieces;
};

JoinFileJob::JoinFileJob(os::Os& system, const bool& cancelRequested, SplitView& view)
    : system_(system), cancelRequested_(cancelRequested), view_(view), buffer_(kBufferBytes) {}

JoinOutcome JoinFileJob::Run(const JoinRequest& request) {
    JoinOutcome outcome;
    Plan plan;
    if (!ReadPlan(request, plan, outcome) || !CheckPieces(plan, outcome)) return outcome;
    plan.temporaryPath = TemporaryPath(request.destinationFolder);
    std::unique_ptr<os::File> output = system_.OpenFile(plan.temporaryPath, os::FileMode::CreateAlways);
    if (!output) {
        view_.Trace("\nFile \"" + text::Utf8ToWindows1252(plan.temporaryPath) + "\" can not be opened.");
        outcome.problem = "Die Zieldatei kann im Zielordner nicht angelegt werden.";
        return outcome;
    }
    bool ok = CopyPieces(plan, *output, outcome);
    if (ok) {
        view_.Trace("\n\nChecking for the size of the files ...");
        ok = output->Size() == plan.description.fileSize;
        view_.Trace(ok ? "\n\nSize of the files are matching."
                       : "\n\nSize of the files are not maching.\n\nPossibly reasons:\n- you have changed the *.crc "
                         "file\n- there was an error in the program");
        if (!ok) outcome.problem = "Die Größe der zusammengesetzten Datei stimmt nicht mit der Split-Datei überein.";
    }
    output.reset();
    ok = ok && PutInPlace(plan, outcome);
    if (!ok) {
        (void)system_.DeleteFile(plan.temporaryPath);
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
        outcome.problem = "Die Split-Datei kann nicht geöffnet werden.";
        return false;
    }
    std::string bytes(kDescriptionReadLimit, '\0');
    bytes.resize(file->Read(bytes.data(), bytes.size()));
    if (!ParseDescription(bytes, plan.description, outcome.problem)) return false;
    view_.Trace("\nNumber of files: " + std::to_string(plan.description.pieceCount) + "\n");
    // The name's folder part is dropped: the output goes into the destination folder only.
    plan.outputName = FileNamePart(text::Windows1252ToUtf8(plan.description.fileName));
    outcome.outputName = plan.outputName;
    if (!IsPlainFileName(plan.outputName)) {
        outcome.problem = "Die Split-Datei ist beschädigt: der Dateiname ist ungültig.";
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
        const std::optional<std::int64_t> size = FileSizeOf(system_, piece);
        if (!size) {
            outcome.problem = "Die Teildatei " + text::Utf8ToWindows1252(FileNamePart(piece)) + " fehlt.";
            return false;
        }
        if (SamePath(piece, plan.outputPath)) {
            outcome.problem = "Die Split-Datei ist beschädigt: die Zieldatei wäre zugleich eine Teildatei.";
            return false;
        }
        total += *size;
    }
    if (SamePath(plan.descriptionPath, plan.outputPath)) {
        outcome.problem = "Die Split-Datei ist beschädigt: die Zieldatei wäre die Split-Datei selbst.";
        return false;
    }
    if (total != plan.description.fileSize) {
        outcome.problem = "Die Teildateien passen nicht zur Split-Datei: ihre Größe stimmt nicht.";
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
            outcome.problem =
                "Die Teildatei " + text::Utf8ToWindows1252(FileNamePart(path)) + " kann nicht geöffnet werden.";
            return false;
        }
        for (std::size_t got; !cancelRequested_ && (got = piece->Read(buffer_.data(), buffer_.size())) > 0;) {
            if (!WriteAll(output, buffer_.data(), got)) {
                outcome.problem = "Die Zieldatei kann nicht vollständig geschrieben werden (Datenträger voll?).";
                return false;
            }
            bytesDone += static_cast<std::int64_t>(got);
            pacer.Advance(bytesDone);
        }
    }
    if (cancelRequested_) {
        outcome.status = JobStatus::Cancelled;
        outcome.problem = "Abbruch durch Benutzerwunsch";
        return false;
    }
    pacer.Finish();
    view_.Trace("\n\nCompleted.");
    return true;
}

bool JoinFileJob::PutInPlace(const Plan& plan, JoinOutcome& outcome) {
    const std::uint32_t attributes = system_.GetAttributes(plan.outputPath);
    if (attributes == os::kInvalidAttributes) {
        if (system_.MoveFile(plan.temporaryPath, plan.outputPath)) return true;
    } else if (!(attributes & os::kAttrDirectory)) {
        // The old file steps aside first and comes back if the new one cannot take its name.
        const std::string aside = TemporaryPath(FolderPart(plan.outputPath));
        if (system_.MoveFile(plan.outputPath, aside)) {
            if (system_.MoveFile(plan.temporaryPath, plan.outputPath)) {
                (void)system_.DeleteFile(aside);
                outcome.replacedExisting = true;
                return true;
            }
            (void)system_.MoveFile(aside, plan.outputPath);
        }
    }
    outcome.problem = "Die zusammengesetzte Datei kann nicht unter ihrem Namen abgelegt werden.";
    return false;
}

std::string JoinFileJob::TemporaryPath(const std::string& folder) {
    const std::uint32_t start = system_.TickCount();
    for (std::uint32_t n = 0;; ++n) {
        const std::string path = folder + "~zvjoin" + std::to_string(start + n) + ".tmp";
        if (system_.GetAttributes(path) == os::kInvalidAttributes) return path;
    }
}

}  // namespace zelvar::split
