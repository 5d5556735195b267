// The steps of an update run, in the order the program that started Kestrun relies on.
#include "kestrun/Updater.h"

#include <exception>
#include <optional>
#include <string>

#include "kestrun/UpdateCommand.h"
#include "kestrun/UpdatePaths.h"

namespace kestrun {
namespace {

constexpr unsigned kStartDelayMs = 200;     // lets the program that started us end first
constexpr unsigned kRemovalDelayMs = 500;
constexpr unsigned kFirstElevatingVersion = 6;  // Vista and later ask for elevation with "runas"

constexpr const char* kRestartQuestion =
    "Einige der zu aktualisierenden Dateien sind geöffnet und werden erst beim nächsten "
    "Systemstart aktualisiert\n\nSystem jetzt neu starten?";
constexpr const char* kRestartCaption = "Orvanta";

// Installs one file; true when its replacement had to be scheduled for the next system start.
bool InstallFile(KestrunSystem& system, const UpdateCommand& command, const std::string& name) {
    if (!IsSafeFileName(name)) {
        return false;
    }
    const std::string sourcePath = JoinPath(command.sourceFolder, name);
    if (HasSkipWord(sourcePath)) {
        return false;
    }
    const std::string destinationPath = JoinPath(command.destinationFolder, name);
    if (system.CopyReplacing(sourcePath, destinationPath)) {
        return false;
    }
    // Usually the file is in use; even a refused scheduling counts, so the user hears of it.
    system.ScheduleMove(sourcePath, destinationPath, kMoveDelayUntilRebootReplaceExisting);
    return true;
}

void OfferRestart(KestrunSystem& system) {
    if (system.Ask(kRestartQuestion, kRestartCaption, kRestartQuestionStyle) == kAnswerYes) {
        // A refused restart is not reported; the run goes on as after "No".
        static_cast<void>(RestartComputer(system));
    }
}

void RemoveSourceFolder(KestrunSystem& system, const std::string& sourceFolderField) {
    const std::string target = RemovalTarget(sourceFolderField);
    if (IsRemovableTarget(target)) {
        system.RemoveToRecycleBin(target, kRecycleSilently);
    }
}

void StartMainProgram(KestrunSystem& system, const std::string& destinationFolder) {
    const char* verb = system.WindowsMajorVersion() >= kFirstElevatingVersion ? "runas" : "";
    system.Start(verb, MainProgramPath(destinationFolder), kShowNormal);
}

void Run(KestrunSystem& system, std::string_view arguments) {
    system.Wait(kStartDelayMs);
    const std::optional<UpdateCommand> command = ParseUpdateCommand(arguments);
    if (!command) {
        return;
    }
    bool deferred = false;
    for (const std::string& name : command->fileNames) {
        deferred = InstallFile(system, *command, name) || deferred;
    }
    if (deferred) {
        OfferRestart(system);
    }
    system.Wait(kRemovalDelayMs);
    if (!deferred) {
        // With replacements pending, the scheduled moves still need the new files.
        RemoveSourceFolder(system, command->sourceFolder);
    }
    StartMainProgram(system, command->destinationFolder);
}

}  // namespace

void RunUpdate(KestrunSystem& system, std::string_view arguments) noexcept {
    try {
        Run(system, arguments);
    } catch (const std::exception&) {
        // Out of memory is the only thing that can throw here; Kestrun just ends.
    }
}

bool RestartComputer(KestrunSystem& system) {
    if (!system.EnableShutdownPrivilege()) {
        return false;
    }
    return system.ExitSystem(kExitRebootForce, kReasonPlannedOsUpgrade);
}

}  // namespace kestrun
