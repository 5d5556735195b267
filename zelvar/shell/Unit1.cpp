// The main form's construction and start-up (engine, settings, placement, the task of the run), the log
// context and the end of the run.
#include "zelvar/shell/Unit1.h"

#include "platform/text/Encoding.h"

#include "zelvar/settings/RegistryStore.h"
#include "zelvar/shell/CryptTask.h"
#include "zelvar/shell/FreeSpaceTask.h"
#include "zelvar/shell/Placement.h"
#include "zelvar/shell/RecycleBinTask.h"
#include "zelvar/shell/ShredTask.h"
#include "zelvar/shell/SplitTask.h"
#include "zelvar/shredding/ShredJob.h"

namespace zelvar {

namespace {

constexpr const char* kFatalCaption = "Zelvar - Schwerer Fehler  ";
constexpr std::uint32_t kNoticeStyle = os::kMbSystemModal | os::kMbIconWarning;
constexpr std::uint32_t kShredWaitMs = 10;
constexpr std::uint32_t kSwitchFileWaitMs = 60000;

std::unique_ptr<WizardTask> CreateTask(TaskKind kind, WizardFrame& frame) {
    switch (kind) {
        case TaskKind::RecycleBinTask: return std::make_unique<RecycleBinTask>(frame);
        case TaskKind::FreeSpaceTask: return std::make_unique<FreeSpaceTask>(frame);
        case TaskKind::EncryptTask: return std::make_unique<CryptTask>(frame, crypt::Direction::Encrypt);
        case TaskKind::DecryptTask: return std::make_unique<CryptTask>(frame, crypt::Direction::Decrypt);
        case TaskKind::SplitTask: return std::make_unique<SplitTask>(frame);
        case TaskKind::ShredTask: break;
    }
    return std::make_unique<ShredTask>(frame);
}

}  // namespace

TForm1::TForm1(ui::Application& application, os::Os& system)
    : ui::Form(application, nullptr, "Form1", "TForm1", ui::FormStyle{ui::BorderStyle::Dialog, true, true, false}),
      state_(system),
      decision_(DecideTask(system.CommandLine())) {
    SetCaption("Sicheres Löschen bestätigen");
    SetColor(ui::kColorWhite);
    SetClientSize(478, 237);
    frame_ = std::make_unique<WizardFrame>(*this, state_);
    // Without a switch word the run ends in FormCreate; its task is the shredding task, never started.
    task_ = CreateTask(decision_.kind, *frame_);
    WireEvents();
    frame_->ShowPage(*frame_->TabSheet1);
    DisableCloseCommand();

    state_.InstallLocation = ReadInstallLocation(system);
    state_.Options.InstallLocation = state_.InstallLocation;
    state_.EnginePath = state_.InstallLocation + "\\zelvar.dll";
    if (!TestFileExists(state_.EnginePath)) {
        system.MessageBoxEx(App().Handle(),
                            "Installationsordner kann nicht gefunden werden. Neuinstallation könnte das Problem "
                            "lösen!\nProgramm wird beeendet.",
                            kFatalCaption, kNoticeStyle, 0);
        system.ExitProcess(1);
    }
    LoadLibFunctions();
    state_.Options.ActionAfterWork = 0;
    // Whose recycle bin the bin task shreds: the user the program runs as. The profile list's
    // longest entry may name another account, whose deleted items are not this user's to destroy.
    state_.ProfileSid = system.ProcessUserSid().value_or(ReadProfileSid(system));

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    ReadSettings();
    PlaceAtMousePointer();
    frame_->ShowPage(*frame_->TabSheet1);
    EvaluateCommandLine();
}

void TForm1::ReadSettings() {
    LoadMethodSettings(state_.System, state_.Options);
    state_.FreeSpaceMethod = false;
    GetWipeDelMethod();
    LoadLogAndActionSettings(state_.System, state_.Options);
}

void TForm1::PlaceAtMousePointer() {
    const os::Point topLeft =
        PlaceAtPointer(state_.System.CursorPos(), {OuterWidth(), OuterHeight()}, state_.System.ScreenSize());
    SetPosition(topLeft.x, topLeft.y);
}

void TForm1::EvaluateCommandLine() {
    const TaskDecision& decision = decision_;
    if (!decision.anySwitch) {
        App().Terminate();
        return;
    }
    // Enter confirms from the start; a task that wants the keyboard elsewhere moves the focus.
    frame_->Button1->SetFocus();
    if (decision.taskNumber != TaskGroup::Shredding) {
        frame_->Button1->SetCaption("Weiter");
        frame_->Button2->SetCaption("Abbrechen");
    }
    // The recycle bins and the free space need no objects, and their switches no closing slash;
    // without it the other tasks leave their first page empty.
    const bool needsNoObjects = decision.kind == TaskKind::RecycleBinTask || decision.kind == TaskKind::FreeSpaceTask;
    if (needsNoObjects || decision.switchComplete) task_->Start(decision.argument);
}

std::string TForm1::ReadReg(int rootIndex, const std::string& key, const std::string& name, const std::string& type) {
    return zelvar::ReadReg(state_.System, rootIndex, key, name, type);
}

void TForm1::WriteReg(int rootIndex, const std::string& key, const std::string& name, const std::string& value,
                      const std::string& type) {
    zelvar::WriteReg(state_.System, rootIndex, key, name, value, type);
}

bool TForm1::DeleteReg(int rootIndex, const std::string& key, const std::string& name, const std::string& kind) {
    return zelvar::DeleteReg(state_.System, rootIndex, key, name, kind);
}

void TForm1::LoadLibFunctions() {
    const os::LibHandle library = state_.System.LoadLibrary(state_.EnginePath);
    if (!library) {
        // The path as it is: an installation in a profile whose name Windows-1252 cannot spell.
        state_.System.MessageBoxExUtf8(
            App().Handle(),
            text::Windows1252ToUtf8("Datei '") + state_.EnginePath +
                text::Windows1252ToUtf8("' kann nicht geladen werden. Neuinstallation "
                                        "könnte das Problem lösen!\nProgramm wird beeendet."),
            kFatalCaption, os::kMbSystemModal | os::kMbIconError, 0);
        state_.System.ExitProcess(1);
    }
    Engine& engine = state_.WipeEngine;
    BindEngineFunctions(state_.System, library, engine.functions,
                        [this](const std::string& message) { App().ShowMessage(message); });
    if (engine.Init() != 0) App().ShowMessage("!myInit_");
    if (engine.BuildEx(&state_.LogShredContext, ZV_METHOD_RANDOM, 1, 0) != 0) App().ShowMessage("!ZELVAR_mybuild_Ex");
}

void TForm1::GetWipeDelMethod() { frame_->GetWipeDelMethod(); }

bool TForm1::TestFileExists(const std::string& path) { return zelvar::TestFileExists(state_.System, path); }

bool TForm1::TestDirectoryExists(const std::string& path) { return zelvar::TestDirectoryExists(state_.System, path); }

int TForm1::WriteLogFile(const std::string& path) {
    return zelvar::WriteLogFile(state_.System, path, state_.Options.LogAppend, state_.ReportLines);
}

void TForm1::CloseWindows(ShutdownKind kind) { zelvar::CloseWindows(state_.System, App(), kind); }

void TForm1::LoescheDatei(const std::string& path) {
    if (!TestFileExists(path)) return;
    // A second request while the engine still works on the previous one waits for it: the engine
    // takes no new items on a working context.
    WaitForLogContext(0);
    Engine& engine = state_.WipeEngine;
    const ZvContext context = state_.LogShredContext;
    if (engine.ClearDelItemList(context) != 0) App().ShowMessage("ZELVAR_OK2");
    if (engine.SetDataAction(context, ZV_ACTION_FILES) != 0) App().ShowMessage("ZELVAR_OK3");
    if (engine.AddItemUtf8(context, path) != 0) App().ShowMessage("ZELVAR_OK4");
    if (engine.Start(context) != 0) App().ShowMessage("ZELVAR_OK7");
}

bool TForm1::WaitForLogContext(std::uint32_t limitMs) {
    const std::uint32_t started = state_.System.TickCount();
    std::uint8_t active = 1;
    while (state_.WipeEngine.IsActive(state_.LogShredContext, &active) == 0 && active != 0) {
        if (limitMs != 0 && state_.System.TickCount() - started >= limitMs) return false;
        if (limitMs == 0) App().ProcessMessages();
        state_.System.Sleep(kShredWaitMs);
        active = 1;
    }
    return true;
}

void TForm1::FormDestroy() {
    // The file behind the switch lists what the user wanted destroyed: it is shredded like the log
    // file, and the program waits for the engine so the file is gone before the process ends.
    if (state_.SwitchArgument.empty() || !TestFileExists(state_.SwitchArgument)) return;
    LoescheDatei(state_.SwitchArgument);
    (void)WaitForLogContext(kSwitchFileWaitMs);
}

SettingsPort TForm1::SettingsAccess() {
    SettingsPort port;
    port.system = &state_.System;
    port.options = &state_.Options;
    port.owner = this;
    port.shredFile = [this](const std::string& path) { LoescheDatei(path); };
    port.showHelp = [this](const std::string& topic) { DisplayHelp(topic); };
    port.applied = [this] {
        GetWipeDelMethod();
        task_->MethodChanged();
    };
    return port;
}

}  // namespace zelvar
