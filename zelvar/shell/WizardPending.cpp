// Wizard and job entry points still to be filled in; present so that every caller links.
#include "zelvar/shell/Unit1.h"

namespace zelvar {

void TForm1::Button1Click() {}
void TForm1::Button2Click() {}
void TForm1::Button3Click() {}
void TForm1::Button4Click() {}
void TForm1::CheckBox1Click() {}
void TForm1::CheckBox2Click() {}
void TForm1::DisplayHelp(const std::string&) {}
bool TForm1::FormDialogKey(int) { return false; }
void TForm1::FormClose() {}
void TForm1::StartShredJob() {}
void TForm1::WipeFilesAndFolders() {}
void TForm1::WipeFiles() {}
void TForm1::BeendeWipe() {}
void TForm1::LoescheDatei(const std::string&) {}
void TForm1::WipeEnde() {}
void TForm1::TestFailures() {}
int TForm1::WriteLogFile(const std::string&) { return -1; }
void TForm1::PapierkorbLeeren() {}
void TForm1::DoExitAction() {}
void TForm1::DoWipeExitAction() {}
void TForm1::CloseWindows(int) {}
void TForm1::DoWork(int, const std::string&) {}
void TForm1::InitSplit() {}

}  // namespace zelvar
