// A scripted KestrunSystem for native tests: answers as told and records every call in order.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kestrun/KestrunSystem.h"

namespace kestrun {

// How a link shows to the identity calls.
enum class FakeLinkKind {
    Windows,     // a symbolic link or junction: opened as itself, marked in its folder
    HostFolder,  // Wine's host link to a folder: opened as its target, marked only in its folder
    HostFile,    // Wine's host link to a file: opened as its target, marked nowhere
};

struct FakeLink {
    std::string target;
    FakeLinkKind kind = FakeLinkKind::Windows;
};

class FakeKestrunSystem final : public KestrunSystem {
public:
    // The script.
    std::set<std::string> failingCopyDestinations;
    int answer = kAnswerNo;
    bool privilegeGranted = true;
    bool restartAccepted = true;
    unsigned majorVersion = 6;
    std::string currentFolder = R"(C:\work)";  // what relative paths resolve against
    std::string programFolder = R"(C:\p)";     // where Kestrun.exe lies

    // The objects the identity calls see. Every path names a folder of its own (empty, unless
    // files or links lie in it) unless it is a file here, a link, or reached through an alias;
    // without `unnamedFoldersExist` only the folders named here (and those holding them) exist.
    // Paths in any spelling; ComparablePath decides which are the same.
    std::map<std::string, std::string> aliases;  // another name for a folder: "Y:" -> "K:" (a second
                                                 // drive letter), "\\srv\share" -> "K:\prog" (a share)
    std::map<std::string, FakeLink> links;       // a link and what it leads to
    std::set<std::string> files;
    // The recycle bin takes whatever a link inside the folder leads to, as Wine's removal does when
    // the recycle bin lies on another file system; without it only the folder itself would go.
    bool recycleFollowsLinks = true;
    bool unnamedFoldersExist = true;
    // Where a handle landed is written through the alias whose folder lies deepest, as Wine names
    // a place by the drive letter mapped deepest; otherwise in the aliases' own spelling.
    bool finalPathsThroughAliases = false;

    // The record: one line per call that changes something, e.g. "Copy a -> b" or
    // "ExitWindowsEx flags 0x6 reason 0x80020003". Looking (Inspect, ListFolder...) is not recorded.
    std::vector<std::string> calls;
    std::vector<std::string> questionTexts;  // the full text of every question, in order
    std::set<std::string> removed;           // what the recycle bin took, in comparable form

    // Whether the object a path leads to is still there.
    [[nodiscard]] bool Exists(const std::string& path);
    // The object a path leads to, in comparable form (aliases and links resolved, the last part's
    // link only when `followLink`); nothing for a path that is not full or leads round in circles.
    [[nodiscard]] std::optional<std::string> Canonical(const std::string& path, bool followLink);

    void Wait(unsigned milliseconds) override;
    [[nodiscard]] bool CopyReplacing(const std::string& source, const std::string& destination) override;
    void ScheduleMove(const std::string& source, const std::string& destination, std::uint32_t flags) override;
    [[nodiscard]] int Ask(const std::string& text, const std::string& caption, std::uint32_t style) override;
    [[nodiscard]] bool EnableShutdownPrivilege() override;
    [[nodiscard]] bool ExitSystem(std::uint32_t flags, std::uint32_t reason) override;
    void RemoveToRecycleBin(const std::string& folder, std::uint32_t flags) override;
    [[nodiscard]] unsigned WindowsMajorVersion() override;
    void Start(const std::string& verb, const std::string& program, int showCommand) override;
    [[nodiscard]] std::string FullPath(const std::string& path) override;
    [[nodiscard]] std::string ProgramFolder() override;
    [[nodiscard]] std::optional<ObjectInfo> Inspect(const std::string& path, bool followLink) override;
    [[nodiscard]] std::string LandingPath(const std::string& path) override;
    [[nodiscard]] std::optional<std::vector<FolderEntry>> ListFolder(const std::string& folder) override;
    [[nodiscard]] bool RemoveLink(const std::string& path, const ObjectIdentity& expected) override;

private:
    [[nodiscard]] const FakeLink* LinkAt(const std::string& canonical);
    [[nodiscard]] bool IsGone(const std::string& canonical) const;
    [[nodiscard]] bool IsNamed(const std::string& canonical);
    [[nodiscard]] std::string FinalPathOf(const std::string& canonical) const;
    void Take(const std::string& canonical, int depth);
    std::map<std::string, std::uint64_t> numbers_;  // identities handed out, by comparable path
};

}  // namespace kestrun
