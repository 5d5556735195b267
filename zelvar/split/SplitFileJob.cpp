// The split of one file: the pieces, then the description file or the batch file.
#include "zelvar/split/SplitFileJob.h"

#include <algorithm>

#include "platform/os/Identity.h"
#include "platform/text/Encoding.h"
#include "zelvar/split/BatchFile.h"
#include "zelvar/split/CopyProof.h"
#include "zelvar/split/CreatedFiles.h"
#include "zelvar/split/SplitDescription.h"
#include "zelvar/split/SplitNames.h"

namespace zelvar::split {

namespace {

std::string JoinFilePath(const SplitRequest& request, const std::string& baseName) {
    return request.destinationFolder + baseName + (request.batchMode ? ".bat" : ".split");
}

// A reason in UTF-8: the program's words (Windows-1252 literals) around the names as they are.
std::string Own(const std::string& windows1252) { return text::Windows1252ToUtf8(windows1252); }

std::string SelfOverwrite(const std::string& path) {
    return Own("Die Datei ") + path + Own(" ist die Quelldatei selbst und wird nicht überschrieben.");
}

}  // namespace

std::string ExistingTarget(const std::string& path) {
    return Own("Die Zieldatei ") + path + Own(" existiert bereits und wird nicht überschrieben.");
}

struct SplitFileJob::State {
    explicit State(os::Os& system) : made(system) {}
    std::string baseName;
    CreatedFiles made;  // the pieces and the description or batch file, once created
    std::vector<std::string> pieceNamesAnsi;
    std::vector<std::string> piecePaths;
    std::optional<crypto::ContentHash> sourceHash;  // what was read from the source, when proving
    std::int64_t bytesRead = 0;
    bool cancelled = false;
    std::string problem;
};

bool WriteAll(os::File& file, const void* data, std::size_t sizeBytes) {
    return file.Write(data, sizeBytes) == sizeBytes;
}

SplitFileJob::SplitFileJob(os::Os& system, const bool& cancelRequested, SplitView& view)
    : system_(system), cancelRequested_(cancelRequested), view_(view), buffer_(kBufferBytes) {}

// Reasons not to start at all: a name the stored formats cannot spell, or a name the split would write that
// is taken already. Such a name may be the source itself under another spelling ("S:\sp\.\backup.001", a
// second drive letter, a link on the way), which only the objects themselves can tell; the texts are compared
// first because that answer is free. Nothing is ever written over an existing file.
std::string SplitFileJob::Refusal(const SplitRequest& request) const {
    const std::string fileName = FileNamePart(request.source);
    if (!text::FitsWindows1252(fileName)) {
        return Own("Der Dateiname enthält Zeichen, die in der " +
                   std::string(request.batchMode ? "BATCH-Datei" : "Split-Datei") +
                   " nicht geschrieben werden können.");
    }
    const std::string base = BaseName(fileName);
    const std::int64_t pieces = PieceCount(request.fileSize, request.pieceSize);
    for (std::int64_t number = 1; number <= pieces + 1; ++number) {
        const std::string path =
            number <= pieces ? request.destinationFolder + PieceName(base, number) : JoinFilePath(request, base);
        if (SamePath(path, request.source)) return SelfOverwrite(path);
        if (system_.GetAttributes(path) == os::kInvalidAttributes) continue;
        return os::SameObject(system_, path, request.source) ? SelfOverwrite(path) : ExistingTarget(path);
    }
    return {};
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
        outcome.problem = Own("Die Datei kann nicht geöffnet werden.");
        return outcome;
    }
    State state(system_);
    state.baseName = BaseName(FileNamePart(request.source));
    if (request.proveCopy) state.sourceHash.emplace();
    bool ok = CopyPieces(request, *source, state);
    source.reset();
    if (ok && !state.cancelled && state.bytesRead != request.fileSize) {
        ok = false;
        state.problem = Own("Die Datei hat sich während des Aufspaltens verändert.");
    }
    ok = ok && WriteJoinFile(request, state);
    view_.Trace("\n\nPress any key to continue ...");
    view_.SetItemPosition(ScaleFor(request.fileSize).maximum);
    outcome.pieces = static_cast<std::int64_t>(state.pieceNamesAnsi.size());
    if (!ok) {
        // Half a set of pieces is worth nothing and must not pass for a split. Only what this split made
        // goes: a file of a piece's name that was there before, or came meanwhile, is not ours.
        state.made.RemoveAll();
        outcome.problem = state.problem;
        return outcome;
    }
    outcome.created = state.made.Identities();
    outcome.status = state.cancelled ? JobStatus::Cancelled : JobStatus::Completed;
    if (outcome.status == JobStatus::Completed && request.proveCopy && !ProvePieces(request, state)) {
        // The pieces stay: nothing is removed on a doubt, and the source is kept.
        outcome.status = JobStatus::CopyNotProven;
        outcome.problem = Own(CopyNotProvenText());
    }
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
        const os::ReadResult read = source.Read(buffer_.data(), static_cast<std::size_t>(want));
        if (read.status == os::ReadStatus::Failed) {
            state.problem = Own("Die Datei kann nicht gelesen werden.");
            return false;
        }
        const std::size_t got = read.bytes;
        if (got == 0) return true;
        if (leftInPiece == 0) {
            view_.Trace("\nWorking ...");
            piece.reset();
            const auto number = static_cast<std::int64_t>(state.pieceNamesAnsi.size()) + 1;
            const std::string name = PieceName(state.baseName, number);
            piece = Create(request.destinationFolder + name, state);
            if (!piece) return false;
            state.pieceNamesAnsi.push_back(text::Utf8ToWindows1252(name));
            state.piecePaths.push_back(request.destinationFolder + name);
            leftInPiece = request.pieceSize;
        }
        if (!WriteAll(*piece, buffer_.data(), got)) {
            state.problem = Own("Die Teildatei ") + state.piecePaths.back() +
                            Own(" kann nicht vollständig geschrieben werden (Datenträger voll?).");
            return false;
        }
        if (state.sourceHash) state.sourceHash->Add(buffer_.data(), got);
        leftInPiece -= static_cast<std::int64_t>(got);
        state.bytesRead += static_cast<std::int64_t>(got);
    }
}

bool SplitFileJob::ProvePieces(const SplitRequest& request, State& state) {
    if (!state.sourceHash) return false;
    const std::int64_t bytes = static_cast<std::int64_t>(state.sourceHash->Bytes());
    const crypto::ContentHash::Digest expected = state.sourceHash->Finish();
    state.sourceHash.reset();
    return bytes == request.fileSize && ProvesCopy(system_, view_, state.piecePaths, buffer_, expected, bytes);
}

bool SplitFileJob::WriteJoinFile(const SplitRequest& request, State& state) {
    return request.batchMode ? WriteBatchFile(request, state) : WriteDescriptionFile(request, state);
}

bool SplitFileJob::WriteBatchFile(const SplitRequest& request, State& state) {
    const std::string fileNameAnsi = text::Utf8ToWindows1252(FileNamePart(request.source));
    return WriteWhole(JoinFilePath(request, state.baseName),
                      FormatBatchFile(state.pieceNamesAnsi, fileNameAnsi, request.webAddress, request.mailAddress),
                      state);
}

bool SplitFileJob::WriteDescriptionFile(const SplitRequest& request, State& state) {
    const std::string fileNameAnsi = text::Utf8ToWindows1252(FileNamePart(request.source));
    return WriteWhole(
        JoinFilePath(request, state.baseName),
        FormatDescription(fileNameAnsi, request.fileSize, static_cast<std::int64_t>(state.pieceNamesAnsi.size())),
        state);
}

bool SplitFileJob::WriteWhole(const std::string& path, const std::string& content, State& state) {
    std::unique_ptr<os::File> file = Create(path, state);
    if (!file) return false;
    if (!WriteAll(*file, content.data(), content.size())) {
        state.problem = Own("Die Datei ") + path + Own(" kann nicht geschrieben werden.");
        return false;
    }
    return true;
}

std::unique_ptr<os::File> SplitFileJob::Create(const std::string& path, State& state) {
    std::unique_ptr<os::File> file = state.made.Create(path);
    if (file) return file;
    state.problem = system_.GetAttributes(path) != os::kInvalidAttributes
                        ? ExistingTarget(path)
                        : Own("Die Datei ") + path + Own(" kann nicht angelegt werden.");
    return nullptr;
}

}  // namespace zelvar::split
