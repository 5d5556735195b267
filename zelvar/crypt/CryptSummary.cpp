// The end-of-job message of the encryption and decryption tasks.
#include "zelvar/crypt/CryptSummary.h"

#include "platform/text/Encoding.h"
#include "zelvar/crypt/CryptPassword.h"

namespace zelvar::crypt {

namespace {

// A message box taller than the screen hides its button, so lists stop after this many names.
constexpr std::size_t kNamesShown = 10;

// The reasons are Windows-1252 text, like the other literals here; AppendProblems converts them
// with Own before they join the UTF-8 message.
std::string Reason(Problem problem) {
    switch (problem) {
        case Problem::NoTargetName: return "Dateiname ohne Erweiterung";
        case Problem::SourceNotOpened: return "Datei kann nicht geöffnet werden";
        case Problem::TargetExists: return "Zieldatei existiert bereits und wird nicht überschrieben";
        case Problem::TargetNotCreated: return "Zieldatei kann nicht angelegt werden";
        case Problem::ReadError: return "Lesefehler";
        case Problem::WriteError: return "Schreibfehler (Datenträger voll?)";
        case Problem::SourceChanged: return "Datei wurde während der Bearbeitung verändert";
        case Problem::RenameFailed: return "Zieldatei kann nicht umbenannt werden";
        case Problem::Cancelled: return "abgebrochen";
        case Problem::CopyNotProven: return CopyNotProvenText();
    }
    return "";
}

// The program's words (Windows-1252 literals) in the UTF-8 text that names files as they are.
std::string Own(const std::string& windows1252) { return text::Windows1252ToUtf8(windows1252); }

// Names beyond the first few are only counted.
void AppendMore(std::string& text, std::size_t names) {
    // With 13 names only ten are listed and this appends "... und 3 weitere"; with ten or fewer
    // nothing is appended.
    if (names > kNamesShown) text.append("\n... und ").append(std::to_string(names - kNamesShown)).append(" weitere");
}

void AppendProblems(std::string& text, const char* heading, const std::vector<FileProblem>& problems) {
    if (problems.empty()) return;
    text += "\n\n";
    text += Own(heading);
    // Each line is the source path as given (already UTF-8) and its converted reason, at most
    // kNamesShown lines per list.
    for (std::size_t i = 0; i < problems.size() && i < kNamesShown; ++i) {
        text.append("\n").append(problems[i].path).append(": ").append(Own(Reason(problems[i].problem)));
    }
    AppendMore(text, problems.size());
}

}  // namespace

// A converted password or files that were never started do not by themselves make the message a
// warning; a cancel, a refused password, any skipped, failed or unproven file, or a suspicious
// target does.
bool SummaryIsWarning(const CryptOutcome& outcome, const TargetChecks* checks) {
    return outcome.cancelled || outcome.passwordRefused || !outcome.skipped.empty() || !outcome.failed.empty() ||
           !outcome.unproven.empty() || (checks && !checks->suspicious.empty());
}

std::string SummaryText(const CryptOutcome& outcome, Direction direction, const TargetChecks* checks) {
    // A refused password means no file was touched, so the message holds only the explanation and
    // the character rule, without any counts.
    if (outcome.passwordRefused) {
        return Own("Es wurde nichts verschlüsselt.\n\n" + WesternCharactersRule());
    }
    const bool encrypt = direction == Direction::Encrypt;
    const std::size_t suspicious = checks ? checks->suspicious.size() : 0;
    std::string text = Own(encrypt ? "Verschlüsselung " : "Entschlüsselung ");
    text += outcome.cancelled ? "abgebrochen." : "beendet.";
    text.append(Own(encrypt ? "\n\nVerschlüsselt: " : "\n\nEntschlüsselt: "))
        .append(std::to_string(outcome.completed.size() - suspicious));
    if (checks) {
        text.append(Own("\nDavon nicht prüfbar: ")).append(std::to_string(checks->notCheckable));
        text.append("\nPasswort vermutlich falsch: ").append(std::to_string(suspicious));
    }
    text.append(Own("\nÜbersprungen: ")).append(std::to_string(outcome.skipped.size()));
    text.append("\nFehlgeschlagen: ").append(std::to_string(outcome.failed.size()));
    // The not-started line appears only when the count is above zero, while skipped and failed are
    // always shown, even as zero.
    if (outcome.notStarted > 0) text.append("\nNicht bearbeitet: ").append(std::to_string(outcome.notStarted));
    if (outcome.passwordConverted) {
        text.append(
            Own("\n\nDas Passwort enthielt Zeichen außerhalb des westeuropäischen Zeichensatzes; sie wurden wie in "
                "früheren Versionen in ähnliche Zeichen oder \"?\" umgewandelt."));
    }
    if (suspicious > 0) {
        text.append(
            Own("\n\nPasswort vermutlich falsch (der Anfang der Datei passt nicht zu ihrem Dateityp; die Datei wurde "
                "behalten):"));
        // Suspicious targets are named by their target path and capped like the problem lists.
        for (std::size_t i = 0; i < suspicious && i < kNamesShown; ++i) {
            text.append("\n").append(checks->suspicious[i]);
        }
        AppendMore(text, suspicious);
    }
    AppendProblems(text, "Übersprungen:", outcome.skipped);
    AppendProblems(text, "Fehlgeschlagen:", outcome.failed);
    // Unproven files appear only in this list, never among the counts above.
    AppendProblems(text, "Nicht bestätigt, Originaldatei behalten:", outcome.unproven);
    return text;
}

std::string CopyNotProvenText() {
    // Returned in Windows-1252 like Reason's other texts, which is the form AppendProblems
    // converts.
    return "Originaldatei behalten: die verschlüsselte Datei stimmt beim Zurücklesen nicht mit ihr überein";
}

}  // namespace zelvar::crypt
