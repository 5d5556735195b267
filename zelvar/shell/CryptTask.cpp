// The encryption and decryption tasks on the main form: the question, the folder scan, the job on
// its progress page, shredding the sources and the summary.
#include "platform/text/Encoding.h"
#include "zelvar/crypt/CryptJob.h"
#include "zelvar/crypt/CryptScan.h"
#include "zelvar/crypt/CryptSummary.h"
#include "zelvar/shell/ProgressPageView.h"
#include "zelvar/shell/ShreddingStage.h"
#include "zelvar/shell/Unit1.h"

namespace zelvar {

namespace {

constexpr const char* kSummaryCaption = "Orvanta";

// Overwrites the text a password field held before emptying it, so the widget's copy of the
// password does not linger in freed memory.
void EmptyPasswordField(ui::Edit& edit) {
    edit.SetText(std::string(edit.Text().size(), ' '));
    edit.SetText("");
}

void ShowSummary(ui::Application& app, const std::string& text, bool warning) {
    const std::uint32_t icon = warning ? os::kMbIconWarning : os::kMbIconInformation;
    app.System().MessageBoxEx(app.Handle(), text, kSummaryCaption, os::kMbSystemModal | icon, 0);
}

}  // namespace

void TForm1::Verschluesseln() {
    const std::string warning =
        " mit 256 Bit AES verschlüsseln? Falls Sie das Passwort vergessen, gibt es keine Möglichkeit die Datei wieder "
        "zu entschlüsseln!";
    std::string question =
        state_.ObjectList.size() == 1
            ? std::string("Die Datei ").append(text::Utf8ToWindows1252(state_.ObjectList.front()))
            : std::string("Ausgewählte ").append(std::to_string(state_.ObjectList.size())).append(" Objekte");
    Memo3->SetText(question.append(warning));
}

void TForm1::Scan_CryptFiles(const std::string& folder) {
    crypt::ScanCryptFiles(state_.System, folder, state_.FileList, state_.CancelRequested);
}

void TForm1::DoWork(crypt::Direction direction, const std::string& password) {
    const bool encrypt = direction == crypt::Direction::Encrypt;
    CryptJobRunning = true;
    frame_->ButtonsForRunningJob();
    state_.CancelRequested = false;

    const bool shredSources = encrypt && CheckBox5->Checked();
    ProgressPageView view(encrypt ? *EncryptProgress : *DecryptProgress, *this);
    crypt::CryptJobInput input;
    input.direction = direction;
    input.files = state_.FileList;
    input.flushTargets = shredSources;
    crypt::CryptJob job(state_.System, view, state_.CancelRequested, std::move(input));
    const crypt::CryptOutcome outcome = job.Run(password);
    CryptJobRunning = false;
    EmptyPasswordField(*Edit1);
    EmptyPasswordField(*Edit2);
    EmptyPasswordField(*Edit3);

    const bool shred = shredSources && !state_.CancelRequested && !outcome.completed.empty();
    std::string summary = crypt::SummaryText(outcome, direction);
    if (shred) {
        summary.append("\n\nDie verschlüsselten Originaldateien (")
            .append(std::to_string(outcome.completed.size()))
            .append(") werden jetzt vernichtet.");
    }
    // Shown before the shredding run: that run may end the program as soon as it is done.
    ShowSummary(App(), summary, crypt::SummaryIsWarning(outcome));
    if (!shred) return;

    const StringList notShredded = sources_->ShredSources(outcome.completed);
    // A quit already asked for would close the message at once.
    if (!notShredded.empty() && !App().Terminated()) ShowSummary(App(), crypt::NotShreddedText(notShredded), true);
}

}  // namespace zelvar
