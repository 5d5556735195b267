// Path shortening with an ellipsis in place of the leading folders.
#include "platform/ui/PathEllipsis.h"

namespace ui {

namespace {

// Drops the first folder of `dir` (which may start with "\" and with an earlier "...\"),
// putting "...\" in its place.
std::string CutFirstFolder(std::string dir) {
    if (dir == "\\") return {};
    const bool rooted = !dir.empty() && dir[0] == '\\';
    if (rooted) dir.erase(0, 1);
    if (dir.rfind("...\\", 0) == 0) dir.erase(0, 4);
    const std::size_t slash = dir.find('\\');
    dir = slash == std::string::npos ? std::string() : "...\\" + dir.substr(slash + 1);
    return rooted ? "\\" + dir : dir;
}

}  // namespace

std::string MinimizeName(const std::string& path, int maxWidth, const std::function<int(const std::string&)>& measure) {
    const std::size_t lastSlash = path.find_last_of("\\:");
    std::string dir = lastSlash == std::string::npos ? std::string() : path.substr(0, lastSlash + 1);
    const std::string name = lastSlash == std::string::npos ? path : path.substr(lastSlash + 1);
    std::string drive;
    if (dir.size() >= 2 && dir[1] == ':') {
        drive = dir.substr(0, 2);
        dir.erase(0, 2);
    }
    std::string result = path;
    while ((!dir.empty() || !drive.empty()) && measure(result) > maxWidth) {
        if (dir == "\\...\\") {
            drive.clear();
            dir = "...\\";
        } else if (dir.empty()) {
            drive.clear();
        } else {
            dir = CutFirstFolder(dir);
        }
        result = drive + dir + name;
    }
    return result;
}

}  // namespace ui
