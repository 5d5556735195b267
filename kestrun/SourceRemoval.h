// Removing the folder of the new files: only a folder that holds them, never the installation or
// Kestrun's own folder under any name, and never anything reached through a link inside it.
#pragma once

#include "kestrun/KestrunSystem.h"
#include "kestrun/UpdateCommand.h"

namespace kestrun {

// Sends the removal target of the source folder field to the recycle bin, after removing the
// links inside it (the links themselves, never what they lead to). True when there was nothing
// to remove or it was sent; false when the removal was refused, and then nothing but links inside
// the target has changed.
[[nodiscard]] bool RemoveSourceFolder(KestrunSystem& system, const UpdateCommand& command);

}  // namespace kestrun
