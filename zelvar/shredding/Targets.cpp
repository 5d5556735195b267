// Target collection: existence tests, path forms, the recursive folder scan and the confirmation sentence.
#include "zelvar/shredding/Targets.h"

#include <cctype>

#include "platform/text/Encoding.h"

namespace zelvar {

namespace {

// Restores the process's error mode when the test is done.
class ErrorModeScope {
public:
    explicit ErrorModeScope(os::Os& system)
        : system_(system), previous_(system.SetErrorMode(os::kSemFailCriticalErrors)) {}
    ~ErrorModeScope() { system_.SetErrorMode(previous_); }
    ErrorModeScope(const ErrorModeScope&) = delete;
    ErrorModeScope& operator=(const ErrorModeScope&) = delete;

private:
    os::Os& system_;
    std::uint32_t previous_;
};

bool Cancelled(const ScanSettings& settings) { return settings.cancelRequested && *settings.cancelRequested; }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A name as the file system lists it: anything that could reach another folder is refused.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("\\/:") == std::string::npos;
}

std::string WithoutTrailingBackslash(const std::string& path) {
    return !path.empty() && path.back() == '\\' && !IsRootPath(path) ? path.substr(0, path.size() - 1) : path;
}

// A sentence about one object: the program's words (Windows-1252) around the quoted path (UTF-8), in UTF-8.
std::string AboutPath(const std::string& before, const std::string& path, const std::string& after) {
    return text::Windows1252ToUtf8(before) + '"' + path + '"' + text::Windows1252ToUtf8(after);
}

}  // namespace

std::string UpperAnsi(std::string text) {
    for (char& c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 'a' && byte <= 'z') {
            c = static_cast<char>(byte - 32);
        } else if ((byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)) {
            c = static_cast<char>(byte - 32);
        } else if (byte == 0x9A || byte == 0x9C || byte == 0x9E) {
            c = static_cast<char>(byte - 16);
        } else if (byte == 0xFF) {
            c = static_cast<char>(0x9F);
        }
    }
    return text;
}

std::string UpperName(const std::string& path) {
    return text::IsValidUtf8(path) ? text::UpperUtf8(path) : UpperAnsi(path);
}

std::optional<std::string> WorkingPath(const std::string& named) {
    // The long-path forms name the same objects: "\\?\UNC\srv\share" and "\\?\C:\".
    const std::size_t prefix = named.rfind("\\\\?\\UNC\\", 0) == 0 ? 6 : named.rfind("\\\\?\\", 0) == 0 ? 4 : 0;
    std::string path = prefix == 6 ? std::string("\\") : std::string();
    path.append(named, prefix, std::string::npos);
    std::string root;
    std::size_t rest = 0;
    if (path.size() >= 3 && IsDriveLetter(path[0]) && path[1] == ':' && IsSeparator(path[2])) {
        root = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])))) + ":\\";
        rest = 3;
    } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
        // "\\server\share": server and share are the root and cannot be left by "..".
        std::size_t pos = 2;
        std::vector<std::string> parts;
        while (parts.size() < 2 && pos < path.size()) {
            while (pos < path.size() && IsSeparator(path[pos])) ++pos;
            const std::size_t end = path.find_first_of("\\/", pos);
            const std::string part = path.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            if (!part.empty()) parts.push_back(part);
            pos = end == std::string::npos ? path.size() : end;
        }
        // "?" and "." are no server: "//?/C:/x" and "\\.\C:\x" are device paths, which only the exact
        // "\\?\" form above takes.
        if (parts.size() < 2 || parts[0] == "." || parts[0] == ".." || parts[0] == "?" || parts[1] == "." ||
            parts[1] == "..") {
            return std::nullopt;
        }
        root = "\\\\" + parts[0] + "\\" + parts[1];
        rest = pos;
    } else {
        return std::nullopt;
    }
    std::vector<std::string> components;
    std::size_t pos = rest;
    while (pos < path.size()) {
        const std::size_t end = path.find_first_of("\\/", pos);
        const std::string part = path.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? path.size() : end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (components.empty()) return std::nullopt;  // above the root
            components.pop_back();
            continue;
        }
        components.push_back(part);
    }
    std::string result = root;
    for (const std::string& part : components) {
        if (result.back() != '\\') result += '\\';
        result += part;
    }
    if (!components.empty() && IsSeparator(path.back())) result += '\\';
    return result;
}

bool IsRootPath(const std::string& path) {
    const std::optional<std::string> working = WorkingPath(path);
    if (!working) return false;
    if (working->size() == 3 && (*working)[1] == ':') return true;
    return working->rfind("\\\\", 0) == 0 && working->find('\\', working->find('\\', 2) + 1) == std::string::npos;
}

bool LiesInside(const std::string& path, const std::string& folder) {
    const std::optional<std::string> inner = WorkingPath(path);
    const std::optional<std::string> outer = WorkingPath(folder);
    if (!inner || !outer) return false;
    std::string base = UpperName(*outer);
    if (base.back() != '\\') base += '\\';
    const std::string candidate = UpperName(WithoutTrailingBackslash(*inner));
    return candidate.size() > base.size() && candidate.compare(0, base.size(), base) == 0;
}

bool IsRecycleBinPath(const std::string& path, bool orRecycler) {
    if (path.size() < 11 || path[1] != ':' || path[2] != '\\') return false;
    const std::string component = UpperAnsi(path.substr(3, 8));
    if (component != "RECYCLED" && !(orRecycler && component == "RECYCLER")) return false;
    return path.size() == 11 || path[11] == '\\';
}

bool TestFileExists(os::Os& system, const std::string& path) {
    ErrorModeScope scope(system);
    const std::uint32_t attributes = system.GetAttributes(path);
    return attributes != os::kInvalidAttributes && !(attributes & os::kAttrDirectory);
}

bool TestDirectoryExists(os::Os& system, const std::string& path) {
    ErrorModeScope scope(system);
    const std::uint32_t attributes = system.GetAttributes(path);
    return attributes != os::kInvalidAttributes && (attributes & os::kAttrDirectory);
}

void Scan_Files(os::Os& system, const std::string& folder, StringList& files, StringList& folders,
                const ScanSettings& settings) {
    const std::string base = !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
    if (Cancelled(settings)) return;
    std::unique_ptr<os::DirListing> listing = system.ListDirectory(base + "*.*");
    if (!listing) return;
    os::FindData entry;
    while (!Cancelled(settings) && listing->Next(entry)) {
        if (entry.name == "." || entry.name == "..") continue;
        const std::string path = base + entry.name;
        if (!IsPlainName(entry.name) || !LiesInside(path, base)) {
            if (settings.refused) settings.refused->push_back(path);
            continue;
        }
        if (!settings.recycleBinScan && IsRecycleBinPath(path, true)) continue;
        if (entry.attributes & os::kAttrDirectory) {
            folders.push_back(path);
            if (!(entry.attributes & os::kAttrReparsePoint)) Scan_Files(system, path, files, folders, settings);
            continue;
        }
        if (settings.recycleBinScan &&
            (UpperAnsi(entry.name) == "DESKTOP.INI" || UpperAnsi(path).find("INFO") != std::string::npos)) {
            continue;
        }
        files.push_back(path);
    }
}

void CollectTargets(os::Os& system, const StringList& objects, StringList& files, StringList& folders,
                    const ScanSettings& settings, StringList* missing) {
    for (const std::string& object : objects) {
        const std::optional<std::string> path = WorkingPath(object);
        if (path && TestFileExists(system, *path)) {
            files.push_back(*path);
            continue;
        }
        if (!path || !TestDirectoryExists(system, *path)) {
            if (missing) missing->push_back(object);
            continue;
        }
        if (!IsRootPath(*path) && !IsRecycleBinPath(*path, false)) folders.push_back(*path);
        if (system.GetAttributes(*path) & os::kAttrReparsePoint) continue;
        Scan_Files(system, WithoutTrailingBackslash(*path), files, folders, settings);
    }
}

std::string ConfirmationSentence(os::Os& system, const StringList& objects, std::size_t collectedCount,
                                 const std::string& methodLabel) {
    const std::string cannot = text::Windows1252ToUtf8(kCannotDelete);
    const std::string method = " mit der Methode \"" + methodLabel + "\"";
    if (objects.size() != 1) {
        if (collectedCount == 0) return cannot;
        return text::Windows1252ToUtf8("Sind Sie sicher, dass Sie die ausgewählten " + std::to_string(collectedCount) +
                                       " Objekte" + method + " endgültig löschen wollen?");
    }
    const std::optional<std::string> path = WorkingPath(objects.front());
    if (!path) return cannot;
    if (IsRecycleBinPath(*path, false)) {
        return AboutPath("Wollen Sie den Inhalt der Papierkorbs auf Laufwerk  ", path->substr(0, 2),
                         method + " wirklich endgültig leeren?");
    }
    if (TestFileExists(system, *path)) {
        return AboutPath("Sind Sie sicher, dass Sie die Datei  ", *path, method + " endgültig löschen wollen?");
    }
    if (TestDirectoryExists(system, *path)) {
        if (!IsRootPath(*path)) {
            return AboutPath("Sind Sie sicher, dass Sie den Ordner  ", *path, method + " endgültig löschen wollen?");
        }
        if (path->size() == 3) {
            return AboutPath("Sind Sie sicher, dass Sie das Laufwerk  ", *path, method + " endgültig leeren wollen?");
        }
    }
    return cannot;
}

}  // namespace zelvar
