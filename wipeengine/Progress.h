// The progress of a job: written by the worker, copied out by the caller's thread under one mutex.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "wipeengine/TimeLeft.h"

namespace wipe {

struct ProgressSnapshot {
    std::string status;
    std::u16string item;  // as the caller handed it over
    uint8_t itemPercent = 0;
    uint8_t totalPercent = 0;
    uint32_t pass = 0;
    uint32_t passes = 0;
    uint32_t secondsLeft = 0;
    uint64_t onePassBytes = 0;  // what the job covers in one pass
    uint64_t tipBytes = 0;      // cluster-tip bytes of one pass
    uint64_t writtenBytes = 0;  // all passes so far
};

// The status texts the caller shows (Windows-1252 at run time).
namespace status {
inline constexpr std::string_view kReady = "Bereit";
inline constexpr std::string_view kFindData = "Belegte Bereiche der Datei werden gesucht";
inline constexpr std::string_view kNoRoom = "Zu wenig freier Speicher zum Überschreiben";
inline constexpr std::string_view kOverwrite = "Daten werden überschrieben";
inline constexpr std::string_view kStreams = "Alternative Datenströme werden überschrieben";
inline constexpr std::string_view kScrubName = "Dateiname wird unkenntlich gemacht";
inline constexpr std::string_view kRemove = "Datei wird entfernt";
inline constexpr std::string_view kRemoveLink = "Verknüpfung wird entfernt";
inline constexpr std::string_view kFillFree = "Freier Speicher wird überschrieben";
inline constexpr std::string_view kFreeRecords = "Freie Dateieinträge werden überschrieben";
inline constexpr std::string_view kFreeDirEntries = "Freie Verzeichniseinträge werden überschrieben";
inline constexpr std::string_view kFreeTips = "Cluster-Reste der Dateien werden überschrieben";
inline constexpr std::string_view kCleanUp = "Temporäre Dateien werden entfernt";
inline constexpr std::string_view kDone = "Löschvorgang beendet";
inline constexpr std::string_view kStopped = "Löschvorgang abgebrochen";
}  // namespace status

class Progress {
public:
    Progress();

    // A new job of `passes` passes over `onePassBytes`; everything else back to zero.
    void BeginJob(uint32_t passes, uint64_t onePassBytes);
    // The job turned out larger or smaller (a file's real size, its cluster tip, the free space).
    void AdjustJobBytes(int64_t onePassDelta);
    void SetStatus(std::string_view text);
    // A new item in work: its percent starts at 0 and its pass at 1. The status, pass and item percent
    // follow only the thread that works on the item shown (the caller, or `owner`): with several
    // files in flight the others' steps would make the shown item's figures jump back and forth.
    void SetItem(std::u16string_view item);
    void SetItem(std::u16string_view item, std::thread::id owner);
    // The item shown went to a worker only now (it was waiting in line when it was shown).
    void SetOwner(std::thread::id owner);
    void SetPass(uint32_t pass);
    void SetItemPercent(uint64_t done, uint64_t total);
    void AddWritten(uint64_t bytes);
    void AddTipBytes(uint64_t bytes);
    void EndJob(bool stopped);

    [[nodiscard]] ProgressSnapshot Snapshot() const;

private:
    [[nodiscard]] double Now() const;
    [[nodiscard]] bool ShownHere() const;
    void UpdateDerivedLocked();

    mutable std::mutex mutex_;
    ProgressSnapshot state_;
    std::thread::id owner_;  // none: every thread's steps show
    TimeLeftEstimator estimate_;
    std::chrono::steady_clock::time_point epoch_;
};

}  // namespace wipe
