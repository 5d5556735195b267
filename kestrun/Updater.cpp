// The steps of an update run, in the order the program that started Kestrun relies on.
#include "kestrun/Updater.h"

#include <algorithm>

#include <exception>
#include <optional>
#include <string>

#include "kestrun/DeviceNames.h"
#include "kestrun/SourceRemoval.h"
#include "kestrun/UpdateCommand.h"
#include "kestrun/UpdatePaths.h"

namespace kestrun {
namespace {

constexpr unsigned kStartDelayMs = 200;  // lets the program that started us end first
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

void StartMainProgram(KestrunSystem& system, const std::string& destinationFolder) {
    const char* verb = system.WindowsMajorVersion() >= kFirstElevatingVersion ? "runas" : "";
    system.Start(verb, MainProgramPath(destinationFolder), kShowNormal);
}

UpdateOutcome Run(KestrunSystem& system, std::string_view arguments) {
    system.Wait(kStartDelayMs);
    const std::optional<UpdateCommand> command = ParseUpdateCommand(arguments);
    if (!command) {
        return UpdateOutcome::Done;
    }
    if (!IsFullFolderPath(command->destinationFolder) || NamesDevice(command->destinationFolder)) {
        // An empty, rooted or relative field names a folder that depends on where Kestrun runs:
        // every file would land there (an empty field: the current drive's root), and
        // "\Orvanta.exe" would start whatever lies there. A device ("K:\x\NUL") is no folder.
        return UpdateOutcome::InstallationFolderRefused;
    }
    std::string source = command->sourceFolder;
    while (!source.empty() && (source.back() == '\\' || source.back() == '/')) source.pop_back();
    const bool control =
        std::any_of(source.begin(), source.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (source.empty() || (source.size() == 2 && source[1] == ':') || control || NamesDevice(source)) {
        // The new files would be taken from a drive's root ("" or "K:" before "\\a.dll") or from a
        // server ("\\" before "\\a") and installed over the program; a control character (NUL
        // included) makes each call read another path, and a device name reads a device.
        return UpdateOutcome::SourceFolderRefused;
    }
    bool deferred = false;
    for (const std::string& name : command->fileNames) {
        deferred = InstallFile(system, *command, name) || deferred;
    }
    if (deferred) {
        OfferRestart(system);
    }
    system.Wait(kRemovalDelayMs);
    // With replacements pending, the scheduled moves still need the new files.
    const bool removalSafe = deferred || RemoveSourceFolder(system, *command);
    StartMainProgram(system, command->destinationFolder);
    return removalSafe ? UpdateOutcome::Done : UpdateOutcome::RemovalRefused;
}

}  // namespace

UpdateOutcome RunUpdate(KestrunSystem& system, std::string_view arguments) noexcept {
    try {
        return Run(system, arguments);
    } catch (const std::exception&) {
        // Out of memory is the only thing that can throw here; Kestrun just ends.
        return UpdateOutcome::Done;
    }
}

bool RestartComputer(KestrunSystem& system) {
    if (!system.EnableShutdownPrivilege()) {
        return false;
    }
    return system.ExitSystem(kExitRebootForce, kReasonPlannedOsUpgrade);
}

}  // namespace kestrun
