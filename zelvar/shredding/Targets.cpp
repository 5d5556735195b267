// Target collection: existence tests, path forms, the recursive folder scan and the confirmation sentence.
#include "zelvar/shredding/Targets.h"

#include "platform/os/WinPath.h"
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

// A name as the file system lists it: anything that could reach another folder is refused.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("\\/:") == std::string::npos;
}

std::string WithoutTrailingBackslash(const std::string& path) {
    return !path.empty() && path.back() == '\\' && !IsRootPath(path) ? path.substr(0, path.size() - 1) : path;
}

// A share root answers only with its trailing backslash ("\\srv\share\"); every other path as it is.
std::string ExistenceForm(const std::string& path) {
    return IsRootPath(path) && path.back() != '\\' ? path + "\\" : path;
}

// A sentence about one object: the program's words (Windows-1252) around the quoted path (UTF-8), in UTF-8.
std::string AboutPath(const std::string& before, const std::string& path, const std::string& after) {
    return text::Windows1252ToUtf8(before) + '"' + path + '"' + text::Windows1252ToUtf8(after);
}

}  // namespace

std::string UpperAnsi(std::string text) { return winpath::Fold1252(text); }

std::string UpperName(const std::string& path) { return winpath::Folded(path, winpath::kShredTargets.text); }

std::optional<std::string> WorkingPath(const std::string& named) {
    return winpath::Normalise(named, winpath::kShredTargets);
}

bool IsRootPath(const std::string& path) {
    const std::optional<std::string> working = WorkingPath(path);
    return working && winpath::IsRoot(std::string_view(*working));
}

bool LiesInside(const std::string& path, const std::string& folder) {
    return winpath::Inside(std::string_view(path), std::string_view(folder), winpath::kShredTargets);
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

bool IsLink(os::Os& system, const std::string& path) {
    const std::string name = WithoutTrailingBackslash(path);
    const std::uint32_t attributes = system.GetAttributes(name);
    if (attributes != os::kInvalidAttributes && (attributes & os::kAttrReparsePoint)) return true;
    const std::optional<os::ObjectIdentity> identity = system.Identify(name);
    return identity && identity->IsLink();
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
        // A drive's bins are left out of a scan of its root; a named bin folder is scanned like any other.
        if (!settings.recycleBinScan && IsRecycleBinPath(path, true) && path.size() == 11) continue;
        if (settings.refuseLinks && (entry.attributes & os::kAttrReparsePoint)) {
            if (settings.refused) settings.refused->push_back(path);
            continue;
        }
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
        if (object.empty()) continue;  // an empty clipboard line names nothing
        const std::optional<std::string> path = WorkingPath(object);
        if (path && TestFileExists(system, *path)) {
            files.push_back(*path);
            continue;
        }
        if (!path || !TestDirectoryExists(system, ExistenceForm(*path))) {
            if (missing) missing->push_back(object);
            continue;
        }
        if (IsRootPath(*path)) {
            Scan_Files(system, *path, files, folders, settings);
            continue;
        }
        // A link is removed as the link it is, under its own name: with a trailing backslash the system
        // would open what it leads to. Its target was never named.
        if (IsLink(system, *path)) {
            folders.push_back(WithoutTrailingBackslash(*path));
            continue;
        }
        folders.push_back(*path);
        Scan_Files(system, WithoutTrailingBackslash(*path), files, folders, settings);
    }
}

std::string ConfirmationSentence(os::Os& system, const StringList& objects, std::size_t collectedCount,
                                 const std::string& methodLabel) {
    const std::string cannot = text::Windows1252ToUtf8(kCannotDelete);
    const std::string method = " mit der Methode \"" + methodLabel + "\"";
    StringList named;
    for (const std::string& object : objects) {
        if (!object.empty()) named.push_back(object);
    }
    if (named.size() != 1) {
        if (collectedCount == 0) return cannot;
        return text::Windows1252ToUtf8("Sind Sie sicher, dass Sie die ausgewählten " + std::to_string(collectedCount) +
                                       " Objekte" + method + " endgültig löschen wollen?");
    }
    // A folder named RECYCLED is the folder it is: named, it is shredded as one, never taken for a bin.
    const std::optional<std::string> path = WorkingPath(named.front());
    if (!path) return cannot;
    if (TestFileExists(system, *path)) {
        return AboutPath("Sind Sie sicher, dass Sie die Datei  ", *path, method + " endgültig löschen wollen?");
    }
    if (TestDirectoryExists(system, ExistenceForm(*path))) {
        if (!IsRootPath(*path)) {
            return AboutPath("Sind Sie sicher, dass Sie den Ordner  ", *path, method + " endgültig löschen wollen?");
        }
        // A drive root, or a share's root, whose contents are collected as a drive root's are.
        return AboutPath("Sind Sie sicher, dass Sie das Laufwerk  ", *path, method + " endgültig leeren wollen?");
    }
    return cannot;
}

}  // namespace zelvar
