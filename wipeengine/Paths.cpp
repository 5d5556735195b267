// Path helpers: separators are both '\' and '/', as Windows accepts.
#include "wipeengine/Paths.h"

namespace wipe {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

size_t LastSeparator(std::string_view path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) return i - 1;
  }
  return std::string_view::npos;
}

}  // namespace

std::string ParentWithSeparator(std::string_view path) {
  const size_t pos = LastSeparator(path);
  return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string LastComponent(std::string_view path) {
  const size_t pos = LastSeparator(path);
  return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string WithoutTrailingSeparators(std::string_view path) {
  size_t end = path.size();
  while (end > 0 && IsSeparator(path[end - 1])) --end;
  if (end == 2 && path.size() > 2 && path[1] == ':') return std::string(path.substr(0, 3));
  return std::string(path.substr(0, end));
}

std::string DriveRoot(std::string_view path) {
  if (path.size() < 2 || !IsLetter(path[0]) || path[1] != ':') return {};
  if (path.size() > 2 && !IsSeparator(path[2])) return {};
  std::string root(1, path[0]);
  if (root[0] >= 'a') root[0] = static_cast<char>(root[0] - 'a' + 'A');
  return root + ":\\";
}

bool IsDriveRoot(std::string_view path) {
  if (DriveRoot(path).empty()) return false;
  for (size_t i = 2; i < path.size(); ++i) {
    if (!IsSeparator(path[i])) return false;
  }
  return true;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string joined(folder);
  if (!joined.empty() && !IsSeparator(joined.back())) joined += '\\';
  joined += name;
  return joined;
}

}  // namespace wipe
