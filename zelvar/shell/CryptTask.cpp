// The encryption and decryption tasks: the question, the folder scan, the passwords, the job on its
// progress page, the summary and the shredding of the sources.
#include "zelvar/shell/CryptTask.h"

#include <optional>

#include "platform/text/Encoding.h"
#include "zelvar/crypt/CryptJob.h"
#include "zelvar/crypt/CryptPassword.h"
#include "zelvar/crypt/CryptScan.h"
#include "zelvar/crypt/CryptSummary.h"
#include "zelvar/crypt/FileSignature.h"
#include "zelvar/shell/ProgressPageView.h"

namespace zelvar {

namespace {

// The caption of the summary box; the password warnings pass the same text themselves.
constexpr const char* kSummaryCaption = "Orvanta";
// System-modal with a warning icon, used for password problems.
constexpr std::uint32_t kWarningStyle = os::kMbSystemModal | os::kMbIconWarning;

// Overwrites the text a password field held before emptying it, so the widget's copy of the
// password does not linger in freed memory.
void EmptyPasswordField(ui::Edit& edit) {
    // The filler has as many spaces as the text has UTF-8 bytes, so a password with non-ASCII
    // letters is covered in full before the field is emptied.
    edit.SetTextUtf8(std::string(edit.TextUtf8().size(), ' '));
    edit.SetTextUtf8("");
}

}  // namespace

// Only the direction's pages are built, so exactly one of encrypt_ and decrypt_ is set, and Next
// and the click handlers tell the direction by which one is non-null; sources_ exists only for
// encryption.
CryptTask::CryptTask(WizardFrame& frame, crypt::Direction direction)
    : frame_(frame), state_(frame.State()), direction_(direction) {
    ui::PageControl& pages = *frame.PageControl1;
    if (direction == crypt::Direction::Encrypt) {
        sources_ = std::make_unique<ShreddingStage>(frame);
        encrypt_ = BuildEncryptPages(pages);
        progress_ = BuildProgressPage(pages, kEncryptProgressDesign);
        encrypt_->CheckBox1->OnClick = [this] { CheckBox1Click(); };
    } else {
        decrypt_ = BuildDecryptPage(pages);
        progress_ = BuildProgressPage(pages, kDecryptProgressDesign);
        decrypt_->CheckBox2->OnClick = [this] { CheckBox2Click(); };
    }
}

CryptTask::~CryptTask() = default;

void CryptTask::Start(const std::string& argument) {
    const bool encrypt = direction_ == crypt::Direction::Encrypt;
    state_.SwitchArgument = argument;
    // The objects come from the clipboard; an empty list ends the start with a notice, and no page
    // is shown.
    TakeObjectsFromClipboard(state_);
    if (state_.ObjectList.empty()) {
        frame_.ShowStartupNotice(
            encrypt ? "Verschlüsselungsvorgang kann nicht initialisert werden! Programm wird beendet."
                    : "Entschlüsselungsvorgang kann nicht initialisert werden! Programm wird beendet.");
        return;
    }
    state_.FileList.clear();
    // Files go straight into FileList and folders are scanned into it; an object that is neither
    // is left out. A trailing backslash is cut before the scan, so "C:\Data\" is scanned as
    // "C:\Data".
    for (const std::string& object : state_.ObjectList) {
        if (TestFileExists(state_.System, object)) {
            state_.FileList.push_back(object);
        } else if (TestDirectoryExists(state_.System, object)) {
            Scan_CryptFiles(!object.empty() && object.back() == '\\' ? object.substr(0, object.size() - 1) : object);
        }
    }
    frame_.ShowPage(encrypt ? *encrypt_->TabSheet3 : *decrypt_->TabSheet6);
    frame_.Button4->Hide();
    frame_.Button3->SetCaption("Hilfe");
    // Encryption fills the question on TabSheet3 and waits for Next; decryption shows the form
    // with the password field focused and its text selected.
    if (encrypt) {
        frame_.Form().SetCaption("Orvanta-Dateien verschlüsseln");
        Verschluesseln();
        return;
    }
    frame_.Form().SetCaption("Orvanta-Dateien entschlüsseln");
    frame_.Form().ShowForm();
    decrypt_->Edit3->SetFocus();
    decrypt_->Edit3->SelectAll();
}

// Each path that runs the job terminates the application right after DoWork returns, so one
// program start runs one job.
void CryptTask::Next() {
    if (decrypt_) {
        // A rejected password leaves the user on the password page.
        if (!AcceptDecryptionPassword()) return;
        frame_.ShowPage(*progress_->page);
        DoWork(crypt::Direction::Decrypt, decrypt_->Edit3->TextUtf8());
        frame_.App().Terminate();
        return;
    }
    // Encryption takes two Next presses: TabSheet3 to TabSheet4, then TabSheet4 to the job once
    // both fields pass the check.
    if (encrypt_->TabSheet3->IsActive()) {
        frame_.ShowPage(*encrypt_->TabSheet4);
        encrypt_->Edit1->SetFocus();
    } else if (encrypt_->TabSheet4->IsActive() && AcceptEncryptionPassword()) {
        frame_.ShowPage(*progress_->page);
        DoWork(crypt::Direction::Encrypt, encrypt_->Edit1->TextUtf8());
        frame_.App().Terminate();
    }
}

// A running shredding of the sources is stopped first. Otherwise a running job is asked to stop
// through CancelRequested, which it received by reference. With neither running, the form closes.
void CryptTask::Cancel() {
    if (sources_ && sources_->Running()) {
        sources_->Cancel();
    } else if (jobRunning_) {
        state_.CancelRequested = true;
    } else {
        frame_.Form().Close();
    }
}

void CryptTask::CheckBox1Click() {
    if (!encrypt_) return;
    // A mask character of 0 shows the text plainly; both encryption fields follow the one box.
    const char mask = encrypt_->CheckBox1->Checked() ? '*' : 0;
    encrypt_->Edit1->SetPasswordChar(mask);
    encrypt_->Edit2->SetPasswordChar(mask);
}

void CryptTask::CheckBox2Click() {
    if (decrypt_) decrypt_->Edit3->SetPasswordChar(decrypt_->CheckBox2->Checked() ? '*' : 0);
}

void CryptTask::PasswordMessage(const std::string& text) {
    // Owned by the foreground window, system-modal, with a warning icon.
    state_.System.MessageBoxEx(state_.System.ForegroundWindow(), text, "Orvanta", kWarningStyle, 0);
}

bool CryptTask::AcceptEncryptionPassword() {
    ui::Edit& first = *encrypt_->Edit1;
    const crypt::PasswordProblem problem =
        crypt::CheckEncryptionPassword(first.TextUtf8(), encrypt_->Edit2->TextUtf8());
    if (problem == crypt::PasswordProblem::None) return true;
    // On any problem both fields are emptied, so the password and its repeat are typed again
    // together, and focus returns to the first.
    PasswordMessage(crypt::PasswordProblemText(problem));
    first.SetText("");
    encrypt_->Edit2->SetText("");
    first.SetFocus();
    return false;
}

bool CryptTask::AcceptDecryptionPassword() {
    ui::Edit& field = *decrypt_->Edit3;
    const crypt::PasswordProblem problem = crypt::CheckDecryptionPassword(field.TextUtf8());
    if (problem == crypt::PasswordProblem::None) return true;
    PasswordMessage(crypt::PasswordProblemText(problem));
    field.SetText("");
    field.SetFocus();
    return false;
}

void CryptTask::Verschluesseln() {
    if (!encrypt_) return;
    const std::string warning =
        " mit 256 Bit AES verschlüsseln? Falls Sie das Passwort vergessen, gibt es keine Möglichkeit die Datei wieder "
        "zu entschlüsseln!";
    const StringList& objects = state_.ObjectList;
    // One object names its path, e.g. "Die Datei C:\a.txt"; more give their count, e.g. 3 as
    // "Ausgewählte 3 Objekte". The count is of the chosen objects, not of the files found in
    // folders.
    std::string question = objects.size() == 1
                               ? text::Windows1252ToUtf8("Die Datei ").append(objects.front())
                               : text::Windows1252ToUtf8("Ausgewählte " + std::to_string(objects.size()) + " Objekte");
    encrypt_->Memo3->SetTextUtf8(question.append(text::Windows1252ToUtf8(warning)));
}

void CryptTask::Scan_CryptFiles(const std::string& folder) {
    // Found files are appended to FileList; the scan is handed CancelRequested so that a cancel
    // can reach it.
    crypt::ScanCryptFiles(state_.System, folder, state_.FileList, state_.CancelRequested);
}

void CryptTask::ShowSummary(const std::string& text, bool warning) {
    const std::uint32_t icon = warning ? os::kMbIconWarning : os::kMbIconInformation;
    // Owned by the application window; the icon is a warning when the summary reports a problem,
    // otherwise information.
    state_.System.MessageBoxExUtf8(frame_.App().Handle(), text, kSummaryCaption, os::kMbSystemModal | icon, 0);
}

void CryptTask::DoWork(crypt::Direction direction, const std::string& password) {
    const bool encrypt = direction == crypt::Direction::Encrypt;
    // jobRunning_ is set before the buttons change, so Running and Cancel treat the task as busy
    // from here on; CancelRequested is reset so that an earlier cancel does not stop this job.
    jobRunning_ = true;
    frame_.ButtonsForRunningJob();
    state_.CancelRequested = false;

    // Sources are shredded only for encryption, with a shredding stage present and CheckBox5
    // checked; flushTargets and proveTargets follow the same choice.
    const bool shredSources = encrypt && sources_ && encrypt_->CheckBox5->Checked();
    ProgressPageView view(*progress_, frame_.Form());
    crypt::CryptJobInput input;
    input.direction = direction;
    input.files = state_.FileList;
    input.flushTargets = shredSources;
    input.proveTargets = shredSources;
    crypt::CryptJob job(state_.System, view, state_.CancelRequested, std::move(input));
    const crypt::CryptOutcome outcome = job.Run(password);
    // Cleared right after Run, so a later Cancel closes the form instead of setting the flag.
    jobRunning_ = false;
    // The password fields are wiped whatever the outcome, whether the job was cancelled or not.
    if (encrypt_) {
        EmptyPasswordField(*encrypt_->Edit1);
        EmptyPasswordField(*encrypt_->Edit2);
    }
    if (decrypt_) EmptyPasswordField(*decrypt_->Edit3);

    // Decrypted targets whose beginning does not fit their type were most likely made with a wrong
    // password; they stay as they are.
    crypt::TargetChecks checks;
    if (!encrypt) checks = crypt::CheckDecryptedTargets(state_.System, outcome.completed);
    // Encryption passes no checks, so its summary text and warning state leave out the signature
    // part.
    const crypt::TargetChecks* shownChecks = encrypt ? nullptr : &checks;
    std::string summary = crypt::SummaryText(outcome, direction, shownChecks);
    bool warning = crypt::SummaryIsWarning(outcome, shownChecks);

    // Sources are shredded only after a job that was not cancelled, and only those whose new file is complete.
    std::optional<SourcesReport> shredding;
    // Only the completed files are shredded. A cancelled job, or one that completed none, keeps
    // every source, and the summary says why.
    if (shredSources && !state_.CancelRequested && !outcome.completed.empty()) {
        shredding = sources_->ShredSources(outcome.completed);
        summary.append(SourcesReportText(*shredding));
        // A cancelled shredding or any surviving source turns the summary into a warning.
        warning = warning || shredding->cancelled || !shredding->survived.empty();
    } else if (shredSources) {
        summary.append(SourcesKeptText(state_.CancelRequested ? "Abbruch durch Benutzerwunsch"
                                                              : "keine Datei wurde vollständig verschlüsselt"));
    }
    // The summary comes before the after-work action: an action that ends the program would close it unread.
    ShowSummary(summary, warning);
    // AfterSources runs only when the sources were shredded, and only after the summary has been
    // shown.
    if (shredding) sources_->AfterSources(*shredding);
}

}  // namespace zelvar
