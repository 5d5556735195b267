// The in-memory file system behind FakeOs: drives, folders, files and their attributes, as Windows keeps them.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/Os.h"
#include "platform/os/fake/FakePath.h"

namespace os::fake {

// What the fake's parts share with the files they hand out, so an open file may outlive its FakeOs.
struct Journal {
    std::vector<std::string> log;
    std::uint32_t lastError = 0;
};

struct FileData {
    std::vector<std::uint8_t> bytes;
    int names = 1;  // the entries that lead to these bytes (hard links); the space is freed with the last
    int readers = 0;
    int writers = 0;
    bool locked = false;               // another process holds it open: every open fails with a sharing violation
    std::int64_t unreadableFrom = -1;  // from this offset on every read fails (a bad sector); -1: none
    bool InUse() const { return locked || readers > 0 || writers > 0; }
};

struct Space {
    std::int64_t total = 0;
    std::int64_t free = 0;
    void Release(std::int64_t bytes);
};

struct Node {
    std::string name;                                       // as created, original case (UTF-8)
    std::uint32_t attributes = 0;                           // kAttrNormal is never stored: no other bit means "normal"
    std::shared_ptr<FileData> data;                         // files only
    std::map<std::string, std::unique_ptr<Node>> children;  // by KeyOf(name): the listing order
    bool caseSensitive = false;                             // folders: names are told apart by case (exact lookup)
    bool held = false;       // folders: another process holds it open, so it cannot be removed
    std::string linkTarget;  // reparse points: the absolute path the link leads to; empty: a link that is not followed

    bool IsDir() const { return (attributes & kAttrDirectory) != 0; }
    bool IsFollowedLink() const { return !linkTarget.empty(); }

    // The key a child of this folder is kept under.
    std::string KeyOf(const std::string& childName) const { return caseSensitive ? childName : NameKey(childName); }
    std::uint32_t Reported() const;  // the attributes as GetFileAttributes reports them
    std::int64_t TreeBytes() const;
};

struct Drive {
    DriveType type = DriveType::Fixed;
    std::string fileSystem;
    std::string label;
    std::uint32_t serial = 0;
    bool present = true;
    std::shared_ptr<Space> space;
    Node root;
    std::string aliasOf;  // a letter that stands for a folder of another drive (SUBST, a share mapped twice)
};

class FileSystem {
public:
    explicit FileSystem(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

    Drive& AddDrive(char letter);
    Drive* FindDrive(char letter);
    // The drive a letter reaches: the drive itself, or for an alias the drive its folder lies on.
    Drive* FindVolume(char letter);
    std::uint32_t DriveMask() const;

    // Operations with Windows semantics; each returns 0 or the os::ErrorCode of the failure.
    std::uint32_t GetAttributes(const std::string& path, std::uint32_t& attributesOut);
    std::uint32_t SetAttributes(const std::string& path, std::uint32_t attributes);
    std::uint32_t CreateDirectory(const std::string& path);
    std::uint32_t RemoveDirectory(const std::string& path);
    std::uint32_t DeleteFile(const std::string& path);
    std::uint32_t CopyFile(const std::string& from, const std::string& to, bool failIfExists);
    std::uint32_t MoveFile(const std::string& from, const std::string& to);
    std::uint32_t OpenFile(const std::string& path, FileMode mode, std::unique_ptr<File>& fileOut);
    std::uint32_t List(const std::string& pattern, std::vector<FindData>& entriesOut);
    // Removes a file or a whole folder tree; bytesOut gets the size of the files removed.
    std::uint32_t RemoveTree(const std::string& path, std::int64_t& bytesOut);
    std::uint32_t Identify(const std::string& path, ObjectIdentity& identityOut);
    std::uint32_t FinalPath(const std::string& path, std::string& finalOut);
    std::uint32_t LinkNames(const std::string& path, std::vector<std::string>& namesOut);

    // Set-up for tests: creates missing parent folders, replaces what is there; throws on a bad path.
    Node& PutFolder(const std::string& path, std::uint32_t attributes);
    Node& PutFile(const std::string& path, const std::string& content, std::uint32_t attributes);
    // A link at `path` (created with missing parents) that leads to `target`; a folder link unless `toFile`.
    Node& PutLink(const std::string& path, const std::string& target, bool toFile);
    // A second name for the existing file `existing`; throws when it is no file.
    Node& PutHardLink(const std::string& path, const std::string& existing);
    // A drive letter that stands for `folder` (an absolute path of another drive).
    void PutDriveAlias(char letter, const std::string& folder);
    // nullptr when missing, on a missing drive or an absent medium; a link at the end is not followed.
    Node* Peek(const std::string& path);

private:
    struct Located {
        ParsedPath path;                  // as reached: links and drive aliases on the way replaced by their targets
        Drive* drive = nullptr;           // the drive the object lies on (never an alias)
        Node* parent = nullptr;           // null for a drive root
        Node* node = nullptr;             // null when the last name is missing
        std::vector<std::string> stored;  // the names of the folders walked, as created
    };
    // Links on the way are followed as Windows follows them; one at the end only with followLast.
    std::uint32_t Locate(const std::string& path, Located& out, bool followLast = false);
    std::uint32_t Walk(ParsedPath path, Located& out, bool followLast, int depth);
    void ForgetNames(Node& node, Space& space);
    std::uint32_t WriteCopy(Located& target, const Node& source, Drive& sourceDrive, bool keepSource);
    Node& PutNode(const std::string& path, std::uint32_t attributes, bool folder);

    std::shared_ptr<Journal> journal_;
    std::map<char, Drive> drives_;
};

}  // namespace os::fake
