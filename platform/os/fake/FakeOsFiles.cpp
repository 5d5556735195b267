// FakeOs: files, folders, drives, error mode and the shell, over the in-memory file system.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "platform/os/fake/FakeFile.h"
#include "platform/os/fake/FakeFileSystem.h"
#include "platform/os/fake/FakeOs.h"
#include "platform/os/fake/FakePath.h"

namespace os {
namespace {

// Formats a number as lower-case hex with a "0x" prefix for the call log, so 255 becomes "0xff".
// The 16-byte buffer holds "0x", up to eight digits and the terminator.
std::string Hex(std::uint32_t number) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", number);
    return text;
}

// Spells a FileMode for the call log. "?" is returned only for a value outside the five named
// cases.
const char* ModeName(FileMode mode) {
    switch (mode) {
        case FileMode::Read: return "Read";
        case FileMode::ReadWrite: return "ReadWrite";
        case FileMode::CreateAlways: return "CreateAlways";
        case FileMode::Append: return "Append";
        case FileMode::CreateNew: return "CreateNew";
    }
    return "?";
}

// Builds the key that injected failures are matched under. A path ParsePath accepts becomes its
// ParsedPath key, so "c:\A\b" and "C:/a/B" meet. Text ParsePath refuses falls back to NameKey of
// the raw string, so even an invalid path can carry an injected failure. The parse error is
// ignored.
std::string PathKey(const std::string& path) {
    std::uint32_t error = 0;
    const auto parsed = fake::ParsePath(path, error);
    return parsed ? parsed->Key() : fake::NameKey(path);
}

// Keeps the pattern up to and including its last slash or backslash, so "C:\data\*.txt" gives
// "C:\data\". Through PathKey that keys the same as "C:\data". A pattern with no separator is
// returned whole.
std::string FolderOfPattern(const std::string& pattern) {
    const auto slash = pattern.find_last_of("\\/");
    return slash == std::string::npos ? pattern : pattern.substr(0, slash + 1);
}

}  // namespace

// --- Set-up ---

void FakeOs::AddDrive(char letter, DriveType type, const std::string& fileSystem, std::int64_t totalBytes,
                      std::int64_t freeBytes, const std::string& label, std::uint32_t serial) {
    // The byte counts go into the drive's space record, reached through a pointer, rather than
    // into the drive itself.
    fake::Drive& drive = fs_->AddDrive(letter);
    drive.type = type;
    drive.fileSystem = fileSystem;
    drive.label = label;
    drive.serial = serial;
    drive.space->total = totalBytes;
    drive.space->free = freeBytes;
}

void FakeOs::SetDrivePresent(char letter, bool present) {
    // An unknown letter is a set-up mistake and throws, rather than becoming an OS error code
    // through Fail.
    fake::Drive* drive = fs_->FindDrive(letter);
    if (drive == nullptr) throw std::invalid_argument("FakeOs: no drive " + std::string(1, letter));
    drive->present = present;
}

void FakeOs::SetDriveFreeBytes(char letter, std::int64_t freeBytes) {
    fake::Drive* drive = fs_->FindDrive(letter);
    if (drive == nullptr) throw std::invalid_argument("FakeOs: no drive " + std::string(1, letter));
    drive->space->free = freeBytes;
}

std::int64_t FakeOs::DriveFreeBytes(char letter) const {
    const fake::Drive* drive = fs_->FindDrive(letter);
    if (drive == nullptr) throw std::invalid_argument("FakeOs: no drive " + std::string(1, letter));
    return drive->space->free;
}

void FakeOs::AddFolder(const std::string& path, std::uint32_t attributes) {
    // The directory bit is forced on, so a folder added with attributes 0 still reports as a
    // directory.
    fs_->PutFolder(path, attributes | kAttrDirectory);
}

void FakeOs::AddFile(const std::string& path, const std::string& content, std::uint32_t attributes) {
    fs_->PutFile(path, content, attributes);
}

// This one-argument form makes a folder with the directory and reparse-point attributes but no
// target. The two-argument form goes through PutLink.
void FakeOs::AddLink(const std::string& path) { fs_->PutFolder(path, kAttrDirectory | kAttrReparsePoint); }

// PutLink's last argument is false here for a folder link and true in AddFileLink for a file link.
void FakeOs::AddLink(const std::string& path, const std::string& target) { fs_->PutLink(path, target, false); }

void FakeOs::AddFileLink(const std::string& path, const std::string& target) { fs_->PutLink(path, target, true); }

void FakeOs::AddHardLink(const std::string& path, const std::string& existing) { fs_->PutHardLink(path, existing); }

void FakeOs::AddDriveAlias(char letter, const std::string& folder) { fs_->PutDriveAlias(letter, folder); }

std::optional<DriveMedia> FakeOs::QueryDriveMedia(const std::string& path) {
    // Every call is counted, even one without a drive prefix, so tests can check how often media
    // was queried. The letter is upper-cased before lookup, so "d:\" and "D:\" find the same
    // entry.
    ++driveMediaQueries_;
    if (path.size() < 2 || path[1] != ':') return std::nullopt;
    const auto found = driveMedia_.find(static_cast<char>(std::toupper(static_cast<unsigned char>(path[0]))));
    return found == driveMedia_.end() ? std::nullopt : found->second;
}

// These inspection helpers and FileContent record nothing and consult no injected failures.
bool FakeOs::Exists(const std::string& path) const { return fs_->Peek(path) != nullptr; }

bool FakeOs::FileExists(const std::string& path) const {
    const fake::Node* node = fs_->Peek(path);
    return node != nullptr && !node->IsDir();
}

bool FakeOs::FolderExists(const std::string& path) const {
    const fake::Node* node = fs_->Peek(path);
    return node != nullptr && node->IsDir();
}

std::optional<std::string> FakeOs::FileContent(const std::string& path) const {
    const fake::Node* node = fs_->Peek(path);
    // Gives nullopt for a missing path, a folder, or a node with no data record. Otherwise the
    // bytes are copied into a string.
    if (node == nullptr || node->IsDir() || !node->data) return std::nullopt;
    return std::string(node->data->bytes.begin(), node->data->bytes.end());
}

std::uint32_t FakeOs::AttributesOf(const std::string& path) const {
    const fake::Node* node = fs_->Peek(path);
    return node == nullptr ? kInvalidAttributes : node->Reported();
}

void FakeOs::FailOperation(FsOp op, const std::string& path, std::uint32_t error, int times) {
    // The path is stored in PathKey form, so later lookups ignore case and separator style.
    // InjectedError lowers a positive times by one per hit, skips an entry at zero and never
    // lowers a negative count.
    injected_.push_back({op, PathKey(path), error, times});
}

void FakeOs::FailListing(const std::string& folder, std::uint32_t error) {
    // The folder itself is keyed here, and ListDirectory checks the folder part of its pattern, so
    // FailListing("C:\data") fails a listing of "C:\data\*".
    FailOperation(FsOp::ListDirectory, folder, error);
}

void FakeOs::FailReadsFrom(const std::string& path, std::int64_t offset) {
    fake::Node* node = fs_->Peek(path);
    if (node == nullptr || node->IsDir()) throw std::invalid_argument("FakeOs: no file to fail reads of: " + path);
    // Reads at or beyond this offset fail. The mark is kept on the file's data record, not on its
    // name.
    node->data->unreadableFrom = offset;
}

void FakeOs::LockFile(const std::string& path, bool locked) {
    fake::Node* node = fs_->Peek(path);
    if (node == nullptr) throw std::invalid_argument("FakeOs: nothing to lock: " + path);
    // A folder's lock is kept on the node as held. A file's lock is kept on its data record as
    // locked.
    if (node->IsDir()) {
        node->held = locked;
    } else {
        node->data->locked = locked;
    }
}

void FakeOs::SetCaseSensitive(const std::string& folder, bool caseSensitive) {
    fake::Node* node = fs_->Peek(folder);
    if (node == nullptr || !node->IsDir()) throw std::invalid_argument("FakeOs: no folder: " + folder);
    std::map<std::string, std::unique_ptr<fake::Node>> rekeyed;
    // Children are keyed by the folder's KeyOf, which depends on this flag, so the flag is set
    // first and every child is re-inserted under its new key. Turning sensitivity off while "a"
    // and "A" both exist finds the second one on an occupied slot and throws.
    node->caseSensitive = caseSensitive;
    for (auto& [key, child] : node->children) {
        auto& slot = rekeyed[node->KeyOf(child->name)];
        if (slot) throw std::invalid_argument("FakeOs: names differ only in case in " + folder);
        slot = std::move(child);
    }
    node->children = std::move(rekeyed);
}

void FakeOs::ClearFailures() {
    // Clears injected file-system failures and failed registry keys. The other canned answers and
    // recorded calls stay.
    injected_.clear();
    failedRegKeys_.clear();
}

void FakeOs::SetRecycleBin(char letter, std::optional<RecycleBinInfo> info) {
    // The letter is upper-cased. A nullopt info is stored as an entry; RecycleBinQuery then
    // reports access denied for that drive, and RecycleBinEmpty leaves it alone.
    recycleBins_[fake::UpperCase(std::string(1, letter))[0]] = info;
}

// --- Failure bookkeeping ---

bool FakeOs::Fail(std::uint32_t error) {
    // Always returns false, so callers can end with "error == 0 || Fail(error)". A not-ready error
    // counts and records a critical-error box unless SetErrorMode has set kSemFailCriticalErrors.
    journal_->lastError = error;
    if (error == ErrorCode::kNotReady && (errorMode_ & kSemFailCriticalErrors) == 0) {
        ++criticalErrorBoxes_;
        Record("CriticalErrorBox");
    }
    return false;
}

std::optional<std::uint32_t> FakeOs::InjectedError(FsOp op, const std::string& path) {
    const std::string key = PathKey(path);
    // The first entry in FailOperation order that matches op and key with times not zero wins. For
    // example, times 2 fails two calls, and the entry is then skipped at 0.
    for (auto& injected : injected_) {
        if (injected.op != op || injected.key != key || injected.times == 0) continue;
        if (injected.times > 0) --injected.times;
        return injected.error;
    }
    return std::nullopt;
}

std::optional<char> FakeOs::DriveOfRoot(const std::string& root) const {
    std::uint32_t error = 0;
    const auto parsed = fake::ParsePath(root, error);
    // Only a path that parses to a bare root gives a letter: "C:", "C:\" and "c:/" do, "C:\a" does
    // not. The letter comes back upper-cased.
    if (!parsed || !parsed->IsRoot()) return std::nullopt;
    return parsed->drive;
}

// --- Files and folders ---

std::unique_ptr<DirListing> FakeOs::ListDirectory(const std::string& pattern) {
    // Recording comes before the failure checks, so failed calls appear in the log too.
    Record("ListDirectory " + pattern);
    if (const auto error = InjectedError(FsOp::ListDirectory, FolderOfPattern(pattern))) {
        Fail(*error);
        return nullptr;
    }
    std::vector<FindData> entries;
    if (const auto error = fs_->List(pattern, entries)) {
        Fail(error);
        return nullptr;
    }
    return std::make_unique<fake::FakeDirListing>(std::move(entries));
}

std::uint32_t FakeOs::GetAttributes(const std::string& path) {
    Record("GetAttributes " + path);
    std::uint32_t attributes = kInvalidAttributes;
    const auto injected = InjectedError(FsOp::GetAttributes, path);
    // An injected error replaces the real lookup entirely, and the caller gets kInvalidAttributes.
    const auto error = injected ? *injected : fs_->GetAttributes(path, attributes);
    if (error != 0) {
        Fail(error);
        return kInvalidAttributes;
    }
    return attributes;
}

bool FakeOs::SetAttributes(const std::string& path, std::uint32_t attributes) {
    Record("SetAttributes " + path + " " + Hex(attributes));
    // The injected check runs before the real operation, so an injected failure leaves the
    // in-memory file system unchanged. The same order holds in the methods below.
    if (const auto error = InjectedError(FsOp::SetAttributes, path)) return Fail(*error);
    const auto error = fs_->SetAttributes(path, attributes);
    return error == 0 || Fail(error);
}

bool FakeOs::CreateDirectory(const std::string& path) {
    Record("CreateDirectory " + path);
    if (const auto error = InjectedError(FsOp::CreateDirectory, path)) return Fail(*error);
    const auto error = fs_->CreateDirectory(path);
    return error == 0 || Fail(error);
}

bool FakeOs::RemoveDirectory(const std::string& path) {
    Record("RemoveDirectory " + path);
    if (const auto error = InjectedError(FsOp::RemoveDirectory, path)) return Fail(*error);
    const auto error = fs_->RemoveDirectory(path);
    return error == 0 || Fail(error);
}

bool FakeOs::DeleteFile(const std::string& path) {
    Record("DeleteFile " + path);
    if (const auto error = InjectedError(FsOp::DeleteFile, path)) return Fail(*error);
    const auto error = fs_->DeleteFile(path);
    return error == 0 || Fail(error);
}

bool FakeOs::CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
    Record("CopyFile " + from + " " + to);
    // Failures are checked under the source key and then the destination key, so a failure
    // injected on either path stops the copy.
    if (const auto error = InjectedError(FsOp::CopyFile, from)) return Fail(*error);
    if (const auto error = InjectedError(FsOp::CopyFile, to)) return Fail(*error);
    const auto error = fs_->CopyFile(from, to, failIfExists);
    return error == 0 || Fail(error);
}

bool FakeOs::MoveFile(const std::string& from, const std::string& to) {
    Record("MoveFile " + from + " " + to);
    if (const auto error = InjectedError(FsOp::MoveFile, from)) return Fail(*error);
    if (const auto error = InjectedError(FsOp::MoveFile, to)) return Fail(*error);
    const auto error = fs_->MoveFile(from, to);
    return error == 0 || Fail(error);
}

bool FakeOs::MoveFileAtReboot(const std::string& from, const std::string& to) {
    Record("MoveFileAtReboot " + from + " " + to);
    // Only the source is checked. The pair is queued in rebootMoves_ and no file moves now.
    if (const auto error = InjectedError(FsOp::MoveFileAtReboot, from)) return Fail(*error);
    rebootMoves_.push_back({from, to});
    return true;
}

std::unique_ptr<File> FakeOs::OpenFile(const std::string& path, FileMode mode) {
    Record("OpenFile " + path + " " + ModeName(mode));
    if (const auto error = InjectedError(FsOp::OpenFile, path)) {
        Fail(*error);
        return nullptr;
    }
    std::unique_ptr<File> file;
    if (const auto error = fs_->OpenFile(path, mode, file)) {
        Fail(error);
        return nullptr;
    }
    return file;
}

std::optional<ObjectIdentity> FakeOs::Identify(const std::string& path) {
    Record("Identify " + path);
    if (const auto error = InjectedError(FsOp::Identify, path)) {
        Fail(*error);
        return std::nullopt;
    }
    ObjectIdentity identity;
    if (const auto error = fs_->Identify(path, identity)) {
        Fail(error);
        return std::nullopt;
    }
    return identity;
}

std::optional<std::string> FakeOs::FinalPath(const std::string& path) {
    Record("FinalPath " + path);
    // FinalPath shares Identify's injected failures, so one FailOperation on FsOp::Identify fails
    // both calls.
    if (const auto error = InjectedError(FsOp::Identify, path)) {
        Fail(*error);
        return std::nullopt;
    }
    std::string reached;
    if (const auto error = fs_->FinalPath(path, reached)) {
        Fail(error);
        return std::nullopt;
    }
    return reached;
}

std::optional<std::vector<std::string>> FakeOs::LinkNames(const std::string& path) {
    Record("LinkNames " + path);
    // While linkNamesListed_ is false, every call fails with kCallNotImplemented before any
    // lookup, and injected failures are not consulted.
    if (!linkNamesListed_) {
        Fail(ErrorCode::kCallNotImplemented);
        return std::nullopt;
    }
    std::vector<std::string> names;
    if (const auto error = fs_->LinkNames(path, names)) {
        Fail(error);
        return std::nullopt;
    }
    return names;
}

std::uint32_t FakeOs::SetErrorMode(std::uint32_t mode) {
    Record("SetErrorMode " + Hex(mode));
    // The previous mode is returned so a caller can restore it. The new mode governs Fail's
    // critical-error box from the next failure on.
    const std::uint32_t previous = errorMode_;
    errorMode_ = mode;
    return previous;
}

// --- Drives ---

std::uint32_t FakeOs::LogicalDrives() {
    Record("LogicalDrives");
    // No failure injection applies here. The mask comes straight from the file system's drives.
    return fs_->DriveMask();
}

DriveType FakeOs::GetDriveType(const std::string& root) {
    Record("GetDriveType " + root);
    const auto letter = DriveOfRoot(root);
    // A non-root path, or a letter with no volume, reports NoRootDir.
    const fake::Drive* drive = letter ? fs_->FindVolume(*letter) : nullptr;
    return drive == nullptr ? DriveType::NoRootDir : drive->type;
}

std::optional<VolumeInfo> FakeOs::VolumeInformation(const std::string& root) {
    Record("VolumeInformation " + root);
    // GetVolumeInformation wants the root with its backslash.
    const auto letter = root.size() == 3 && root[2] == '\\' ? DriveOfRoot(root) : std::nullopt;
    // So "C:" and "C:/" are refused as invalid names, while "c:\" goes on to the volume lookup.
    if (!letter) {
        Fail(ErrorCode::kInvalidName);
        return std::nullopt;
    }
    const fake::Drive* drive = fs_->FindVolume(*letter);
    if (drive == nullptr || !drive->present) {
        // A missing volume is path-not-found. A drive marked not present is not-ready, which may
        // also raise a critical-error box in Fail.
        Fail(drive == nullptr ? ErrorCode::kPathNotFound : ErrorCode::kNotReady);
        return std::nullopt;
    }
    return VolumeInfo{drive->label, drive->serial, drive->fileSystem};
}

std::optional<DiskSpace> FakeOs::DiskFreeSpace(const std::string& root) {
    Record("DiskFreeSpace " + root);
    std::uint32_t attributes = 0;
    // The root must resolve, and it must be a directory; a file yields kDirectory.
    if (const auto error = fs_->GetAttributes(root, attributes)) {
        Fail(error);
        return std::nullopt;
    }
    if ((attributes & kAttrDirectory) == 0) {
        Fail(ErrorCode::kDirectory);
        return std::nullopt;
    }
    const fake::Space& space = *fs_->FindVolume(root[0])->space;
    // A negative free count set by a test is clamped to 0, so -5 reports 0. The clamped value
    // fills the first and third fields, with the total between them.
    const std::int64_t free = std::max<std::int64_t>(0, space.free);
    return DiskSpace{free, space.total, free};
}

// --- Shell ---

std::optional<RecycleBinInfo> FakeOs::RecycleBinQuery(const std::string& root) {
    Record("RecycleBinQuery " + root);
    // An empty root sums every bin that holds info, skipping nullopt bins. It still returns an
    // all-zero sum when no bin is set.
    if (root.empty()) {
        RecycleBinInfo sum;
        for (const auto& [letter, info] : recycleBins_) {
            if (info) {
                sum.items += info->items;
                sum.sizeBytes += info->sizeBytes;
            }
        }
        return sum;
    }
    std::uint32_t attributes = 0;
    // A non-empty root must resolve. Its first character, upper-cased, picks the bin.
    if (const auto error = fs_->GetAttributes(root, attributes)) {
        Fail(error);
        return std::nullopt;
    }
    const char letter = fake::UpperCase(root.substr(0, 1))[0];
    const auto it = recycleBins_.find(letter);
    // A drive with no entry has an empty bin. A nullopt entry records access denied and returns
    // nullopt.
    if (it == recycleBins_.end()) return RecycleBinInfo{};
    if (!it->second) Fail(ErrorCode::kAccessDenied);
    return it->second;
}

bool FakeOs::RecycleBinEmpty(WindowId owner, const std::string& root, std::uint32_t flags) {
    Record("RecycleBinEmpty " + root + " " + Hex(flags));
    // The call is stored before recycleBinEmptyOk_ is checked, so refused calls are listed too.
    recycleBinEmptyCalls_.push_back({owner, root, flags});
    if (!recycleBinEmptyOk_) return Fail(ErrorCode::kAccessDenied);
    // 0 stands for every drive. Otherwise only the upper-cased first letter of the root is
    // emptied, and nullopt bins are never touched.
    const char only = root.empty() ? 0 : fake::UpperCase(root.substr(0, 1))[0];
    for (auto& [letter, info] : recycleBins_) {
        if (info && (only == 0 || letter == only)) *info = RecycleBinInfo{};
    }
    return true;
}

int FakeOs::ShellDelete(const std::vector<std::string>& paths, std::uint16_t flags) {
    std::string joined;
    // Paths are joined with "|" for the log, so {"C:\a", "D:\b"} logs "C:\a|D:\b".
    for (const auto& path : paths) joined += (joined.empty() ? "" : "|") + path;
    Record("ShellDelete " + Hex(flags) + " " + joined);
    shellDeleteCalls_.push_back({paths, flags});
    // A preset non-zero result is returned without touching the file system.
    if (shellDeleteResult_ != 0) return shellDeleteResult_;
    for (const auto& path : paths) {
        std::int64_t bytes = 0;
        // Paths are removed in order, and the first error stops the loop. Earlier paths stay
        // deleted, and the error code is returned as the int result.
        if (const auto error = fs_->RemoveTree(path, bytes)) {
            Fail(error);
            return static_cast<int>(error);
        }
        // Each deleted path adds one item and its removed bytes to its drive's bin. A missing or
        // nullopt bin is created first, so a 100-byte tree in an empty bin gives 1 item and 100
        // bytes.
        if (flags & kFofAllowUndo) {
            auto& bin = recycleBins_[fake::UpperCase(path.substr(0, 1))[0]];
            if (!bin) bin = RecycleBinInfo{};
            bin->items += 1;
            bin->sizeBytes += bytes;
        }
    }
    return 0;
}

bool FakeOs::ShellExecute(WindowId owner, const std::string& verb, const std::string& file,
                          const std::string& parameters, const std::string& directory, int showCommand) {
    Record("ShellExecute " + verb + " " + file + " " + parameters);
    shellExecuteCalls_.push_back({owner, verb, file, parameters, directory, showCommand});
    // When shellExecuteOk_ is false, the call fails with kFileNotFound and returns false.
    return shellExecuteOk_ || Fail(ErrorCode::kFileNotFound);
}

void FakeOs::ShellChangeNotify(std::int32_t eventId, std::uint32_t flags, const std::string& path) {
    // The id is cast to unsigned for Hex, so a negative id logs as its 32-bit pattern: -1 logs as
    // "0xffffffff".
    Record("ShellChangeNotify " + Hex(static_cast<std::uint32_t>(eventId)) + " " + Hex(flags) + " " + path);
    changeNotifyCalls_.push_back({eventId, flags, path});
}

std::optional<std::string> FakeOs::BrowseForFolder(WindowId owner, const std::string& title) {
    Record("BrowseForFolder " + title);
    browseCalls_.push_back({owner, title});
    // Queued answers are handed out first in, first out, one per call. An empty queue answers
    // nullopt.
    if (browseAnswers_.empty()) return std::nullopt;
    auto answer = browseAnswers_.front();
    browseAnswers_.pop_front();
    return answer;
}

}  // namespace os
