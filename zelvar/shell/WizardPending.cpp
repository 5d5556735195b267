// Wizard and job entry points still to be filled in; present so that every caller links.
#include "zelvar/shell/Unit1.h"

namespace zelvar {

void TForm1::DoWork(int, const std::string&) {}
void TForm1::InitSplit() {}

}  // namespace zelvar
