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

    const std::string& Path() const { return path_; }  // without a trailing backslash
    std::string operator/(const std::string& name) const { return path_ + "\\" + name; }

private:
    std::string path_;
};

// Removes a file or a folder tree, read-only and hidden entries included.
void RemoveTree(const std::string& path);

}  // namespace ostest
