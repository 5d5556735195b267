// The main form's construction and start-up: engine, settings, placement, task and first page.
#include "zelvar/shell/Unit1.h"

#include "platform/text/Encoding.h"

#include "zelvar/settings/RegistryStore.h"
#include "zelvar/shell/Placement.h"
#include "zelvar/shredding/RecycleBin.h"

namespace zelvar {

bool CryptJobRunning = false;

namespace {

constexpr const char* kNoticeCaption = "Hinweis  ";
constexpr const char* kFatalCaption = "Zelvar - Schwerer Fehler  ";
constexpr std::uint32_t kNoticeStyle = os::kMbSystemModal | os::kMbIconWarning;

}  // namespace

TForm1::TForm1(ui::Application& application, os::Os& system)
    : ui::Form(application, nullptr, "Form1", "TForm1", ui::FormStyle{ui::BorderStyle::Dialog, true, true, false}),
      System(system) {
    BuildDesign();
    WireEvents();
    PageControl1->SetActivePage(TabSheet1.get());
    DisableCloseCommand();

    if (os::LibHandle help = System.LoadLibrary("HHCTRL.OCX")) {
        HtmlHelp = reinterpret_cast<HtmlHelpFn>(System.BindFunction(help, "HtmlHelpA"));
        HtmlHelpWide = reinterpret_cast<HtmlHelpWideFn>(System.BindFunction(help, "HtmlHelpW"));
    }

    InstallLocation = ReadInstallLocation(System);
    Options.InstallLocation = InstallLocation;
    EnginePath = InstallLocation + "\\zelvar.dll";
    if (!TestFileExists(EnginePath)) {
        System.MessageBoxEx(App().Handle(),
                            "Installationsordner kann nicht gefunden werden. Neuinstallation könnte das Problem "
                            "lösen!\nProgramm wird beeendet.",
                            kFatalCaption, kNoticeStyle, 0);
        System.ExitProcess(1);
    }
    LoadLibFunctions();
    Options.ActionAfterWork = 0;
    // Whose recycle bin the bin task shreds: the user the program runs as. The profile list's
    // longest entry may name another account, whose deleted items are not this user's to destroy.
    ProfileSid = System.ProcessUserSid().value_or(ReadProfileSid(System));

    FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate() {
    ReadSettings();
    PlaceAtMousePointer();
    PageControl1->SetActivePage(TabSheet1.get());
    EvaluateCommandLine();
}

void TForm1::ReadSettings() {
    LoadMethodSettings(System, Options);
    FreeSpaceJob = false;
    GetWipeDelMethod();
    LoadLogAndActionSettings(System, Options);
}

void TForm1::PlaceAtMousePointer() {
    const os::Point topLeft = PlaceAtPointer(System.CursorPos(), {OuterWidth(), OuterHeight()}, System.ScreenSize());
    SetPosition(topLeft.x, topLeft.y);
}

void TForm1::ShowStartupNotice(const std::string& text) {
    System.MessageBoxEx(App().Handle(), text, kNoticeCaption, kNoticeStyle, 0);
    App().Terminate();
}

void TForm1::EvaluateCommandLine() {
    RecycleBinJob = false;
    const TaskDecision decision = DecideTask(System.CommandLine());
    if (!decision.anySwitch) {
        App().Terminate();
        return;
    }
    TaskNumber = decision.taskNumber;
    Task = decision.kind;
    // Enter confirms from the start; a task that wants the keyboard elsewhere moves the focus.
    Button1->SetFocus();
    if (TaskNumber != TaskGroup::Shredding) {
        Button1->SetCaption("Weiter");
        Button2->SetCaption("Abbrechen");
    }
    if (Task == TaskKind::RecycleBinTask) {
        StartRecycleBinTask();
        return;
    }
    if (Task == TaskKind::FreeSpaceTask) {
        InitWipeFreeSpace(decision.argument);
        return;
    }
    if (!decision.switchComplete) return;
    SwitchArgument = decision.argument;
    switch (Task) {
        case TaskKind::ShredTask: StartShredTask(); break;
        case TaskKind::EncryptTask:
        case TaskKind::DecryptTask: StartCryptTask(Task); break;
        case TaskKind::SplitTask: StartSplitTask(); break;
        default: break;
    }
}

void TForm1::TakeObjectsFromClipboard() {
    const std::optional<std::string> text = System.ClipboardText();
    ObjectList = text ? SplitLines(*text) : StringList{};
    System.ClipboardEmpty();
}

void TForm1::StartShredTask() {
    TakeObjectsFromClipboard();
    if (ObjectList.empty()) {
        ShowStartupNotice("Löschvorgang kann nicht initialisert werden! Programm wird beendet.");
        return;
    }
    CollectTargets(System, ObjectList, FileList, FolderList, Scanning(), &MissingObjects);
    PageControl1->SetActivePage(TabSheet1.get());
    Abfrage();
}

void TForm1::StartRecycleBinTask() {
    const std::int64_t items = AnzahlElementePapierkorb(System);
    if (items == 0) {
        ShowStartupNotice("Papierkorb ist leer");
        return;
    }
    RecycleBinJob = true;
    Memo1->SetText(RecycleBinQuestion(items, Method.MethodLabel));
}

void TForm1::StartCryptTask(TaskKind kind) {
    const bool encrypt = kind == TaskKind::EncryptTask;
    TakeObjectsFromClipboard();
    if (ObjectList.empty()) {
        ShowStartupNotice(encrypt ? "Verschlüsselungsvorgang kann nicht initialisert werden! Programm wird beendet."
                                  : "Entschlüsselungsvorgang kann nicht initialisert werden! Programm wird beendet.");
        return;
    }
    FileList.clear();
    for (const std::string& object : ObjectList) {
        if (TestFileExists(object)) {
            FileList.push_back(object);
        } else if (TestDirectoryExists(object)) {
            Scan_CryptFiles(!object.empty() && object.back() == '\\' ? object.substr(0, object.size() - 1) : object);
        }
    }
    PageControl1->SetActivePage(encrypt ? TabSheet3.get() : TabSheet6.get());
    Button4->Hide();
    Button3->SetCaption("Hilfe");
    if (encrypt) {
        SetCaption("Orvanta-Dateien verschlüsseln");
        Verschluesseln();
        return;
    }
    SetCaption("Orvanta-Dateien entschlüsseln");
    ShowForm();
    Edit3->SetFocus();
    Edit3->SelectAll();
}

void TForm1::StartSplitTask() {
    ComboBoxEx2->SetItemIndex(0);
    TakeObjectsFromClipboard();
    if (ObjectList.empty()) {
        ShowStartupNotice("Splittvorgang kann nicht initialisert werden! Programm wird beendet.");
        return;
    }
    FileList.clear();
    for (const std::string& object : ObjectList) {
        if (TestFileExists(object)) FileList.push_back(object);
    }
    if (FileList.empty()) {
        ShowStartupNotice("Keine Dateien zum Splitten / Zusammensetzen ausgewählt ! Programm wird beendet.");
        return;
    }
    Memo7->SetText(FileList.size() == 1 ? "Die Datei " + text::Utf8ToWindows1252(FileList.front()) +
                                              " bearbeiten. Bestimmen Sie zunächst die Aktion:"
                                        : "Ausgewählte " + std::to_string(FileList.size()) +
                                              " Objekte bearbeiten? Bestimmen Sie zunächst die Aktion:");
    PageControl1->SetActivePage(TabSheet8.get());
    Button4->Hide();
    Button3->SetCaption("Hilfe");
    SetCaption("Orvanta-Dateien splitten");
    ShowForm();
}

std::string TForm1::ReadReg(int rootIndex, const std::string& key, const std::string& name, const std::string& type) {
    return zelvar::ReadReg(System, rootIndex, key, name, type);
}

void TForm1::WriteReg(int rootIndex, const std::string& key, const std::string& name, const std::string& value,
                      const std::string& type) {
    zelvar::WriteReg(System, rootIndex, key, name, value, type);
}

bool TForm1::DeleteReg(int rootIndex, const std::string& key, const std::string& name, const std::string& kind) {
    return zelvar::DeleteReg(System, rootIndex, key, name, kind);
}

void TForm1::LoadLibFunctions() {
    const os::LibHandle library = System.LoadLibrary(EnginePath);
    if (!library) {
        System.MessageBoxEx(App().Handle(),
                            "Datei '" + text::Utf8ToWindows1252(EnginePath) +
                                "' kann nicht geladen werden. Neuinstallation könnte das Problem lösen!\nProgramm "
                                "wird beeendet.",
                            kFatalCaption, os::kMbSystemModal | os::kMbIconError, 0);
        System.ExitProcess(1);
    }
    BindEngineFunctions(System, library, WipeEngine.functions,
                        [this](const std::string& message) { App().ShowMessage(message); });
    if (WipeEngine.Init() != 0) App().ShowMessage("!myInit_");
    if (WipeEngine.BuildEx(&LogShredContext, ZV_METHOD_RANDOM, 1, 0) != 0) App().ShowMessage("!ZELVAR_mybuild_Ex");
}

void TForm1::GetWipeDelMethod() {
    Options.FileOptionFlags = DecodeFileMask(ReadOption(System, "maskfile"));
    Options.WipeOptionFlags = DecodeWipeMask(ReadOption(System, "maskwipe"));
    const int index = FreeSpaceJob ? Options.WipeShredMethod : Options.FileShredMethod;
    const int passes = FreeSpaceJob ? Options.PassesPseudoWipe : Options.PassesPseudoFiles;
    (void)ResolveMethod(index, passes, Method);
    SetCaption(Method.MethodLabel);
}

bool TForm1::TestFileExists(const std::string& path) { return zelvar::TestFileExists(System, path); }

bool TForm1::TestDirectoryExists(const std::string& path) { return zelvar::TestDirectoryExists(System, path); }

void TForm1::Scan_Files(const std::string& folder) {
    zelvar::Scan_Files(System, folder, FileList, FolderList, Scanning());
}

void TForm1::Abfrage() {
    const std::size_t collected = FileList.size() + FolderList.size();
    const std::string sentence = ConfirmationSentence(System, ObjectList, collected, Method.MethodLabel);
    Memo1->SetText(sentence);
    // "&Ja" only when there is something to destroy: a refused or missing object must never turn
    // into the current folder or a whole drive.
    Button1->SetEnabled(sentence != kCannotDelete);
}

// The recycle-bin task asks about the bins, not about objects: its question is built anew with
// the new method rather than replaced by the object sentence.
void TForm1::RebuildQuestion() {
    if (!RecycleBinJob) {
        Abfrage();
        return;
    }
    Memo1->SetText(RecycleBinQuestion(AnzahlElementePapierkorb(System), Method.MethodLabel));
}

SettingsPort TForm1::SettingsAccess() {
    SettingsPort port;
    port.system = &System;
    port.options = &Options;
    port.owner = this;
    port.shredFile = [this](const std::string& path) { LoescheDatei(path); };
    port.showHelp = [this](const std::string& topic) { DisplayHelp(topic); };
    port.applied = [this] {
        GetWipeDelMethod();
        RebuildQuestion();
    };
    return port;
}

}  // namespace zelvar
