// Entry points of the tasks whose jobs live in their own subsystems; start-up calls them.
#include "zelvar/shell/Unit1.h"

namespace zelvar {

void TForm1::InitWipeFreeSpace(const std::string& drive) {
    FreeSpaceDrive = drive;
    App().Terminate();
}

void TForm1::InitSplit() {}

}  // namespace zelvar
