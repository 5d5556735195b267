// Target collection: existence tests, the recursive folder scan and the confirmation sentence.
#include "zelvar/shredding/Targets.h"

namespace zelvar {

namespace {

constexpr const char* kRecycled = ":\\RECYCLED";
constexpr const char* kRecycler = ":\\RECYCLER";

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

// ":\RECYCLED" or ":\RECYCLER" right after a drive letter.
bool IsRecycleBinPath(const std::string& upperPath) {
    if (upperPath.size() < 11) return false;
    return upperPath.compare(1, 10, kRecycled) == 0 || upperPath.compare(1, 10, kRecycler) == 0;
}

std::string WithoutTrailingBackslash(const std::string& path) {
    return !path.empty() && path.back() == '\\' ? path.substr(0, path.size() - 1) : path;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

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
        const std::string upper = UpperAnsi(path);
        if (!settings.recycleBinScan && IsRecycleBinPath(upper)) continue;
        if (entry.attributes & os::kAttrDirectory) {
            folders.push_back(path);
            if (!(entry.attributes & os::kAttrReparsePoint)) Scan_Files(system, path, files, folders, settings);
            continue;
        }
        if (settings.recycleBinScan &&
            (UpperAnsi(entry.name) == "DESKTOP.INI" || upper.find("INFO") != std::string::npos)) {
            continue;
        }
        files.push_back(path);
    }
}

void CollectTargets(os::Os& system, const StringList& objects, StringList& files, StringList& folders,
                    const ScanSettings& settings) {
    for (const std::string& object : objects) {
        if (TestFileExists(system, object)) {
            files.push_back(object);
            continue;
        }
        if (!TestDirectoryExists(system, object)) continue;
        if (object.size() > 3 && UpperAnsi(object).find(kRecycled) == std::string::npos) folders.push_back(object);
        if (system.GetAttributes(object) & os::kAttrReparsePoint) continue;
        Scan_Files(system, WithoutTrailingBackslash(object), files, folders, settings);
    }
}

std::string ConfirmationSentence(os::Os& system, const StringList& objects, std::size_t collectedCount,
                                 const std::string& methodLabel) {
    const std::string method = " mit der Methode " + Quoted(methodLabel);
    if (objects.size() != 1) {
        return "Sind Sie sicher, dass Sie die ausgewählten " + std::to_string(collectedCount) + " Objekte" + method +
               " endgültig löschen wollen?";
    }
    const std::string& path = objects.front();
    if (UpperAnsi(path).find(kRecycled) != std::string::npos) {
        return "Wollen Sie den Inhalt der Papierkorbs auf Laufwerk  " + Quoted(path.substr(0, 2)) + method +
               " wirklich endgültig leeren?";
    }
    if (TestFileExists(system, path)) {
        return "Sind Sie sicher, dass Sie die Datei  " + Quoted(path) + method + " endgültig löschen wollen?";
    }
    if (TestDirectoryExists(system, path)) {
        if (path.size() > 3) {
            return "Sind Sie sicher, dass Sie den Ordner  " + Quoted(path) + method + " endgültig löschen wollen?";
        }
        if (path.size() == 3) {
            return "Sind Sie sicher, dass Sie das Laufwerk  " + Quoted(path) + method + " endgültig leeren wollen?";
        }
    }
    return "Objekte können nicht gelöscht werden";
}

}  // namespace zelvar
