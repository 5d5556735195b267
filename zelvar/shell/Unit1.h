// The main form: the wizard that hosts every task, and the run state of the program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Os.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Widgets.h"
#include "zelvar/crypt/CryptFormat.h"
#include "zelvar/engine/EngineBinding.h"
#include "zelvar/engine/MethodTable.h"
#include "zelvar/settings/ShredderOptions.h"
#include "zelvar/settings/SettingsPort.h"
#include "zelvar/shell/CommandLine.h"
#include "zelvar/shell/ProgressPage.h"
#include "zelvar/shredding/RecycleBinJob.h"
#include "zelvar/shredding/Targets.h"

namespace zelvar {

// HtmlHelpA and HtmlHelpW of the HTML Help library.
using HtmlHelpFn = os::WindowId(ZV_WINAPI*)(os::WindowId owner, const char* file, unsigned command,
                                            std::uintptr_t data);
using HtmlHelpWideFn = os::WindowId(ZV_WINAPI*)(os::WindowId owner, const char16_t* file, unsigned command,
                                                std::uintptr_t data);

// Set by the encryption job while it runs; read by the cancel button.
extern bool CryptJobRunning;

// How `CloseWindows` ends the session.
enum class ShutdownKind { Restart, PowerOff, LogOff };

class TForm1 : public ui::Form {
public:
    TForm1(ui::Application& application, os::Os& system);
    ~TForm1() override;

    // --- Start-up ---
    void FormCreate();
    void ReadSettings();
    void EvaluateCommandLine();
    void TakeObjectsFromClipboard();
    void StartShredTask();
    void StartRecycleBinTask();
    void StartCryptTask(TaskKind kind);
    void StartSplitTask();
    void ShowStartupNotice(const std::string& text);
    void PlaceAtMousePointer();

    // --- Settings store helpers ---
    std::string ReadReg(int rootIndex, const std::string& key, const std::string& name, const std::string& type);
    void WriteReg(int rootIndex, const std::string& key, const std::string& name, const std::string& value,
                  const std::string& type);
    bool DeleteReg(int rootIndex, const std::string& key, const std::string& name, const std::string& kind);

    // --- Engine and methods ---
    void LoadLibFunctions();
    void GetWipeDelMethod();

    // --- Targets ---
    bool TestFileExists(const std::string& path);
    bool TestDirectoryExists(const std::string& path);
    void Scan_Files(const std::string& folder);
    void Abfrage();
    // The confirmation text of the running task again, after the settings changed the method.
    void RebuildQuestion();

    // --- Wizard ---
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void DisplayHelp(const std::string& topic);
    bool FormDialogKey(int key);
    void FormClose();

    // --- Shredding job ---
    void StartShredJob();  // the start steps: progress page, buttons, method, engine context
    void WipeFilesAndFolders();
    void WipeFiles();
    void BeendeWipe();
    void LoescheDatei(const std::string& path);
    void WipeEnde();
    void TestFailures();
    int WriteLogFile(const std::string& path);
    void PapierkorbLeeren();
    // Waits until the log context is idle; with a limit (ms) it gives up then and answers false.
    bool WaitForLogContext(std::uint32_t limitMs);
    // True while a job of any task runs; Escape then cancels it as the cancel button does.
    bool JobRunning() const;

    // --- After the job ---
    void DoExitAction();
    void DoWipeExitAction();
    void CloseWindows(ShutdownKind kind);

    // --- Tasks handled by later parts of the program ---
    void DoWork(crypt::Direction direction, const std::string& password);
    void InitSplit();
    void ComboBoxEx2Click();
    void Button5Click();
    void BrowseDirectory(std::string& folder);
    void InitWipeFreeSpace(const std::string& drive);
    void Verschluesseln();
    void Scan_CryptFiles(const std::string& folder);

    // The end of the run: deletes the file named behind the switch.
    void FormDestroy();

    // --- Run state ---
    os::Os& System;
    TaskGroup TaskNumber = TaskGroup::Shredding;
    TaskKind Task = TaskKind::ShredTask;
    StringList ObjectList;
    StringList FileList;
    StringList FolderList;
    StringList MissingObjects;  // named objects that were not found or are not full paths
    StringList RefusedItems;    // entries the scan would not act on (names that are not plain names)
    std::string SwitchArgument;
    bool RecycleBinJob = false;
    bool FreeSpaceJob = false;
    bool CancelRequested = false;
    bool JobFinished = false;
    bool ShredJobRunning = false;
    bool SplitJobRunning = false;
    std::string InstallLocation;  // UTF-8
    std::string EnginePath;
    std::string ProfileSid;
    std::string FreeSpaceDrive;
    ZvContext WipeContext = 0;
    ZvContext LogShredContext = 0;
    ShredderOptions Options;
    MethodResolution Method;
    StringList ReportLines;
    os::LocalTime JobStartTime;
    Engine WipeEngine;
    HtmlHelpFn HtmlHelp = nullptr;
    HtmlHelpWideFn HtmlHelpWide = nullptr;  // for a help file whose path Windows-1252 cannot spell
    // The free-space dialog TForm5, created anew by InitWipeFreeSpace.
    std::unique_ptr<ui::Form> Form5;
    // Opens the settings dialog; the program sets it, so the wizard does not depend on the dialog.
    std::function<void(const SettingsPort&)> OpenSettingsDialog;
    // What the settings dialog may use and change of this form.
    SettingsPort SettingsAccess();

    // --- Design ---
    std::unique_ptr<ui::PageControl> PageControl1;
    std::unique_ptr<ui::TabSheet> TabSheet1, TabSheet3, TabSheet4, TabSheet6, TabSheet8, TabSheet9, TabSheet10,
        TabSheet12;
    std::unique_ptr<ui::Button> Button1, Button2, Button3, Button4, Button5;
    // Confirmation page.
    std::unique_ptr<ui::Image> Image1;
    std::unique_ptr<ui::Label> Label27;
    std::unique_ptr<ui::Memo> Memo1;
    // Shredding progress page (TabSheet2).
    std::unique_ptr<ProgressPage> ShredProgress;
    // Encryption pages.
    std::unique_ptr<ui::Label> Label30, Label21, Label22, Label10, Label11, Label12;
    std::unique_ptr<ui::Memo> Memo3;
    std::unique_ptr<ui::ComboBox> ComboBox1, ComboBox2;
    std::unique_ptr<ui::Edit> Edit1, Edit2;
    std::unique_ptr<ui::CheckBox> CheckBox1, CheckBox5;
    std::unique_ptr<ProgressPage> EncryptProgress;  // TabSheet5
    // Decryption pages.
    std::unique_ptr<ui::Label> Label14, Label19, Label13;
    std::unique_ptr<ui::Edit> Edit3;
    std::unique_ptr<ui::CheckBox> CheckBox2;
    std::unique_ptr<ProgressPage> DecryptProgress;  // TabSheet7
    // Split pages.
    std::unique_ptr<ui::Label> Label29, Label28;
    std::unique_ptr<ui::Memo> Memo7;
    std::unique_ptr<ui::RadioButton> RadioButton1, RadioButton2;
    std::unique_ptr<ui::CheckBox> CheckBox4;
    std::unique_ptr<ui::Label> Label106, Label105;
    std::unique_ptr<ui::RadioButton> RadioButton12, RadioButton13;
    std::unique_ptr<ui::ComboBoxEx> ComboBoxEx2;
    std::unique_ptr<ui::Edit> Edit10;
    std::unique_ptr<ui::SpinEdit> CSpinEdit6;
    std::unique_ptr<ui::CheckBox> CheckBox3;
    std::unique_ptr<ui::Label> Label20;
    std::unique_ptr<ui::RadioButton> RadioButton5, RadioButton6;
    std::unique_ptr<ui::Edit> Edit4;
    std::unique_ptr<ProgressPage> SplitProgress;  // TabSheet11
    // Summary page.
    std::unique_ptr<ui::Panel> Panel1;
    std::unique_ptr<ui::Label> Label31;
    std::unique_ptr<ui::Memo> Memo8;

private:
    void BuildDesign();
    void BuildShredPages();
    void BuildCryptPages();
    void BuildSplitPages();
    void BuildSummaryPage();
    void WireEvents();
    bool AcceptEncryptionPassword();
    bool AcceptDecryptionPassword();
    void PasswordMessage(const std::string& text);
    ScanSettings Scanning() { return ScanSettings{&CancelRequested, RecycleBinScan, &RefusedItems}; }
};

}  // namespace zelvar
