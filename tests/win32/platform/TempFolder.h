// A fresh folder under the Windows temp folder for one test, removed with everything in it afterwards.
#pragma once

#include <string>

namespace ostest {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }  // UTF-8, without a trailing backslash
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

// Removes a file or a folder tree (UTF-8 path of any length), read-only and hidden entries included. Names are
// read with the wide API, so a look-alike separator in a name never leads the removal out of the tree, and a
// link is removed itself, never followed.
void RemoveTree(const std::string& path);

}  // namespace ostest
