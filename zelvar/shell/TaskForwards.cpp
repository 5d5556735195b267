// The main form's task methods: each forwards to the task of the run when the task is of its kind.
#include "zelvar/shell/CryptTask.h"
#include "zelvar/shell/FreeSpaceTask.h"
#include "zelvar/shell/RecycleBinTask.h"
#include "zelvar/shell/ShredTask.h"
#include "zelvar/shell/SplitTask.h"
#include "zelvar/shell/Unit1.h"

namespace zelvar {

// Each forward does nothing when TaskAs finds no task of the named kind, so a form event meant for
// one task never reaches another.
void TForm1::Scan_Files(const std::string& folder) {
    if (ShredTask* task = TaskAs<ShredTask>()) task->Scan_Files(folder);
}

void TForm1::Abfrage() {
    if (ShredTask* task = TaskAs<ShredTask>()) task->Abfrage();
}

void TForm1::WipeFiles() {
    if (ShredTask* task = TaskAs<ShredTask>()) task->WipeFiles();
}

void TForm1::WipeFilesAndFolders() {
    if (ShredTask* task = TaskAs<ShredTask>()) task->WipeFilesAndFolders();
}

// Emptying the bins is reached only when the run's task is a RecycleBinTask.
void TForm1::PapierkorbLeeren() {
    if (RecycleBinTask* task = TaskAs<RecycleBinTask>()) task->PapierkorbLeeren();
}

void TForm1::WipeEnde() {
    if (ShredTask* task = TaskAs<ShredTask>()) task->WipeEnde();
}

void TForm1::TestFailures() {
    if (ShredTask* task = TaskAs<ShredTask>()) task->TestFailures();
}

void TForm1::DoExitAction() {
    if (ShredTask* task = TaskAs<ShredTask>()) task->DoExitAction();
}

// Both check box handlers act only for a crypt task, whichever direction it was created with.
void TForm1::CheckBox1Click() {
    if (CryptTask* task = TaskAs<CryptTask>()) task->CheckBox1Click();
}

void TForm1::CheckBox2Click() {
    if (CryptTask* task = TaskAs<CryptTask>()) task->CheckBox2Click();
}

void TForm1::Verschluesseln() {
    if (CryptTask* task = TaskAs<CryptTask>()) task->Verschluesseln();
}

void TForm1::Scan_CryptFiles(const std::string& folder) {
    if (CryptTask* task = TaskAs<CryptTask>()) task->Scan_CryptFiles(folder);
}

// The direction and the password reach the crypt task unchanged; with any other task they are
// dropped.
void TForm1::DoWork(crypt::Direction direction, const std::string& password) {
    if (CryptTask* task = TaskAs<CryptTask>()) task->DoWork(direction, password);
}

// The split run starts only through a SplitTask; with any other task this call has no effect.
void TForm1::InitSplit() {
    if (SplitTask* task = TaskAs<SplitTask>()) task->InitSplit();
}

void TForm1::ComboBoxEx2Click() {
    if (SplitTask* task = TaskAs<SplitTask>()) task->ComboBoxEx2Click();
}

void TForm1::Button5Click() {
    if (SplitTask* task = TaskAs<SplitTask>()) task->Button5Click();
}

// With no split task, folder keeps whatever the caller put in it.
void TForm1::BrowseDirectory(std::string& folder) {
    if (SplitTask* task = TaskAs<SplitTask>()) task->BrowseDirectory(folder);
}

// The drive string goes unchanged to the free-space task, and only to that task.
void TForm1::InitWipeFreeSpace(const std::string& drive) {
    if (FreeSpaceTask* task = TaskAs<FreeSpaceTask>()) task->InitWipeFreeSpace(drive);
}

void TForm1::BeendeWipe() {
    if (FreeSpaceTask* task = TaskAs<FreeSpaceTask>()) task->BeendeWipe();
}

void TForm1::DoWipeExitAction() {
    if (FreeSpaceTask* task = TaskAs<FreeSpaceTask>()) task->DoWipeExitAction();
}

}  // namespace zelvar
