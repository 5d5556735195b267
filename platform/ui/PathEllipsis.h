// Shortens a path to a width by replacing leading folders with "...", as the shell's file fields do.
#pragma once

#include <functional>
#include <string>

namespace ui {

// `measure` gives a text's width in pixels. Folders are cut from the front, one at a time, until the
// text fits; the drive goes last; the file name itself is never cut. Works on UTF-8 and Windows-1252
// alike: '\' and ':' are never part of a longer UTF-8 sequence.
std::string MinimizeName(const std::string& path, int maxWidth, const std::function<int(const std::string&)>& measure);

}  // namespace ui
