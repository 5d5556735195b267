// The three registry helpers through which every setting is read and written.
#pragma once

#include <string>

#include "platform/os/Os.h"

namespace zelvar {

// Root indexes: 0 classes root, 1 current user, 2 local machine, 3 users, 4 current config,
// 5 dynamic data; any other index means the current user.
os::RegRoot RootFromIndex(int rootIndex);

// Returns the value in the form the type letter names ("s", "i", "b", "z"); the empty text for a
// missing key or value, a value of another type, an unknown letter or any error.
std::string ReadReg(os::Os& system, int rootIndex, const std::string& key, const std::string& name,
                    const std::string& typeLetter);

// Writes the value in the form the type letter names ("s", "i", "b", "m", "e"), creating the key
// path; errors are swallowed.
void WriteReg(os::Os& system, int rootIndex, const std::string& key, const std::string& name,
              const std::string& value, const std::string& typeLetter);

// Deletes the subkey ("k") or the value ("v") `name`; true only when something was deleted.
bool DeleteReg(os::Os& system, int rootIndex, const std::string& key, const std::string& name,
               const std::string& kindLetter);

}  // namespace zelvar
