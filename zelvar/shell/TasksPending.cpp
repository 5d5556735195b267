// Entry points of the tasks whose jobs live in their own subsystems; start-up calls them.
#include "zelvar/shell/Unit1.h"

namespace zelvar {

void TForm1::Verschluesseln() {}

void TForm1::DoWork(int, const std::string&) {}

void TForm1::Scan_CryptFiles(const std::string& folder) {
    StringList folders;
    zelvar::Scan_Files(System, folder, FileList, folders, Scanning());
}

}  // namespace zelvar
