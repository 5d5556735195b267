// Wiping the free space of a drive: temp files in one hidden folder at its root fill it, pass by pass, and always go
// again.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>
#include <string>
#include <string_view>

#include "wipeengine/PassPlan.h"
#include "wipeengine/PassVerifier.h"
#include "wipeengine/PassWriter.h"
#include "wipeengine/WipeEnv.h"

namespace wipe {

// The folder at the drive root that holds every temp file; fixed so a run killed mid-way is
// recognised and cleaned up by the next one.
inline constexpr std::u16string_view kFreeSpaceFolder = u"ZelvarFreiraum.tmp";
inline constexpr uint64_t kMaxTempFileBytes = 1ull << 30;  // below the 4 GiB limit of FAT32
inline constexpr uint32_t kMaxSmallFiles = 1000000;
inline constexpr uint32_t kDirEntryFiles = 1024;
inline constexpr size_t kSmallFileBytes = 512;  // stays inside an NTFS file record
inline constexpr size_t kLongNameLength = 200;

// Removes our temp files and the folder from the drive `root` ("C:\"). Only files named as this
// engine names them are deleted; the folder stays if anything else lies in it. True when none of
// our temp files is left. A name that does not address an entry of the folder itself (a separator
// in it, or a path that leads out) is never acted on.
bool RemoveFreeSpaceLeftovers(WipeFs& fs, const std::u16string& root);

class FileFlusher;

class FreeSpaceWiper {
public:
    FreeSpaceWiper(WipeEnv& env, const PassPlan& plan, uint32_t options) : env_(env), plan_(plan), options_(options) {}

    // `item` names the drive ("C:\"). The temp files are gone when this returns, whatever happened.
    [[nodiscard]] ItemOutcome Wipe(const std::u16string& item);

private:
    [[nodiscard]] ItemOutcome RunPass(const std::u16string& root, const std::u16string& folder,
                                      const PassPattern& pattern, bool last);
    [[nodiscard]] PassResult Fill(const std::u16string& folder, const PassPattern& pattern, uint64_t freeAtStart,
                                  bool verify, FileFlusher& flusher);
    [[nodiscard]] PassResult VerifyFill(std::vector<std::pair<std::unique_ptr<WipeFile>, PassRecord>>& written,
                                        uint64_t filled);
    [[nodiscard]] PassResult FillRecords(const std::u16string& folder, const PassPattern& pattern,
                                         FileFlusher& flusher);
    [[nodiscard]] PassResult FillDirEntries(const std::u16string& folder);
    [[nodiscard]] PassResult WipeDriveTips(const std::u16string& root, const std::u16string& folder,
                                           const PassPattern& pattern);
    void WipeTip(const std::u16string& path, const PassPattern& pattern, uint32_t cluster);

    WipeEnv& env_;
    const PassPlan& plan_;
    uint32_t options_;
    uint32_t nextFile_ = 0;
    bool countTips_ = true;
};

}  // namespace wipe
