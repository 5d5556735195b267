// What the fuzz targets share: failing loudly on a broken invariant, and comparing Windows paths.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

// A broken invariant is a finding: libFuzzer keeps the input that led here.
[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

inline void Check(bool holds, const std::string& what) {
    if (!holds) Fail(what);
}

// The components of a path after "." and ".." are resolved, upper-cased (ASCII) for a case-blind
// comparison. The first names the path's anchor: "X:" (absolute on a drive), two backslashes (a share),
// "X:." (relative to the drive's current folder), one backslash (rooted on the current drive) or "."
// (relative);
// a ".." that climbs above a relative anchor is kept, above an absolute one it is dropped as Windows does.
inline std::vector<std::string> Components(const std::string& named) {
    // The long-path forms name what the plain forms name.
    const std::string path = named.rfind("\\\\?\\UNC\\", 0) == 0 ? "\\\\" + named.substr(8)
                             : named.rfind("\\\\?\\", 0) == 0    ? named.substr(4)
                                                                 : named;
    auto slash = [&](std::size_t i) { return i < path.size() && (path[i] == '\\' || path[i] == '/'); };
    std::string head;
    std::size_t at = 0;
    bool absolute = true;
    if (path.size() >= 2 && path[1] == ':') {
        head = path.substr(0, 1) + (slash(2) ? ":" : ":.");
        absolute = slash(2);
        at = 2;
    } else if (slash(0) && slash(1)) {
        head = "\\\\";
        at = 2;
    } else if (slash(0)) {
        head = "\\";
        at = 1;
    } else {
        head = ".";
        absolute = false;
    }
    if (head[0] >= 'a' && head[0] <= 'z') head[0] = static_cast<char>(head[0] - 'a' + 'A');
    std::vector<std::string> parts{head};
    std::string part;
    auto flush = [&] {
        // Names are exact, as the wide calls with "\\?\" see them: only "." and ".." are special.
        if (part == "..") {
            if (parts.size() > 1 && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    };
    for (std::size_t i = at; i < path.size(); ++i) {
        if (slash(i)) {
            flush();
        } else {
            const char c = path[i];
            part += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    flush();
    return parts;
}

// True when `path` is `folder` or lies below it, compared as Components() gives them.
inline bool LiesInside(const std::string& path, const std::string& folder) {
    const std::vector<std::string> inner = Components(path);
    const std::vector<std::string> outer = Components(folder);
    if (inner.size() < outer.size()) return false;
    for (std::size_t i = 0; i < outer.size(); ++i) {
        if (inner[i] != outer[i]) return false;
    }
    return true;
}

// True when the path names something outside any folder: a drive root, a share, or nothing at all.
inline bool IsAbsolute(const std::string& path) {
    const std::string head = Components(path).front();
    return head == "\\\\" || (head.size() == 2 && head[1] == ':');
}

}  // namespace fuzz
