// The system's file-open dialog behind Application::OpenFileDialog.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace ui::win32 {

// "Text|*.txt|All|*.*" as the dialog wants it: pairs separated by NULs, two NULs at the end.
std::string DialogFilter(const std::string& filter);

// Shows the dialog owned by `owner`; the chosen path, or nullopt when the user cancels. Every text is
// UTF-8.
std::optional<std::string> ShowOpenFileDialog(HWND owner, const std::string& title, const std::string& filter,
                                              const std::string& initialDir, const std::string& fileName);

}  // namespace ui::win32
