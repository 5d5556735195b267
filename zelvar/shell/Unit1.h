// The main form: the wizard window that hosts the task of the run, and the run's state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/os/Os.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "zelvar/crypt/CryptFormat.h"
#include "zelvar/settings/SettingsPort.h"
#include "zelvar/shell/AfterWork.h"
#include "zelvar/shell/CommandLine.h"
#include "zelvar/shell/RunState.h"
#include "zelvar/shell/WizardFrame.h"
#include "zelvar/shell/WizardTask.h"

namespace zelvar {

// HtmlHelpA and HtmlHelpW of the HTML Help library.
using HtmlHelpFn = os::WindowId(ZV_WINAPI*)(os::WindowId owner, const char* file, unsigned command,
                                            std::uintptr_t data);
using HtmlHelpWideFn = os::WindowId(ZV_WINAPI*)(os::WindowId owner, const char16_t* file, unsigned command,
                                                std::uintptr_t data);

// The wizard window. It builds the frame every task shares, binds the engine, reads the settings,
// and creates the task the command line asks for. The program's handler names are kept: the
// wizard's handlers forward to the task of the run, and each task method forwards to the task when
// the run's task is of that kind (otherwise it does nothing).
class TForm1 : public ui::Form {
public:
    // Builds the frame and the pages of the task the command line asks for, binds the engine, runs FormCreate.
    TForm1(ui::Application& application, os::Os& system);
    ~TForm1() override;

    // --- Start-up ---
    void FormCreate();
    void ReadSettings();
    void EvaluateCommandLine();
    void PlaceAtMousePointer();
    void LoadLibFunctions();
    void GetWipeDelMethod();

    // --- Settings store and existence tests ---
    std::string ReadReg(int rootIndex, const std::string& key, const std::string& name, const std::string& type);
    void WriteReg(int rootIndex, const std::string& key, const std::string& name, const std::string& value,
                  const std::string& type);
    bool DeleteReg(int rootIndex, const std::string& key, const std::string& name, const std::string& kind);
    bool TestFileExists(const std::string& path);
    bool TestDirectoryExists(const std::string& path);

    // --- The wizard ---
    void Button1Click();
    void Button2Click();
    void Button3Click();  // the settings for the shredding tasks, otherwise the task's help topic
    void Button4Click();
    void DisplayHelp(const std::string& topic);
    bool FormDialogKey(int key);
    void FormClose();
    // True while a job of the task runs; Escape then cancels it as the cancel button does.
    bool JobRunning() const;

    // --- The shredding and recycle-bin tasks ---
    void Scan_Files(const std::string& folder);
    void Abfrage();
    void WipeFiles();
    void WipeFilesAndFolders();
    void PapierkorbLeeren();
    void WipeEnde();
    void TestFailures();
    void DoExitAction();
    // --- The encryption and decryption tasks ---
    void CheckBox1Click();
    void CheckBox2Click();
    void Verschluesseln();
    void Scan_CryptFiles(const std::string& folder);
    void DoWork(crypt::Direction direction, const std::string& password);
    // --- The split task ---
    void ComboBoxEx2Click();
    void Button5Click();
    void BrowseDirectory(std::string& folder);
    void InitSplit();
    // --- The free-space task ---
    void InitWipeFreeSpace(const std::string& drive);
    void BeendeWipe();
    void DoWipeExitAction();

    // --- After a job, and the end of the run ---
    // Writes the last shredding job's report to `path`; 0 when written, -1 otherwise.
    int WriteLogFile(const std::string& path);
    void CloseWindows(ShutdownKind kind);
    // Shreds one file with the log context and returns at once (the settings dialog's log file).
    void LoescheDatei(const std::string& path);
    // Shreds the file named behind the switch, and waits for it.
    void FormDestroy();

    // Opens the settings dialog; the program sets it, so the wizard does not depend on the dialog.
    void SetSettingsDialog(std::function<void(const SettingsPort&)> open) { openSettingsDialog_ = std::move(open); }
    // What the settings dialog may use and change of this form.
    SettingsPort SettingsAccess();

    // The run's shared state, to be read.
    const RunState& State() const { return state_; }
    // The task of the run.
    WizardTask& Task() const { return *task_; }

private:
    template <typename T>
    T* TaskAs() const {
        return dynamic_cast<T*>(task_.get());
    }
    void WireEvents();
    // Waits until the log context is idle; with a limit (ms) it gives up then and answers false.
    bool WaitForLogContext(std::uint32_t limitMs);

    RunState state_;
    TaskDecision decision_;  // what the command line asks for
    // Bound at the first help request: loading the help library (and the libraries it brings) at every
    // start cost each run tens of milliseconds for a window most runs never open.
    void BindHelp();
    bool helpBound_ = false;
    HtmlHelpFn HtmlHelp = nullptr;
    HtmlHelpWideFn HtmlHelpWide = nullptr;  // for a help file whose path Windows-1252 cannot spell
    std::function<void(const SettingsPort&)> openSettingsDialog_;
    // The frame before the task: the task's pages lie inside the frame's page control.
    std::unique_ptr<WizardFrame> frame_;
    std::unique_ptr<WizardTask> task_;
};

}  // namespace zelvar
