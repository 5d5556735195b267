// The split of one file: the pieces, then the description file or the batch file.
#include "zelvar/split/SplitFileJob.h"

#include <algorithm>

#include "platform/text/Encoding.h"
#include "zelvar/split/BatchFile.h"
#include "zelvar/split/SplitDescription.h"
#include "zelvar/split/SplitNames.h"

namespace zelvar::split {

struct SplitFileJob::State {
    std::string baseName;
    std::vector<std::string> written;  // every file this split created, in order
    std::vector<std::string> pieceNamesAnsi;
    std::int64_t bytesRead = 0;
    bool cancelled = false;
    std::string problem;
};

bool WriteAll(os::File& file, const void* data, std::size_t sizeBytes) {
    return file.Write(data, sizeBytes) == sizeBytes;
}

SplitFileJob::SplitFileJob(os::Os& system, const bool& cancelRequested, SplitView& view)
    : system_(system), cancelRequested_(cancelRequested), view_(view), buffer_(kBufferBytes) {}

// Reasons not to start at all: a name the stored formats cannot spell, or an output that would
// overwrite the source itself (splitting "video.001" or "video.split" into its own folder).
std::string SplitFileJob::Refusal(const SplitRequest& request) const {
    const std::string fileName = FileNamePart(request.source);
    if (!text::FitsWindows1252(fileName)) {
        return "Der Dateiname enthält Zeichen, die in der " +
               std::string(request.batchMode ? "BATCH-Datei" : "Split-Datei") + " nicht geschrieben werden können.";
    }
    const std::string base = BaseName(fileName);
    const std::string joinFile = request.destinationFolder + base + (request.batchMode ? ".bat" : ".split");
    bool overwritesSource = SamePath(joinFile, request.source);
    const std::string extension = fileName.substr(std::min(base.size() + 1, fileName.size()));
    if (extension.size() >= 3 && extension.find_first_not_of("0123456789") == std::string::npos &&
        extension.size() < 19) {
        const std::int64_t number = std::stoll(extension);
        const std::int64_t pieces = PieceCount(request.fileSize, request.pieceSize);
        overwritesSource |= number >= 1 && number <= pieces &&
                            SamePath(request.destinationFolder + PieceName(base, number), request.source);
    }
    return overwritesSource ? "Die Teildateien würden die Quelldatei selbst überschreiben." : std::string();
}

SplitOutcome SplitFileJob::Run(const SplitRequest& request) {
    SplitOutcome outcome;
    outcome.problem = Refusal(request);
    if (!outcome.problem.empty()) return outcome;
    const std::string pathAnsi = text::Utf8ToWindows1252(request.source);
    std::unique_ptr<os::File> source = system_.OpenFile(request.source, os::FileMode::Read);
    if (!source) {
        view_.Trace("\nFile \"" + pathAnsi + "\" can not be opened.");
        view_.Trace("\n\nPress any key to continue ...");
        view_.SetItemPosition(ScaleFor(request.fileSize).maximum);
        outcome.problem = "Die Datei kann nicht geöffnet werden.";
        return outcome;
    }
    State state;
    state.baseName = BaseName(FileNamePart(request.source));
    bool ok = CopyPieces(request, *source, state);
    source.reset();
    if (ok && !state.cancelled && state.bytesRead != request.fileSize) {
        ok = false;
        state.problem = "Die Datei hat sich während des Aufspaltens verändert.";
    }
    ok = ok && WriteJoinFile(request, state);
    view_.Trace("\n\nPress any key to continue ...");
    view_.SetItemPosition(ScaleFor(request.fileSize).maximum);
    outcome.pieces = static_cast<std::int64_t>(state.pieceNamesAnsi.size());
    if (!ok) {
        // Half a set of pieces is worth nothing and must not pass for a split.
        for (const std::string& path : state.written) (void)system_.DeleteFile(path);
        outcome.problem = state.problem;
        return outcome;
    }
    outcome.status = state.cancelled ? JobStatus::Cancelled : JobStatus::Completed;
    return outcome;
}

bool SplitFileJob::CopyPieces(const SplitRequest& request, os::File& source, State& state) {
    ProgressPacer pacer(system_, view_, request.fileSize);
    std::unique_ptr<os::File> piece;
    std::int64_t leftInPiece = 0;
    for (;;) {
        if (cancelRequested_) {
            state.cancelled = true;
            return true;
        }
        pacer.Advance(state.bytesRead);
        const std::int64_t want = std::min<std::int64_t>(static_cast<std::int64_t>(buffer_.size()),
                                                         leftInPiece > 0 ? leftInPiece : request.pieceSize);
        const std::size_t got = source.Read(buffer_.data(), static_cast<std::size_t>(want));
        if (got == 0) return true;
        if (leftInPiece == 0) {
            view_.Trace("\nWorking ...");
            piece.reset();
            const std::string name = PieceName(state.baseName, static_cast<std::int64_t>(state.written.size()) + 1);
            const std::string path = request.destinationFolder + name;
            state.pieceNamesAnsi.push_back(text::Utf8ToWindows1252(name));
            state.written.push_back(path);
            piece = system_.OpenFile(path, os::FileMode::CreateAlways);
            if (!piece) {
                state.problem = "Die Teildatei " + text::Utf8ToWindows1252(path) + " kann nicht angelegt werden.";
                return false;
            }
            leftInPiece = request.pieceSize;
        }
        if (!WriteAll(*piece, buffer_.data(), got)) {
            state.problem = "Die Teildatei " + text::Utf8ToWindows1252(state.written.back()) +
                            " kann nicht vollständig geschrieben werden (Datenträger voll?).";
            return false;
        }
        leftInPiece -= static_cast<std::int64_t>(got);
        state.bytesRead += static_cast<std::int64_t>(got);
    }
}

bool SplitFileJob::WriteJoinFile(const SplitRequest& request, State& state) {
    const std::string fileNameAnsi = text::Utf8ToWindows1252(FileNamePart(request.source));
    const std::string path = request.destinationFolder + state.baseName + (request.batchMode ? ".bat" : ".split");
    const std::string content =
        request.batchMode
            ? FormatBatchFile(state.pieceNamesAnsi, fileNameAnsi, request.webAddress, request.mailAddress)
            : FormatDescription(fileNameAnsi, request.fileSize, static_cast<std::int64_t>(state.pieceNamesAnsi.size()));
    std::unique_ptr<os::File> file = system_.OpenFile(path, os::FileMode::CreateAlways);
    if (file) state.written.push_back(path);
    if (!file || !WriteAll(*file, content.data(), content.size())) {
        state.problem = "Die Datei " + text::Utf8ToWindows1252(path) + " kann nicht geschrieben werden.";
        return false;
    }
    return true;
}

}  // namespace zelvar::split
